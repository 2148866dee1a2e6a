/*
 * Puts the web page screen on a navigation stack in a real browser view and checks what reaches
 * the fake server, what the view shows and when the screen leaves the stack. A typical test opens
 * a page, waits until the view has settled on its address, acts on a link or button, and then
 * reads the recorded requests. The set-up registers the pages first, and the tear-down takes the
 * screens apart while the server still runs.
 */
#include "src/web/web_view_controller.h"

#include <gtest/gtest.h>

#include "platform/ui/navigation_controller.h"
#include "src/core/net/host_provider.h"
#include "tests/support/fake_social_app.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using testkit::RecordedRequest;

// The older web page screen on top of a plain screen, its pages from the fake server as global
// host in the real browser.
class WebViewControllerTest : public testkit::AppScreenTest {
 protected:
  WebViewControllerTest() {
    // Two links to compare: the browser sends a Referer when following the first and, because of
    // `noreferrer`, none for the second.
    server.on("GET", "/page").contentType("text/html").body(R"(<!doctype html><title>page</title>
      <a id="plain" href="/plain">plain</a>
      <a id="bare" href="/bare" rel="noreferrer">bare</a>)");
    for (const char* path : {"/plain", "/bare", "/base"}) {
      server.on("GET", path).contentType("text/html").body("<p>next</p>");
    }
  }
  ~WebViewControllerTest() override {
    // The browser's connections end before the server does.
    window().setRootViewController(nullptr);
    // The navigation stack holds the screen as well as this member does, so both are let go for
    // the web view to end.
    screen.reset();
    navigation.reset();
  }

  void open(std::int64_t type, const std::string& url, bool intercept = false) {
    navigation = showInNavigation(std::make_shared<BaseThemeController>());
    screen = std::make_shared<WebViewController>();
    screen->setType(type);
    screen->setUrl(url);
    screen->setShouldInterceptBackButton(intercept);
    navigation->pushViewController(screen, false);
    settle();
  }
  bool waitFor(const std::function<bool()>& condition) { return loop().runUntil(condition, kBrowserWait); }
  bool waitForPage(const std::string& path) {
    // The address can change before the load is done, so both are needed for the page to be ready
    // for scripts.
    return waitFor([&] { return screen->webView()->url() == server.url(path) && !screen->webView()->isLoading(); });
  }
  std::vector<RecordedRequest> requestsOf(const std::string& path) const { return requestsTo(path); }
  void click(const std::string& id) {
    screen->webView()->stringByEvaluatingJavaScriptFromString("document.getElementById('" + id + "').click()");
  }
  bool onTop() const { return navigation->topViewController() == screen; }

  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<WebViewController> screen;
};

TEST_F(WebViewControllerTest, APageComesWithTheAppHeadersAndTheBarFills) {
  open(WebViewController::kPageType, server.url("/page"));
  ASSERT_TRUE(waitForPage("/page"));
  auto requests = requestsOf("/page");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].hasHeader("ver"));
  EXPECT_TRUE(requests[0].hasHeader("Referer"));
  // Progress is waited for on its own, since the bar can reach 1 later than the view stops
  // loading.
  EXPECT_TRUE(waitFor([&] { return screen->progressView()->progress() == 1; }));
  const auto& web = screen->webView()->frame();
  EXPECT_EQ(screen->progressView()->frame(), (platform::CGRect{web.origin, {web.width(), 2}}));
  // No bridge: the web view's events go to the estimator alone.
  EXPECT_EQ(screen->webView()->delegate(), screen->progressProxy());
}

TEST_F(WebViewControllerTest, ALinkWithoutAReferrerIsAskedAgainWithTheHeaders) {
  open(WebViewController::kPageType, server.url("/page"));
  ASSERT_TRUE(waitForPage("/page"));
  click("bare");
  ASSERT_TRUE(waitForPage("/bare"));
  auto requests = requestsOf("/bare");
  // The click's own load lacks a referrer and is refused, then asked again with the headers. One
  // request in the log shows that the first never left.
  ASSERT_EQ(requests.size(), 1u) << "the refused load went out";
  EXPECT_TRUE(requests[0].hasHeader("ver"));
}

