/*
 * Runs a `WKWebView` in the real browser against a local fake server and checks what its
 * navigation delegate is asked and told. A load passes through the delegate's decision, then a
 * start, then a finish or one of two kinds of failure, and the recorder keeps these in order. The
 * tests wait on the recorder or on the view's state before taking the next step, because the
 * browser answers only while the event loop runs. The class's availability by system version is
 * checked apart from any page.
 */
#include "platform/web_view/wk_web_view.h"

#include <gtest/gtest.h>

#include "platform/foundation/device_profile.h"
#include "tests/support/app_test.h"
#include "tests/support/fake_server.h"

namespace zelvo::platform {
namespace {

// What the navigation delegate is told, in order: the kinds it was asked about, then "start",
// "finish", "fail" and "fail before commit".
struct NavigationRecorder : WKNavigationDelegate {
  std::vector<std::pair<std::string, WKNavigationType>> asked;
  std::vector<std::string> events;
  // Left empty, it allows everything.
  std::function<bool(const std::string& url)> allow;

  WKNavigationActionPolicy webViewDecidePolicyForNavigationAction(WKWebView&, const WKNavigationAction& action) override {
    asked.emplace_back(action.request.url, action.navigationType);
    // The conditional applies to the whole `||`, not just to its right side. The check for an
    // empty `allow` has to come first, since calling an empty `std::function` throws.
    return !allow || allow(action.request.url) ? WKNavigationActionPolicy::Allow : WKNavigationActionPolicy::Cancel;
  }
  void webViewDidStartProvisionalNavigation(WKWebView&) override { events.push_back("start"); }
  void webViewDidFinishNavigation(WKWebView&) override { events.push_back("finish"); }
  void webViewDidFailNavigation(WKWebView&, const WebLoadError&) override { events.push_back("fail"); }
  void webViewDidFailProvisionalNavigation(WKWebView&, const WebLoadError&) override {
    events.push_back("fail before commit");
  }
  long count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }
};

// A base class of its own so that it can be listed ahead of `AppTest`. Bases are built in order
// and destroyed in reverse, so the server is running before the app is set up and until after it
// is torn down.
struct ServerFirst {
  testkit::FakeServer server;
};

// A newer web view in the real browser, its pages on the fake server.
class WKWebViewTest : public ServerFirst, public testkit::AppTest {
 protected:
  WKWebViewTest() {
    // Page /a sets `marker` and /b does not, so reading it back tells whether the first page is
    // still the one loaded.
    server.on("GET", "/a").contentType("text/html").body(R"(<a id="b" href="/b">b</a>
      <a id="pay" href="iospay://orderid=1&value=wx">pay</a><script>window.marker = 'a';</script>)");
    server.on("GET", "/b").contentType("text/html").body("<p>b</p>");
    view->setNavigationDelegate(delegate);
  }

  bool waitFor(const std::function<bool()>& condition) { return loop().runUntil(condition, kBrowserWait); }
  // True when the script's answer arrives in time and equals `expected`. The check in between
  // requires that the callback is not run from within `evaluateJavaScript`; the answer may come
  // only once the loop runs.
  bool evaluated(const std::string& script, const std::string& expected) {
    std::optional<std::string> result;
    view->evaluateJavaScript(script, [&result](const std::string& value) { result = value; });
    EXPECT_FALSE(result) << "answered before the page was asked";
    return waitFor([&] { return result.has_value(); }) && *result == expected;
  }

  std::shared_ptr<WKWebView> view = std::make_shared<WKWebView>(CGRect{{0, 0}, {375, 603}});
  std::shared_ptr<NavigationRecorder> delegate = std::make_shared<NavigationRecorder>();
};

TEST_F(WKWebViewTest, NavigationsAreDecidedWithTheirKindsAndWalkTheHistory) {
  std::vector<double> progress;
  view->addObserver("estimatedProgress", [&] { progress.push_back(view->estimatedProgress()); });
  view->loadRequest({server.url("/a"), {}});
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; }));
  EXPECT_EQ(view->URL(), server.url("/a"));
  EXPECT_EQ(view->estimatedProgress(), 1);
  // How many steps a real load reports is not fixed, so only the last value is checked.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1);

  // Searching with `rfind` from position 0 can match only at the very start, so this refuses URLs
  // that begin with "iospay" and allows the others.
  delegate->allow = [](const std::string& url) { return url.rfind("iospay", 0) != 0; };
  view->evaluateJavaScript("document.getElementById('pay').click()");
  // A refused navigation gives no finish to wait for, so the test waits for the question itself:
  // the first was the load of /a and this is the second.
  ASSERT_TRUE(waitFor([&] { return delegate->asked.size() == 2; }));
  EXPECT_TRUE(evaluated("marker", "a"));

  view->evaluateJavaScript("document.getElementById('b').click()");
  // The history flag is waited for together with the finish and is not taken to be set already
  // when the finish is told.
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2 && view->canGoBack(); }));
  EXPECT_FALSE(view->canGoForward());
  view->goBack();
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 3 && view->canGoForward(); }));
  EXPECT_EQ(view->URL(), server.url("/a"));

  const std::vector<std::pair<std::string, WKNavigationType>> asked{
      {server.url("/a"), WKNavigationType::Other},
      {"iospay://orderid=1&value=wx", WKNavigationType::LinkActivated},
      {server.url("/b"), WKNavigationType::LinkActivated},
      {server.url("/a"), WKNavigationType::BackForward}};
  EXPECT_EQ(delegate->asked, asked);
  // Four navigations were decided but only three started, because the refused one never got that
  // far.
  EXPECT_EQ(delegate->count("start"), 3);
}

TEST_F(WKWebViewTest, AFailureBeforeTheCommitIsToldApartFromOneAfterIt) {
  view->loadRequest({testkit::FakeServer::refusedURL() + "/page", {}});
  // Stops at the first event that is not a start, so any kind of ending ends the wait and the
  // comparison below names it.
  ASSERT_TRUE(waitFor([&] { return !delegate->events.empty() && delegate->events.back() != "start"; }));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail before commit"}));

  // The server holds back the rest of the page after its first part. That is enough for the view
  // to take the new URL, but the load cannot finish on its own, which leaves time to stop it.
  server.on("GET", "/slow").contentType("text/html").body("<p>slow</p>" + std::string(4000, ' ')).holdAfter(12);
  view->loadRequest({server.url("/slow"), {}});
  ASSERT_TRUE(waitFor([&] { return view->URL() == server.url("/slow"); }));
  view->stopLoading();
  // The loop is not run after `stopLoading`, so the failure must be told from within that call.
  // The URL had already changed, hence "fail" and not "fail before commit".
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail before commit", "start", "fail"}));
  server.release();
}

TEST_F(WKWebViewTest, ThePlatformHasItFromOsEight) {
  auto& profile = DeviceProfile::current();
  // The profile is shared, so its version is kept here and put back after the loop.
  const auto version = profile.systemVersion();
  // 10.3.1 is in the list because versions must be compared as numbers: as text it would sort
  // before 8.0.
  for (auto [shown, available] : {std::pair{"7.1.2", false}, {"8.0", true}, {"10.3.1", true}}) {
    profile.setSystemVersion(shown);
    EXPECT_EQ(WKWebView::isAvailable(), available) << shown;
  }
  profile.setSystemVersion(version);
}

}  // namespace
}  // namespace zelvo::platform
