/*
 * Drives a `UIWebView` from both of its sides and compares what comes out. Most tests use a
 * scripted page host: a factory hands it to the view and keeps a pointer to it, so a test plays
 * the page through `host` while a recording delegate shows what the app is told. The remaining
 * fixtures load real pages in a browser, where results come later and each step waits on the event
 * loop before the next one relies on it. Pixels are read back either from a snapshot of the view
 * or from a screenshot of the whole window.
 */
#include "platform/web_view/web_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/foundation/url_opener.h"
#include "platform/graphics/image_codec.h"
#include "platform/ui/key_input.h"
#include "platform/ui/renderer.h"
#include "platform/web/scripted_page_host.h"
#include "platform/web/web_bundle.h"
#include "platform/web_view/web_view_progress.h"
#include "tests/support/ui/render_test.h"
#include "tests/support/ui/screenshot_test.h"

namespace zelvo::platform {
namespace {

// What a web view's delegate is told.
struct Recorder : UIWebViewDelegate {
  std::vector<nlohmann::json> messages;
  std::vector<double> pulls;
  std::vector<double> topPulls;
  // Filled before the answer is given, so refused navigations are listed too.
  std::vector<WebNavigationType> offered;
  int finished = 0;
  // The answer to every navigation offered; a test flips it between two navigations to compare
  // both outcomes.
  bool allows = true;
  bool webViewShouldStartLoadWithRequest(UIWebView&, const WebNavigation&,
                                         WebNavigationType type) override {
    offered.push_back(type);
    return allows;
  }
  void webViewDidFinishLoad(UIWebView&) override { ++finished; }
  void webViewDidReceiveMessage(UIWebView&, const nlohmann::json& data, BridgeReply) override {
    messages.push_back(data);
  }
  void webViewDidPullPastBottom(UIWebView&, double distance) override { pulls.push_back(distance); }
  void webViewDidPullPastTop(UIWebView&, double distance) override { topPulls.push_back(distance); }
};

// Frames of the browser come as JPEG, a level or two off.
bool isNear(RGBA8 a, RGBA8 b) {
  // Alpha has to match exactly, since JPEG carries none and cannot blur it. For an expected {0,
  // 255, 0, 255}, a pixel of {8, 247, 3, 255} passes and {0, 246, 0, 255} does not.
  return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8 &&
         a.a == b.a;
}

// Takes a point in the view's own coordinates and scales it to the bitmap: with a scale of 2,
// (100, 150) reads pixel (200, 300). While there is no snapshot a default pixel comes back instead
// of an error, which lets a waiting loop simply ask again.
RGBA8 pixelOfView(UIView& view, double x, double y) {
  auto image = snapshotView(view);
  if (!image) return {};
  return bitmapOfImage(*image)->pixelAt(static_cast<int>(x * image->scale()),
                                        static_cast<int>(y * image->scale()));
}

// A web view in the window, its page played by the scripted host.
class WebViewTest : public testkit::RenderTest {
 protected:
  // The factory has to be in place before the view is made, because the view gets its page host
  // from it. Some tests use `host` straight away, without showing the view first.
  WebViewTest() {
    setPageHostFactory([this] {
      host = ScriptedPageHost::make();
      return host;
    });
    view = std::make_shared<UIWebView>(CGRect{{0, 100}, {200, 300}});
    view->setDelegate(delegate);
  }
  // The factory captures `this` and is registered outside the fixture, so it must be cleared
  // before the fixture is gone.
  ~WebViewTest() override { setPageHostFactory(nullptr); }

  // A page's frame of one colour, the viewport's size at the screen's scale.
  static std::string frameOf(std::uint32_t argb) {
    // The view is 200 x 300 points, so 400 x 600 pixels is one frame at two pixels to the point.
    auto bitmap = Bitmap::make(400, 600, std::vector<std::uint32_t>(400 * 600, argb));
    return image_codec::encodePng(*bitmap).value_or("");
  }