TEST_F(WebViewControllerTest, ALinkWithAReferrerLoadsAsItIs) {
  open(WebViewController::kPageType, server.url("/page"));
  ASSERT_TRUE(waitForPage("/page"));
  click("plain");
  ASSERT_TRUE(waitForPage("/plain"));
  auto requests = requestsOf("/plain");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].hasHeader("ver")) << "loaded directly, without the app's headers";
}

TEST_F(WebViewControllerTest, HTMLTextShowsWithoutItsBasePage) {
  navigation = showInNavigation(std::make_shared<BaseThemeController>());
  screen = std::make_shared<WebViewController>();
  screen->setType(WebViewController::kLocalContentType);
  // The address serves as base for the HTML text and must not be fetched itself, which the empty
  // log at the end confirms.
  screen->setUrl(server.url("/base"));
  screen->setLocalContent("<p id=t>系统消息</p>");
  navigation->pushViewController(screen, false);
  settle();
  ASSERT_TRUE(waitFor([&] {
    // Gives empty text until the element exists, so an early poll does not fail on null.
    return screen->webView()->stringByEvaluatingJavaScriptFromString("document.getElementById('t') ? "
                                                                     "document.getElementById('t').textContent : ''") ==
           "系统消息";
  }));
  EXPECT_TRUE(requestsOf("/base").empty());
}

TEST_F(WebViewControllerTest, AnotherTypeLoadsNothing) {
  open(5, server.url("/page"));
  // The condition is never met, so this runs the loop for the full 300 ms and gives a load time to
  // show up.
  loop().runUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_TRUE(requestsOf("/page").empty());
}

TEST_F(WebViewControllerTest, TheBackButtonStepsBackThroughPagesOnlyWhenIntercepting) {
  for (bool intercept : {true, false}) {
    SCOPED_TRACE(intercept);
    open(WebViewController::kPageType, server.url("/page"), intercept);
    ASSERT_TRUE(waitForPage("/page"));
    click("plain");
    ASSERT_TRUE(waitForPage("/plain"));
    // The history learns of each step shortly after the page itself.
    ASSERT_TRUE(waitFor([&] { return screen->webView()->canGoBack(); }));
    // When intercepting, this goes back to /page, and the second click below, with no history
    // left, leaves the screen. Otherwise the first click leaves at once.
    screen->backButtonClick();
    settle();
    if (intercept) {
      ASSERT_TRUE(waitForPage("/page"));
      ASSERT_TRUE(waitFor([&] { return !screen->webView()->canGoBack(); }));
      EXPECT_TRUE(onTop());
      screen->backButtonClick();
      settle();
    }
    EXPECT_FALSE(onTop());
  }
}

TEST_F(WebViewControllerTest, SharingSendsThePageAndItsTitle) {
  testkit::giveServiceKeys({{"weixin_app_id", "wx-test"}});
  auto weChat = testkit::FakeSocialApp::installOn(platform::SocialClient::weChat());
  // Type 5 loads nothing, so the address is there to share without being fetched.
  open(5, "https://www.zelvo.com/talk/7");
  screen->setUrlTitle("学习方法");
  screen->shareButtonClick();
  settle();
  ASSERT_TRUE(screen->sharePanel());
  ASSERT_EQ(screen->sharePanel()->items().size(), 3u);
  testkit::tap(*screen->sharePanel()->itemViews().at(0));
  settle();
  ASSERT_EQ(weChat->received.size(), 1u);
  const auto& sent = weChat->received[0];
  EXPECT_EQ(sent["media"], nlohmann::json({{"kind", "webpage"}, {"url", "https://www.zelvo.com/talk/7"}}));
  // The page title travels as the description; the title itself is a fixed word.
  EXPECT_EQ(sent["title"], "分享");
  EXPECT_EQ(sent["description"], "学习方法");
  EXPECT_EQ(testkit::outboxOf("wechat").size(), 1u);
  EXPECT_FALSE(screen->sharePanel()->superview());
}

}  // namespace
}  // namespace zelvo
