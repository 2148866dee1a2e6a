/*
 * Plays pages to the web screen through a scripted host, so that a test decides whether a load
 * completes, fails or stays under way. The fixture's factory adds a host to `hosts` whenever the
 * platform asks for one, and `host()` is the newest, so a newly opened screen starts with a fresh
 * record of loads and scripts. `open()` has to come before `click()`, `host()` and the checks on
 * `page`. Tests that compare both web views run the newer one first, because the switch to the
 * classic one holds until the fixture is destroyed.
 */
#include "src/web/progress_web_view_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/device_profile.h"
#include "platform/foundation/url_opener.h"
#include "platform/web/scripted_page_host.h"
#include "platform/web/url_cache.h"
#include "src/core/net/request_headers.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/web/url_protocol_client.h"

namespace zelvo {
namespace {

using platform::ScriptedPageHost;
using platform::WebNavigation;
using platform::WebNavigationType;

// Counts the emptyings without passing them on to the base class, so a test can tell that the
// screen asked for one.
struct CountingCache : platform::NSURLCache {
  int emptied = 0;
  void removeAllCachedResponses() override { ++emptied; }
};

// The screen on the scripted host, in a navigation controller: the newer web view by default, the
// classic one with an OS 7 profile.
class ProgressWebViewTest : public testkit::AppScreenTest {
 protected:
  ProgressWebViewTest() {
    platform::setPageHostFactory([this] {
      hosts.push_back(ScriptedPageHost::make());
      return hosts.back();
    });
    platform::NSURLCache::setSharedURLCache(cache);
  }
  ~ProgressWebViewTest() override {
    // The screen goes first, while its host factory and the counting cache are still in place. The
    // factory captures `this`, so it must not outlive the fixture.
    navigation.reset();
    page.reset();
    platform::NSURLCache::setSharedURLCache(std::make_shared<platform::NSURLCache>());
    platform::setPageHostFactory(nullptr);
    platform::DeviceProfile::current().setSystemVersion(version);
  }

  void useClassicWebView() { platform::DeviceProfile::current().setSystemVersion("7.1.2"); }
  std::shared_ptr<ProgressWebViewController> open(const std::optional<std::string>& url) {
    page = ProgressWebViewController::newInstance();
    page->setUrl(url);
    navigation = showInNavigation(page);
    loop().runPending();
    return page;
  }
  ScriptedPageHost& host() const { return *hosts.back(); }
  // Plays a link of the page; whether the screen let it load.
  bool click(const std::string& url) {
    bool allowed = host().navigate({url, "GET", {}, WebNavigationType::LinkClicked});
    loop().runPending();
    return allowed;
  }
  bool fourZeroFourShown() const { return !page->fourZeroFourView()->isHidden(); }