  // Set by the factory, so it is null until a view has been made, and a second view in the same
  // test would replace it.
  std::shared_ptr<ScriptedPageHost> host;
  std::shared_ptr<UIWebView> view;
  // Initialised with the member, so it already exists when the constructor body hands it to the
  // view.
  std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
};

TEST_F(WebViewTest, PageFramesAreTheViewsContentWhileTheScreenIsOnADisplay) {
  show(view);
  EXPECT_FALSE(host->isScreencasting());  // headless

  // The switch is static and the view is already in the window: turning it on starts the frames
  // without showing the view again.
  UIWebView::setDrawsPagesOnScreen(true);
  EXPECT_TRUE(host->isScreencasting());
  host->drawFrame(frameOf(0xFFFF0000));
  // The scripted frames are PNG, which loses nothing, so the colours are compared exactly and not
  // with `isNear`.
  EXPECT_EQ(pixelOfView(*view, 100, 150), (RGBA8{255, 0, 0, 255}));
  host->drawFrame(frameOf(0xFF0000FF));
  EXPECT_EQ(pixelOfView(*view, 10, 290), (RGBA8{0, 0, 255, 255}));

  // Leaving the window stops the frames although the switch is still on, and coming back resumes
  // them with no further call.
  view->removeFromSuperview();
  EXPECT_FALSE(host->isScreencasting());
  show(view);
  EXPECT_TRUE(host->isScreencasting());
  // The view is still in the window here, so it is the switch alone that ends the frames.
  UIWebView::setDrawsPagesOnScreen(false);
  EXPECT_FALSE(host->isScreencasting());
}

TEST_F(WebViewTest, AFingerOnTheViewIsAFingerOnThePageAndTypingFollowsIt) {
  show(view);
  testkit::tap(*view, CGPoint{30, 40});
  {
    // A finger goes down when it is constructed and lifts when it is destroyed. The inner block
    // therefore makes the lift happen before the typing, which the expected order depends on.
    testkit::Finger finger(*view, CGPoint{50, 250});
    testkit::Finger second(*view, CGPoint{60, 60});  // the page has one finger
    finger.moveTo({50, 150});
  }
  // The test never sets the keyboard focus itself; the text has to find the view after the
  // touches.
  KeyboardFocus::shared().typeText("答案");
  KeyboardFocus::shared().typeBackspace();

  // Flattens each input to one line of text so that a single comparison covers kind, order and
  // position. A touch adds its phase number and whole coordinates: phase 0 at (30, 40) becomes
  // "touch 0 30,40".
  std::vector<std::string> seen;
  for (const auto& input : host->inputs()) {
    auto text = input.kind;
    if (input.kind == "touch") {
      text += " " + std::to_string(static_cast<int>(input.phase)) + " " +
              std::to_string(static_cast<int>(input.point.x)) + "," +
              std::to_string(static_cast<int>(input.point.y));
    }
    if (input.kind == "text") text += " " + input.text;
    seen.push_back(text);
  }
  // Phase 0 is the finger going down, 1 a move and 2 the lift. The lift reports the last position,
  // so the dragged finger ends at 50,150 and not where it started. Nothing appears at 60,60, where
  // the second finger was.
  EXPECT_EQ(seen, (std::vector<std::string>{"touch 0 30,40", "touch 2 30,40", "touch 0 50,250",
                                            "touch 1 50,150", "touch 2 50,150", "text 答案",
                                            "backspace"}));
}

TEST_F(WebViewTest, PullsReachTheDelegateAndTheBackgroundGoesBehindThePage) {
  // The distances must arrive unchanged and at once: the event loop is not run between the pull
  // and the check.
  host->pullPastBottom(64);
  host->pullPastTop(32);
  EXPECT_EQ(delegate->pulls, std::vector<double>{64});
  EXPECT_EQ(delegate->topPulls, std::vector<double>{32});

  view->setBackgroundColor(UIColor::colorWithRGBA(0.2, 0.4, 0.6, 1));
  EXPECT_EQ(host->backgroundColor(), UIColor::colorWithRGBA(0.2, 0.4, 0.6, 1));
  // Taking the colour away makes the host's background white; it neither keeps the earlier colour
  // nor becomes empty.
  view->setBackgroundColor(std::nullopt);
  EXPECT_EQ(host->backgroundColor(), UIColor::whiteColor());
}

// Keeps the values in the order they come, so a repeated or missing report shows up in the
// comparison.
struct ProgressRecorder : WebViewProgressDelegate {
  std::vector<double> values;
  void webViewProgress(WebViewProgress&, double value) override { values.push_back(value); }
};

TEST_F(WebViewTest, TheProgressEstimatorPassesEveryEventOnAndReportsTheProgress) {
  auto estimator = std::make_shared<WebViewProgress>();
  auto screen = std::make_shared<Recorder>();
  auto progress = std::make_shared<ProgressRecorder>();
  // Both delegates are set before `attach`, which puts the estimator in the place of the fixture's
  // recorder. From then on `screen` hears of an event only if the estimator passes it on.
  estimator->setWebViewProxyDelegate(screen);
  estimator->setProgressDelegate(progress);
  estimator->attach(*view);
  EXPECT_EQ(view->delegate(), estimator);

  view->loadRequest({"http://127.0.0.1/a", {}});
  loop().runPending();
  host->pullPastBottom(40);
  host->pullPastTop(20);
  loop().runPending();
  // One load gives exactly two reports, 0.1 for its start and 1 for its end.
  EXPECT_EQ(progress->values, (std::vector<double>{0.1, 1}));
  EXPECT_EQ(screen->offered, std::vector<WebNavigationType>{WebNavigationType::Other});
  EXPECT_EQ(screen->finished, 1);
  EXPECT_EQ(screen->pulls, std::vector<double>{40});
  EXPECT_EQ(screen->topPulls, std::vector<double>{20});
}

TEST_F(WebViewTest, ProgressIsObservableAndHistoryStepsReachTheDelegate) {
  std::vector<double> progress;
  // The observer is called without a value, so it reads the new one from the view.
  view->addObserver("estimatedProgress", [&] { progress.push_back(view->estimatedProgress()); });
  // With completion off, the first load stays at 0.1 until `stopLoading` takes it back to 0. With
  // it on again, the second load runs from 0.1 to 1, which gives the four values expected below.
  host->setCompletesLoads(false);
  view->loadRequest({"http://127.0.0.1/a", {}});
  loop().runPending();
  view->stopLoading();
  host->setCompletesLoads(true);
  view->loadRequest({"http://127.0.0.1/b", {}});
  loop().runPending();
  EXPECT_EQ(progress, (std::vector<double>{0.1, 0, 0.1, 1}));

  // The stopped load of /a still has its place in the history, so going back from /b leads there.
  ASSERT_TRUE(view->canGoBack());
  view->goBack();
  loop().runPending();
  EXPECT_EQ(view->url(), "http://127.0.0.1/a");
  ASSERT_TRUE(view->canGoForward());
  view->goForward();
  loop().runPending();
  view->reload();
  loop().runPending();
  EXPECT_EQ(view->url(), "http://127.0.0.1/b");
  // Back and forward share one type, so the five navigations are offered as two loads, two history
  // steps and a reload.
  EXPECT_EQ(delegate->offered,
            (std::vector<WebNavigationType>{WebNavigationType::Other, WebNavigationType::Other,
                                            WebNavigationType::BackForward,
                                            WebNavigationType::BackForward,
                                            WebNavigationType::Reload}));
}

TEST_F(WebViewTest, AnAllowedTelephoneLinkOffersTheCallAndThePageStays) {
  view->loadRequest({"http://127.0.0.1/a", {}});
  loop().runPending();
  // Refused first: the delegate is asked before the opener, so the opener's list must still be
  // empty after this link.
  delegate->allows = false;
  host->navigate({"tel:10086", "GET", {}, WebNavigationType::LinkClicked});
  EXPECT_TRUE(URLOpener::shared().openedURLs().empty());
  delegate->allows = true;
  host->navigate({"tel:10010", "GET", {}, WebNavigationType::LinkClicked});
  // The delegate allows this link as well, yet only the telephone one may turn up among the opened
  // URLs.
  host->navigate({"mailto:a@example.com", "GET", {}, WebNavigationType::LinkClicked});
  EXPECT_EQ(URLOpener::shared().openedURLs(), std::vector<std::string>{"tel:10010"});
  EXPECT_EQ(view->url(), "http://127.0.0.1/a");
}

// The same in the real browser, with a page of the web bundle.
class BrowserWebViewTest : public testkit::RenderTest {
 protected:
  BrowserWebViewTest() {
    // The last argument makes `setenv` replace a value that is already set, so one from the
    // surrounding shell does not count.
    setenv("ZELVO_RESOURCES", (home() / "resources").c_str(), 1);
    view = std::make_shared<UIWebView>(CGRect{{0, 100}, {200, 300}});
    view->setDelegate(delegate);
  }
  // The environment belongs to the whole process, so the variable is removed again. The view goes
  // first, while the variable still stands.
  ~BrowserWebViewTest() override {
    view.reset();
    unsetenv("ZELVO_RESOURCES");
  }

