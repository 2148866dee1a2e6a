#include <gtest/gtest.h>

#include "platform/graphics/image_codec.h"
#include "tests/platform/web/browser_test.h"

namespace zelvo::testkit {
namespace {

using platform::CGPoint;
using platform::CGSize;
using platform::WebTouchPhase;

// A page taller than the 375 × 667 viewport.
const char* kTallPage = R"(<!doctype html><meta name="viewport" content="width=device-width">
<body style="margin: 0"><div id="box" style="height: 2000px"></div></body>)";

class PageFactsTest : public BrowserTest {
 protected:
  // A finger dragging from one height to another at x 100, then letting go; back once the page
  // has had the finger lift, by when the browser has handed on the scroll of every move, and
  // has drawn twice more.
  void drag(double fromY, double toY) {
    evaluate("addEventListener('touchend', function () { zelvoBridge.send('lifted'); },"
             " {once: true})");
    auto before = delegate->messages.size();
    host->sendTouch(WebTouchPhase::Began, {100, fromY});
    for (int step = 1; step <= 4; ++step) {
      host->sendTouch(WebTouchPhase::Moved, {100, fromY + (toY - fromY) * step / 4});
    }
    host->sendTouch(WebTouchPhase::Ended, {100, toY});
    EXPECT_TRUE(waitFor([&] { return delegate->messages.size() > before; }));
    waitTwoFrames();
  }
  // Lets the page draw twice, enough for a scroll the touches were refused to have shown had it
  // been made. The page says so through the bridge, which every page of the bundle has.
  void waitTwoFrames() {
    auto before = delegate->messages.size();
    evaluate(
        "requestAnimationFrame(function () {"
        " requestAnimationFrame(function () { zelvoBridge.send('drawn'); }); })");
    EXPECT_TRUE(waitFor([&] { return delegate->messages.size() > before; }));
  }
  bool waitForSize(CGSize size) {
    return waitFor([&] { return host->contentSize() == size; });
  }
  std::optional<platform::RGBA8> pixelOfScreenshot() {
    std::optional<std::string> png;
    bool done = false;
    host->captureScreenshot([&](std::optional<std::string> bytes) {
      png = std::move(bytes);
      done = true;
    });
    if (!waitFor([&] { return done; }) || !png) return std::nullopt;
    auto bitmap = platform::image_codec::decode(*png);
    if (!bitmap) return std::nullopt;
    return bitmap->pixelAt(20, 20);
  }
};

TEST_F(PageFactsTest, ContentSizeFollowsTheDocumentAndItsObserversHearEveryChange) {
  std::vector<CGSize> heard;
  auto id = host->addContentSizeObserver([&](CGSize size) { heard.push_back(size); });
  ASSERT_TRUE(load(writeBundlePage("tall.html", kTallPage)));
  ASSERT_TRUE(waitForSize({375, 2000}));

  // Never less than the viewport.
  evaluate("document.getElementById('box').style.height = '100px'");
  ASSERT_TRUE(waitForSize({375, 667}));
  evaluate("document.getElementById('box').style.height = '1000.5px'");
  ASSERT_TRUE(waitForSize({375, 1001}));
  EXPECT_EQ(heard.back(), (CGSize{375, 1001}));
  EXPECT_EQ(std::count(heard.begin(), heard.end(), CGSize{375, 2000}), 1);

  host->removeContentSizeObserver(id);
  auto count = heard.size();
  ASSERT_TRUE(load(writeOutsidePage("tall.html", kTallPage)));
  ASSERT_TRUE(waitForSize({375, 2000}));
  EXPECT_EQ(heard.size(), count);
}

TEST_F(PageFactsTest, LettingGoAfterDraggingPastAnEndIsAPull) {
  ASSERT_TRUE(load(writeBundlePage("tall.html", kTallPage)));
  ASSERT_TRUE(waitForSize({375, 2000}));

  drag(300, 500);  // down at the top
  ASSERT_TRUE(waitFor([&] { return !delegate->topPulls.empty(); }));
  EXPECT_NEAR(delegate->topPulls[0], 200, 1);
  evaluate("scrollTo(0, 5000)");
  drag(500, 380);
  ASSERT_TRUE(waitFor([&] { return !delegate->pulls.empty(); }));
  ASSERT_EQ(delegate->pulls.size(), 1u);
  EXPECT_NEAR(delegate->pulls[0], 120, 1);
  EXPECT_EQ(delegate->topPulls.size(), 1u);

  drag(500, 450);
  ASSERT_TRUE(waitFor([&] { return delegate->pulls.size() == 2; }));
  EXPECT_NEAR(delegate->pulls[1], 50, 1);
}

TEST_F(PageFactsTest, ScrollingOffHoldsThePageAndBouncingOffStopsPulls) {
  host->setScrollEnabled(false);
  ASSERT_TRUE(load(writeBundlePage("tall.html", kTallPage)));
  ASSERT_TRUE(waitForSize({375, 2000}));
  drag(500, 100);
  EXPECT_EQ(evaluate("scrollY"), "0");
  evaluate("scrollTo(0, 5000)");  // the page itself still may
  EXPECT_EQ(evaluate("String(scrollY > 0)"), "true");
  drag(500, 300);

  host->setScrollEnabled(true);
  host->setBounces(false);
  EXPECT_EQ(evaluate("getComputedStyle(document.documentElement).overscrollBehaviorY"), "none");
  drag(500, 300);

  // The next document keeps the settings.
  ASSERT_TRUE(load(writeBundlePage("tall.html", kTallPage)));
  ASSERT_TRUE(waitForSize({375, 2000}));
  EXPECT_EQ(evaluate("getComputedStyle(document.documentElement).overscrollBehaviorY"), "none");
  evaluate("scrollTo(0, 5000)");
  drag(500, 300);

  host->setBounces(true);
  // The setting reaches the page by a script, the touches by the browser's input: they may cross.
  ASSERT_TRUE(waitFor([&] {
    return evaluate("getComputedStyle(document.documentElement).overscrollBehaviorY") != "none";
  }));
  drag(500, 460);
  ASSERT_TRUE(waitFor([&] { return !delegate->pulls.empty(); }));
  EXPECT_EQ(delegate->pulls.size(), 1u);
  EXPECT_NEAR(delegate->pulls[0], 40, 1);

  evaluate("scrollTo(0, 0)");
  drag(500, 100);
  // The scroll the touches make is the compositor's and reaches the page a frame or more later.
  EXPECT_TRUE(waitFor([&] { return evaluate("scrollY") != "0"; }));
}

TEST_F(PageFactsTest, BackgroundColourShowsWhereThePageDrawsNothing) {
  host->setBackgroundColor(platform::UIColor::colorWithRGBA(0.2, 0.4, 0.6, 1));
  ASSERT_TRUE(load(writeBundlePage("empty.html", "<p style='margin-top: 300px'>text</p>")));
  EXPECT_EQ(pixelOfScreenshot(), (platform::RGBA8{51, 102, 153, 255}));

  host->setBackgroundColor(platform::UIColor::colorWithWhite(0.0, 1));
  EXPECT_EQ(pixelOfScreenshot(), (platform::RGBA8{0, 0, 0, 255}));
  ASSERT_TRUE(load(writeBundlePage("painted.html", "<body style='background: #ff0000'>")));
  EXPECT_EQ(pixelOfScreenshot(), (platform::RGBA8{255, 0, 0, 255}));
}

}  // namespace
}  // namespace zelvo::testkit