  const std::string version = platform::DeviceProfile::current().systemVersion();
  std::vector<std::shared_ptr<ScriptedPageHost>> hosts;
  std::shared_ptr<CountingCache> cache = std::make_shared<CountingCache>();
  std::shared_ptr<ProgressWebViewController> page;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(ProgressWebViewTest, TheAddressLoadsWithTheAppsHeadersOnEitherWebView) {
  for (bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic" : "newer");
    if (classic) useClassicWebView();
    open(server.url("/course/show/7?mode=light"));
    EXPECT_EQ(static_cast<bool>(page->classicWebView()), classic);
    EXPECT_EQ(static_cast<bool>(page->webView()), !classic);
    EXPECT_EQ(static_cast<bool>(page->indicator()), classic);
    ASSERT_EQ(host().loads().size(), 1u);
    const auto& request = host().loads()[0].request;
    EXPECT_EQ(request.url, server.url("/course/show/7?mode=light"));
    EXPECT_EQ(platform::HTTPHeaders(request.headers),
              platform::HTTPHeaders(RequestHeaders::allHeaders().begin(), RequestHeaders::allHeaders().end()));
    EXPECT_FALSE(fourZeroFourShown());
    if (classic) {
      EXPECT_FALSE(page->indicator()->isAnimating());
      EXPECT_EQ(page->progressBar()->progress(), 1);
    }
  }
}

TEST_F(ProgressWebViewTest, WithoutAnAddressNothingLoadsAndTheBarIsHidden) {
  // Empty and absent addresses count as the same: the web view and its host exist, but no request
  // goes out and the bar stays at 0.
  for (const std::optional<std::string>& address : {std::optional<std::string>(""), std::optional<std::string>()}) {
    open(address);
    EXPECT_TRUE(host().loads().empty());
    EXPECT_TRUE(page->progressBar()->isHidden());
    EXPECT_EQ(page->progressBar()->progress(), 0);
  }
}

TEST_F(ProgressWebViewTest, LinksGoWhereTheirKindSays) {
  struct Case {
    std::string link;
    bool newerLoads;
    bool newerOpens;
    bool classicLoads;
    bool classicOpens;
  };
  // `tel:` parts the two web views: the newer one refuses the load and hands the address to the
  // system, while the classic one hands it over and lets the load go on too. `mailto:` and
  // `weixin:` go to the system from the newer one and nowhere from the classic one. The payment
  // link is refused by both and opens nothing.
  const std::vector<Case> cases{
      {"itms-apps://itunes.apple.com/app/id1", false, true, false, true},
      {"tel:10086", false, true, true, true},
      {"mailto:help@example.com", false, true, false, false},
      {"weixin://dl/business", false, true, false, false},
      {"https://example.com/next", true, false, true, false},
      {"iospay://orderid=A1&value=wx", false, false, false, false},
  };
  for (bool classic : {false, true}) {
    if (classic) useClassicWebView();
    open(server.url("/page"));
    for (const auto& c : cases) {
      SCOPED_TRACE((classic ? "classic " : "newer ") + c.link);
      // The opened addresses pile up over the cases, so a case looks at growth: with two opened
      // before it, a third means that this link went to the system.
      const auto opened = platform::URLOpener::shared().openedURLs().size();
      EXPECT_EQ(click(c.link), classic ? c.classicLoads : c.newerLoads);
      const bool opens = platform::URLOpener::shared().openedURLs().size() > opened;
      EXPECT_EQ(opens, classic ? c.classicOpens : c.newerOpens);
      if (opens) {
        EXPECT_EQ(platform::URLOpener::shared().openedURLs().back(), c.link);
      }
    }
    EXPECT_EQ(host().loads().size(), 1u);  // the links load nothing of their own
  }
}

TEST_F(ProgressWebViewTest, AReloadLinkLoadsTheScreensWebAddressOnly) {
  open(server.url("/page"));
  click(server.url("/next"));
  EXPECT_FALSE(click("reload://again"));
  ASSERT_EQ(host().loads().size(), 2u);
  // The page showing is `/next`, yet the second load is `/page`: the link goes back to the address
  // given to the screen, not to the page it was clicked on.
  EXPECT_EQ(host().loads()[1].request.url, server.url("/page"));

  // A "reload" address as the screen's page would be decided again for ever.
  open("reload://banner");
  EXPECT_FALSE(click("reload://again"));
  EXPECT_EQ(host().loads().size(), 1u);  // the screen's own, refused
  EXPECT_TRUE(host().url().empty());
}

TEST_F(ProgressWebViewTest, AFailedLoadShowsThe404ViewUntilTheNextNavigation) {
  for (bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic" : "newer");
    if (classic) useClassicWebView();
    open(server.url("/page"));
    // From here loads stay pending. The failure therefore hits a load under way, and the later
    // `/next` hides the view by starting, not by finishing.
    host().setCompletesLoads(false);
    click(server.url("/gone"));
    host().failLoad("net::ERR_CONNECTION_REFUSED", true);
    EXPECT_TRUE(fourZeroFourShown());
    click(server.url("/next"));
    EXPECT_FALSE(fourZeroFourShown());
  }
}

TEST_F(ProgressWebViewTest, AFailureAfterGoingBackShowsNo404View) {
  open(server.url("/a"));
  click(server.url("/b"));
  host().setCompletesLoads(false);
  page->webView()->goBack();
  loop().runPending();
  // With `/b` still ahead in the history, the failure belongs to a step back, and the screen does
  // not cover the page with the 404 view.
  ASSERT_TRUE(page->webView()->canGoForward());
  host().failLoad("net::ERR_ABORTED", false);
  EXPECT_FALSE(fourZeroFourShown());
  EXPECT_TRUE(page->progressBar()->isHidden());
  EXPECT_FALSE(page->progressTimer());

  host().setCompletesLoads(true);
  click(server.url("/c"));
  host().setCompletesLoads(false);
  // The same failure as before now brings the 404 view: following `/c` leaves no page ahead in the
  // history, so the way forward, not the error, is what decides.
  click(server.url("/d"));
  host().failLoad("net::ERR_ABORTED", false);
  EXPECT_TRUE(fourZeroFourShown());
}

TEST_F(ProgressWebViewTest, TheBarFollowsTheEstimateEveryFifthOfASecondUntilTheFinish) {
  open(server.url("/a"));
  host().setCompletesLoads(false);
  click(server.url("/b"));
  auto first = page->progressTimer();
  ASSERT_TRUE(first);
  EXPECT_FALSE(page->progressBar()->isHidden());
  // Half a second takes in the ticks at 0.2 and 0.4, which set the bar to the pending load's
  // estimate of 0.1.
  loop().advance(0.5);
  EXPECT_DOUBLE_EQ(page->progressBar()->progress(), 0.1);

  click(server.url("/c"));  // a new navigation replaces the timer
  EXPECT_TRUE(first->isCancelled());
  host().finishLoad();
  EXPECT_TRUE(page->progressBar()->isHidden());
  EXPECT_FALSE(page->progressTimer());
}

TEST_F(ProgressWebViewTest, ARefusedLinkEndsTheBarAsAFinishedPageDoes) {
  open(server.url("/page"));
  // A refused link has no page whose finish would hide the bar, so the refusal itself has to end
  // it. The "reload" link starts a load of its own, which completes at once here.
  for (const char* link : {"tel:10086", "mailto:help@example.com", "itms-apps://itunes.apple.com/app/id1",
                           "weixin://dl/business", "reload://again", "iospay://orderid=A1&value=wx"}) {
    SCOPED_TRACE(link);
    click(link);
    settle();
    EXPECT_TRUE(page->progressBar()->isHidden());
    EXPECT_FALSE(page->progressTimer());
  }
  // A "reload" link's own load shows the bar while it runs.
  host().setCompletesLoads(false);
  click("reload://again");
  EXPECT_FALSE(page->progressBar()->isHidden());
  ASSERT_TRUE(page->progressTimer());
  host().finishLoad();
  EXPECT_TRUE(page->progressBar()->isHidden());
}

TEST_F(ProgressWebViewTest, WhileAPageLoadsTheBarShowsTheShareOfItsCountedRequestsAnswered) {
  for (bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic" : "newer");
    if (classic) useClassicWebView();
    open(server.url("/a"));
    host().setCompletesLoads(false);
    click(server.url("/b"));
    ZVWebViewProtocol protocol(testkit::requestFor(server.url("/b/style.css")), {});
    auto report = [&](std::int64_t finished, std::int64_t total) {
      // Reports straight to the registered delegates, the screen among them, without a real
      // request. No time passes before the checks, so a timer tick cannot overwrite the reported
      // share.
      ZVWebViewProtocol::accessDelegates([&](WebViewProtocolDelegate& delegate) {
        delegate.webViewProtocolDidFinishedForRequest(protocol, protocol.request(), finished, total);
      });
    };
    report(1, 4);
    EXPECT_DOUBLE_EQ(page->progressBar()->progress(), 0.25);
    // More answers than requests, 5 of 4, stop at a full bar rather than 1.25. A total of 0 gives
    // no share, and the bar still reads 1 after it.
    report(5, 4);
    EXPECT_DOUBLE_EQ(page->progressBar()->progress(), 1);
    report(1, 0);
    EXPECT_DOUBLE_EQ(page->progressBar()->progress(), 1);
    // Once the page is in, reports move nothing.
    host().finishLoad();
    // Set back by hand so that a report still taken would show: it would move the bar to 0.25.
    page->progressBar()->setProgress(0);
    report(1, 4);
    EXPECT_DOUBLE_EQ(page->progressBar()->progress(), 0);
  }
}

TEST_F(ProgressWebViewTest, BackWalksThePagesThenClosesOnlyAScreenPushedWithTheTabBarHidden) {
  auto first = ProgressWebViewController::newInstance();
  navigation = showInNavigation(first);
  for (bool hidesTabBar : {true, false}) {
    SCOPED_TRACE(hidesTabBar);
    page = ProgressWebViewController::newInstance();
    page->setUrl(server.url("/a"));
    page->setHidesBottomBarWhenPushed(hidesTabBar);
    navigation->pushViewController(page, false);
    settle();
    click(server.url("/b"));
    page->dismiss(false);
    loop().runPending();
    EXPECT_EQ(host().url(), server.url("/a"));
    EXPECT_EQ(navigation->topViewController(), page);
    // The step back left no earlier page, so this call is about the screen itself: pushed with the
    // tab bar hidden it is popped, otherwise it stays on top.
    page->dismiss(false);
    settle();
    EXPECT_EQ(navigation->topViewController() == page, !hidesTabBar);
  }
}

TEST_F(ProgressWebViewTest, DisappearingClearsThePageTheDelegatesAndTheUrlCache) {
  for (bool classic : {false, true}) {
    SCOPED_TRACE(classic ? "classic" : "newer");
    if (classic) useClassicWebView();
    open(server.url("/a"));
    // Taken after `open()`, so that emptyings from the earlier pass or from opening do not count
    // towards the one expected below.
    const int emptied = cache->emptied;
    navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
    settle();
    EXPECT_EQ(host().evaluatedScripts(), std::vector<std::string>{"document.body.innerHTML='';"});
    EXPECT_EQ(cache->emptied, emptied + 1);
    if (classic) {
      EXPECT_FALSE(page->classicWebView()->delegate());
    } else {
      EXPECT_FALSE(page->webView()->navigationDelegate());
      EXPECT_FALSE(page->webView()->UIDelegate());
    }
  }
}

TEST_F(ProgressWebViewTest, AMemoryWarningReloadsThePage) {
  open(server.url("/a"));
  // Keeps the reload pending, so that it can be told from the finished first load by `isLoading()`
  // and the running bar timer.
  host().setCompletesLoads(false);
  page->didReceiveMemoryWarning();
  loop().runPending();
  EXPECT_TRUE(host().isLoading());
  EXPECT_EQ(host().url(), server.url("/a"));
  EXPECT_TRUE(page->progressTimer());
}

}  // namespace
}  // namespace zelvo