  // Returns the URL to load. The stream is a temporary that is closed at the end of its statement,
  // so the whole page is on disk before a test can ask for it. Missing folders are created, which
  // allows a name with a path in it.
  std::string writeBundlePage(const std::string& name, const std::string& html) {
    auto path = webBundleDirectory() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << html;
    return fileURLForPath(path);
  }
  // Runs the event loop until the condition holds or `kBrowserWait` is over, and returns false in
  // the second case. Browser results arrive only while the loop runs, so a plain check in their
  // place would come too early.
  bool waitFor(const std::function<bool()>& condition) {
    return loop().runUntil(condition, kBrowserWait);
  }

  std::shared_ptr<UIWebView> view;
  std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
};

TEST_F(BrowserWebViewTest, ThePagesPixelsShowInTheViewAndATapAndTypingReachThePage) {
  UIWebView::setDrawsPagesOnScreen(true);
  show(view);
  // The viewport tag makes the page as wide as the view, so page coordinates equal the view's
  // points. The field covers x 0 to 200 and y 0 to 60, and the rest of the page is green.
  view->loadRequest({writeBundlePage("page.html", R"(<!doctype html>
    <meta name="viewport" content="width=device-width">
    <body style="margin: 0; background: #00ff00">
    <input id="field" style="position: absolute; left: 0; top: 0; width: 200px; height: 60px">
    <script>
      addEventListener('touchstart', function (event) {
        var touch = event.touches[0];
        zelvoBridge.send('touch ' + Math.round(touch.clientX) + ',' + Math.round(touch.clientY));
      });
      document.getElementById('field').addEventListener('input', function (event) {
        zelvoBridge.send('value ' + event.target.value);
      });
      document.getElementById('field').addEventListener('keydown', function (event) {
        if (event.key === 'Enter') zelvoBridge.send('enter');
      });
    </script>)"),
                     {}});
  ASSERT_TRUE(waitFor([&] { return delegate->finished == 1; }));
  // A finished load does not mean that a frame has arrived, so the pixel is waited for separately.
  // The point lies below the field's 60 pixels, on the green body.
  ASSERT_TRUE(waitFor([&] { return isNear(pixelOfView(*view, 100, 200), {0, 255, 0, 255}); }));
  // The size is in points, the view's own 200 x 300, whatever the frame's size in pixels.
  EXPECT_EQ(view->layer().contents()->size(), (CGSize{200, 300}));

  // Falls inside the field, so one tap checks both the coordinates the page sees and the focus it
  // gives.
  testkit::tap(*view, CGPoint{120, 30});
  ASSERT_TRUE(waitFor([&] { return !delegate->messages.empty(); }));
  EXPECT_EQ(delegate->messages[0], "touch 120,30");
  // The page reports the touch as it starts, before the field has the focus. Text typed in between
  // would not reach the field.
  ASSERT_TRUE(waitFor([&] {
    return view->stringByEvaluatingJavaScriptFromString("document.activeElement.id") == "field";
  }));
  KeyboardFocus::shared().typeText("答案");
  KeyboardFocus::shared().typeBackspace();
  // The touch was the first message and every change of the field sends one more, so three are
  // needed before the indexes below exist. The backspace removes one whole character and not one
  // byte of its UTF-8 form.
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() >= 3; }));
  EXPECT_EQ(delegate->messages[1], "value 答案");
  EXPECT_EQ(delegate->messages[2], "value 答");
  // A newline reaches the page as the Enter key; the field has a single line, so its value gets no
  // line break.
  KeyboardFocus::shared().typeText("\n");
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() >= 4; }));
  EXPECT_EQ(delegate->messages[3], "enter");
}

