/*
 * Sets up the page host with its resources folder, delegate and viewport, writes the test pages,
 * and turns asynchronous loads into calls that serve the loop until they end.
 */
#include "tests/platform/web/browser_test.h"

#include <cstdlib>
#include <fstream>

#include "platform/web/web_bundle.h"

namespace zelvo::testkit {

BrowserTest::BrowserTest() {
  setenv("ZELVO_RESOURCES", (home() / "resources").c_str(), 1);
  host->setDelegate(delegate);
  host->setViewport({375, 667}, 2);
}

BrowserTest::~BrowserTest() {
  // Ends the host while the resources variable is still set.
  host.reset();
  unsetenv("ZELVO_RESOURCES");
}

std::string BrowserTest::write(const std::filesystem::path& path, const std::string& html) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the text is on disk before the URL
  // is handed out.
  std::ofstream(path) << html;
  return platform::fileURLForPath(path);
}

std::string BrowserTest::writeBundlePage(const std::string& name, const std::string& html) {
  return write(platform::webBundleDirectory() / name, html);
}

std::string BrowserTest::writeOutsidePage(const std::string& name, const std::string& html) {
  return write(home() / "outside" / name, html);
}

bool BrowserTest::load(const std::string& url, platform::HTTPHeaders headers) {
  // Counts failures too, so a failed load ends the wait at once instead of using up the time
  // limit; the last event then tells which it was.
  auto ended = delegate->count("finish") + delegate->count("fail");
  host->loadRequest({url, std::move(headers)});
  return waitFor([&] { return delegate->count("finish") + delegate->count("fail") > ended; }) &&
         delegate->events.back() == "finish";
}

bool BrowserTest::waitFor(const std::function<bool()>& condition) {
  return loop().runUntil(condition, kBrowserWait);
}

}  // namespace zelvo::testkit
