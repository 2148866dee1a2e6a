#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/foundation/file_locations.h"
#include "platform/web/chromium_page_host.h"
#include "tests/support/app_test.h"
#include "tools/sample_server/sample_server.h"
#include "zelvo/build_paths.h"

namespace zelvo {
namespace {

using nlohmann::json;

// Counts the loads a page host ends.
struct LoadEnds : platform::PageHostDelegate {
  int finished = 0;
  int failed = 0;
  void pageHostDidFinishLoad(platform::PageHost&) override { ++finished; }
  void pageHostDidFailLoad(platform::PageHost&, const platform::WebLoadError&) override { ++failed; }
};

// The size and spacing of the page's text: the narrowest font and line height of any element
// that holds text of its own, and the widths the page laid out at.
constexpr const char* kMeasure = R"(JSON.stringify((() => {
  let smallest = 1000, tightest = 100, count = 0;
  for (const element of document.body.querySelectorAll('*')) {
    const ownText = [...element.childNodes].some(n => n.nodeType === 3 && n.textContent.trim());
    if (!ownText) continue;
    const style = getComputedStyle(element);
    const size = parseFloat(style.fontSize);
    const line = style.lineHeight === 'normal' ? 1.2 * size : parseFloat(style.lineHeight);
    smallest = Math.min(smallest, size);
    tightest = Math.min(tightest, line / size);
    ++count;
  }
  return {width: document.documentElement.clientWidth, scroll: document.documentElement.scrollWidth,
          smallest, tightest, count};
})()))";

// The body's colours once the dark scheme's rules of the page's sheets apply, as they do when
// the page is told the night theme.
constexpr const char* kNight = R"((() => {
  const rules = [];
  for (const sheet of document.styleSheets) {
    for (const rule of sheet.cssRules) {
      if (rule.media && rule.media.mediaText.includes('prefers-color-scheme: dark')) {
        for (const inner of rule.cssRules) rules.push(inner.cssText);
      }
    }
  }
  const style = document.createElement('style');
  style.textContent = rules.join('\n');
  document.head.appendChild(style);
  const body = getComputedStyle(document.body);
  return body.backgroundColor + ' / ' + body.color;
})())";

// The sample server's pages in the real browser, at the phone's 375 points.
class SamplePagesBrowserTest : public testkit::AppTest {
 protected:
  SamplePagesBrowserTest() {
    host->setDelegate(ends);
    host->setViewport({375, 667}, 2);
  }
  ~SamplePagesBrowserTest() override { host.reset(); }

  // Writes the page as it shows now to the screenshots folder, for looking at.
  void keepPicture(const std::string& name) {
    auto file = std::filesystem::path(ZELVO_TEST_OUTPUT_DIR) / "screenshots" / ("SamplePages-" + name + ".png");
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const auto png = host->captureScreenshotAndWait();
    EXPECT_TRUE(png && platform::writeFileAtomically(file, *png)) << "cannot write " << file;
  }

  bool load(const std::function<void()>& start) {
    const int before = ends->finished + ends->failed;
    start();
    return loop().runUntil([&] { return ends->finished + ends->failed > before; }, kBrowserWait) &&
           ends->failed == 0;
  }

  // Made before the browser side and ended after it.
  sample::SampleServer server;
  std::shared_ptr<platform::ChromiumPageHost> host = platform::ChromiumPageHost::make();
  std::shared_ptr<LoadEnds> ends = std::make_shared<LoadEnds>();
};

TEST_F(SamplePagesBrowserTest, EveryPageReadsAtAPhonesWidthByDayAndByNight) {
  std::vector<std::pair<std::string, std::function<void()>>> pages;
  auto address = [&](const std::string& path) {
    pages.emplace_back(path, [this, path] { host->loadRequest({server.baseURL() + path, {}}); });
  };
  // A file name for each page's pictures.
  auto fileName = [](std::string name) {
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
  };
  for (const auto& entry : std::filesystem::directory_iterator(server.content().folder / "pages")) {
    if (entry.path().extension() == ".html") address("/pages/" + entry.path().filename().string());
  }
  for (const char* path : {"/course/show/101", "/course/show/101?mode=light", "/course/paid?course=101"}) address(path);
  // A text message's page, as the notification list opens it: its HTML at the global host.
  for (const auto& message : server.content().messages) {
    if (message.value("type", "") != "text") continue;
    const std::string html = message["content"]["content"];
    pages.emplace_back(message["id"].get<std::string>(), [this, html] { host->loadHTMLString(html, server.baseURL()); });
  }

  for (const auto& [name, start] : pages) {
    ASSERT_TRUE(load(start)) << name;
    const json measured = json::parse(host->evaluateScriptAndWait(kMeasure), nullptr, false);
    ASSERT_TRUE(measured.is_object()) << name;
    EXPECT_EQ(measured["width"], 375) << name << ": laid out at the phone's width";
    EXPECT_EQ(measured["scroll"], 375) << name << ": nothing wider than the screen";
    EXPECT_GT(measured["count"], 0) << name;
    EXPECT_GE(measured["smallest"].get<double>(), 14) << name;
    EXPECT_GE(measured["tightest"].get<double>(), 1.4) << name;
    keepPicture(fileName(name) + "-day");
    EXPECT_EQ(host->evaluateScriptAndWait(kNight), "rgb(43, 43, 43) / rgb(160, 160, 160)") << name;
    keepPicture(fileName(name) + "-night");
  }
}

}  // namespace
}  // namespace zelvo