// A screenshot captures the page, headless as on a display.
class WebViewScreenshotTest : public testkit::ScreenshotTest {};

TEST_F(WebViewScreenshotTest, AScreenshotOfAScreenWithAWebViewShowsThePagesText) {
  // With drawing off no frames are being sent to the view, so the page's content must come from
  // taking the screenshot itself.
  UIWebView::setDrawsPagesOnScreen(false);
  window().setBackgroundColor(UIColor::colorWithRGBA(0, 0, 1, 1));
  auto view = std::make_shared<UIWebView>(CGRect{{20, 100}, {200, 300}});
  auto delegate = std::make_shared<Recorder>();
  view->setDelegate(delegate);
  show(view);
  view->loadHTMLString(R"(<!doctype html>
    <meta name="viewport" content="width=device-width">
    <body style="margin: 0; background: #fff">
    <div style="position: absolute; left: 10px; top: 10px; color: #f00;
                font: bold 60px/1 sans-serif">WEB</div>)",
                       "");
  ASSERT_TRUE(loop().runUntil([&] { return delegate->finished == 1; }, kBrowserWait));

  const auto shot = screenshot();
  // The text's red within its box on the page (10, 10, about 140 x 60), the page's white below
  // it, and the window's blue around the view.
  int red = 0;
  // The view starts at (20, 100) and the text at (10, 10) on the page, so its box starts at (30,
  // 110) in the window. Steps of half a point give 320 x 120 = 38400 samples, of which over 1000
  // must be red; the exact number depends on the font.
  for (double y = 110; y < 170; y += 0.5) {
    for (double x = 30; x < 190; x += 0.5) {
      const auto pixel = shot.pixelAt({x, y});
      // Adds one for each sample that passes. The thresholds leave out the pale pixels at the
      // edges of the letters.
      red += pixel.r > 200 && pixel.g < 80 && pixel.b < 80;
    }
  }
  EXPECT_GT(red, 1000);
  // In page coordinates this is (100, 250), well below the text, which ends at 70.
  EXPECT_TRUE(isNear(shot.pixelAt({120, 350}), {255, 255, 255, 255}));
  // The view spans x from 20 to 220, so 10 is to the left of it and the 230 checked next is to the
  // right.
  EXPECT_TRUE(isNear(shot.pixelAt({10, 350}), {0, 0, 255, 255}));
  EXPECT_TRUE(isNear(shot.pixelAt({230, 120}), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace zelvo::platform
