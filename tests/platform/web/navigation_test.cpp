/*
 * Checks how navigations are offered to the delegate, allowed or refused, and carried out, whether
 * they come from page script or from the host. A test usually loads a page, sets the delegate's
 * decide function if something is to be refused, triggers a navigation, and then compares the
 * offer, the recorded events, the host's URL and the requests the server saw. Offers and events
 * pile up over a test, so waits compare against a running total or a count taken beforehand. The
 * history tests depend on their order of steps, since each starts from the entry the last one
 * reached.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/web/browser_test.h"

namespace zelvo::testkit {
namespace {

using platform::WebNavigationType;

class NavigationTest : public BrowserServerTest {
 protected:
  // The server is a base built before the browser side, so its addresses can already be written
  // into the page's links.
  NavigationTest() {
    server.on("GET", "/away").contentType("text/html").body("<p>away</p>");
    page = writeBundlePage("links.html", R"(<!doctype html><body>
      <a id="pay" href="iospay:orderid=7&value=alipay&successURL=x">pay</a>
      <a id="away" href=")" + server.url("/away") +
                                             R"(">away</a>
      <a id="next" href="next.html">next</a>
      <form id="form" method="post" action=")" +
                                             server.url("/form") +
                                             R"("><input name="q" value="1"></form>
      <script>window.marker = 'still here';</script></body>)");
    writeBundlePage("next.html", "<p>next</p>");
  }

  // Runs the page script and waits until the delegate has been asked once more; what it was
  // asked, or an empty navigation (and a failure) when it was not.
  platform::WebNavigation offerBy(const std::string& script) {
    // Taken before the script runs, because the offer may already have been made by the time
    // evaluate returns.
    auto before = delegate->offered.size();
    evaluate(script);
    if (!waitFor([&] { return delegate->offered.size() > before; })) {
      ADD_FAILURE() << "no navigation offered by " << script;
      // An empty navigation lets the caller go on to its own checks without reading from a list
      // that may be empty.
      return {"", "", {}, WebNavigationType::Other};
    }
    return delegate->offered.back();
  }

  // The URL of links.html, which has one element for each kind of navigation and sets a marker
  // that a replacing document would not have.
  std::string page;
};

TEST_F(NavigationTest, RefusedNavigationsOfThePageKeepItWhereItWas) {
  ASSERT_TRUE(load(page));
  // Set only after the first load, because the host's own loads are offered too and would be
  // refused.
  delegate->decide = [](const platform::WebNavigation&) { return false; };
  struct Case {
    std::string script;
    // Only the start is compared, as the file's folder differs between runs and the payment link
    // carries further parameters.
    std::string urlStart;
    WebNavigationType type;
    std::string method;
  };
  std::vector<Case> cases{
      {"document.getElementById('pay').click()", "iospay:orderid=7&value=alipay",
       WebNavigationType::LinkClicked, "GET"},
      {"document.getElementById('away').click()", server.url("/away"),
       WebNavigationType::LinkClicked, "GET"},
      {"document.getElementById('form').submit()", server.url("/form"),
       WebNavigationType::FormSubmitted, "POST"},
      {"location.href = 'next.html'", "file://", WebNavigationType::Other, "GET"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto offered = offerBy(c.script);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(offered.url.rfind(c.urlStart, 0), 0u) << offered.url;
    EXPECT_EQ(offered.type, c.type);
    EXPECT_EQ(offered.method, c.method);
    // The marker lives in the document's window, so finding it shows that the page was not
    // replaced.
    EXPECT_EQ(evaluate("marker"), "still here");
  }
  EXPECT_EQ(host->url(), page);
  EXPECT_EQ(server.requestCount(), 0u);
  // Refused navigations add neither a start nor a fail; these two events come from the first load.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(NavigationTest, AllowedNavigationsLoadWithTheirKinds) {
  ASSERT_TRUE(load(page));
  EXPECT_EQ(offerBy("document.getElementById('next').click()").type,
            WebNavigationType::LinkClicked);
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2; }));
  EXPECT_EQ(host->url().substr(host->url().size() - 9), "next.html");

  EXPECT_EQ(offerBy("location.reload()").type, WebNavigationType::Reload);
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 3; }));

  // The reload added no history entry, so one step back from next.html is the page with the links.
  EXPECT_EQ(offerBy("history.back()").type, WebNavigationType::BackForward);
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 4; }));
  EXPECT_EQ(host->url(), page);
  EXPECT_EQ(evaluate("marker"), "still here");

  EXPECT_EQ(offerBy("document.getElementById('away').click()").type,
            WebNavigationType::LinkClicked);
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 5; }));
  EXPECT_EQ(host->url(), server.url("/away"));
  // Asking the delegate first must not cost a second fetch, so exactly one request for the link is
  // expected.
  auto requests = server.requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [](const RecordedRequest& request) { return request.path == "/away"; }),
            1);
}

TEST_F(NavigationTest, GoingBackToAServerPageAsksAgain) {
  server.on("GET", "/a").contentType("text/html").body("<a id=b href='/b'>b</a>");
  server.on("GET", "/b").contentType("text/html").body("<p>b</p>");
  ASSERT_TRUE(load(server.url("/a")));
  offerBy("document.getElementById('b').click()");
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2; }));

  // Refuses the first step back, so the host must stay at /b.
  delegate->decide = [](const platform::WebNavigation&) { return false; };
  EXPECT_EQ(offerBy("history.back()").type, WebNavigationType::BackForward);
  EXPECT_EQ(host->url(), server.url("/b"));

  // Without a decide function navigations are allowed. The same step is offered again, which shows
  // that the refusal did not move the place in the history.
  delegate->decide = nullptr;
  EXPECT_EQ(offerBy("history.back()").type, WebNavigationType::BackForward);
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 3; }));
  EXPECT_EQ(host->url(), server.url("/a"));
}

TEST_F(NavigationTest, ALoadIgnoringCachedCopiesAsksTheServerEveryTime) {
  // Fresh for an hour, so an ordinary second load could be answered from the cache without
  // reaching the server.
  server.on("GET", "/kept").contentType("text/html").header("Cache-Control", "max-age=3600").body("<p>kept</p>");
  ASSERT_TRUE(load(server.url("/kept")));
  for (int i = 0; i < 2; ++i) {
    const auto ended = delegate->count("finish");
    host->loadRequest({server.url("/kept"), {}, platform::WebCachePolicy::ReloadIgnoringLocalCacheData});
    ASSERT_TRUE(waitFor([&] { return delegate->count("finish") > ended; }));
  }
  std::vector<RecordedRequest> kept;
  for (const auto& request : server.requests()) {
    if (request.path == "/kept") kept.push_back(request);
  }
  // One ordinary load and two that bypass the cache; the latter must also tell caches along the
  // way not to answer, which the two headers show.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[1].header("Cache-Control"), "no-cache");
  EXPECT_EQ(kept[2].header("Pragma"), "no-cache");
}

TEST_F(NavigationTest, TheHostGoesBackAndForthAlongItsPagesAndReloads) {
  server.on("GET", "/a").contentType("text/html").body("<p>a</p>");
  // The extra header belongs to this request, so that going back can be checked to send it again.
  ASSERT_TRUE(load(server.url("/a"), {{"ver", "1.0"}}));
  EXPECT_FALSE(host->canGoBack());
  host->loadHTMLString("<p id=t>text</p>", server.url("/base"));
  // Waits for the history state as well as the finish, so the checks do not depend on which is
  // updated first.
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2 && host->canGoBack(); }));
  EXPECT_FALSE(host->canGoForward());

  host->goBack();
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 3 && host->canGoForward(); }));
  EXPECT_EQ(delegate->offered.back().type, WebNavigationType::BackForward);
  EXPECT_EQ(delegate->offered.back().header("ver"), "1.0");  // the page's own request again
  EXPECT_EQ(host->url(), server.url("/a"));
  EXPECT_FALSE(host->canGoBack());

  // The text comes back as it was shown, not from its base address; so does a reload.
  host->goForward();
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 4 && !host->canGoForward(); }));
  EXPECT_EQ(delegate->offered.back().type, WebNavigationType::BackForward);
  EXPECT_EQ(host->url(), server.url("/base"));
  EXPECT_EQ(evaluate("document.getElementById('t').textContent"), "text");
  host->reload();
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 5; }));
  EXPECT_EQ(delegate->offered.back().type, WebNavigationType::Reload);
  EXPECT_EQ(evaluate("document.getElementById('t').textContent"), "text");
  auto requests = server.requests();
  // The base address only names the text: showing it, returning to it and reloading it must never
  // fetch it.
  EXPECT_TRUE(std::none_of(requests.begin(), requests.end(),
                           [](const RecordedRequest& request) { return request.path == "/base"; }));

  // A refused step keeps the page and where it stands.
  delegate->decide = [](const platform::WebNavigation&) { return false; };
  auto offers = delegate->offered.size();
  host->goBack();
  ASSERT_TRUE(waitFor([&] { return delegate->offered.size() > offers; }));
  EXPECT_EQ(evaluate("document.getElementById('t').textContent"), "text");
  // Still on the text's entry, with /a behind it, so going back remains possible.
  EXPECT_TRUE(host->canGoBack());
}

TEST_F(NavigationTest, StoppingEndsTheLoadAsFailed) {
  // The answer is held back partway, so there is a load in progress to stop.
  server.on("GET", "/slow").contentType("text/html").body(std::string(4000, ' ') + "<p>x</p>").holdAfter(10);
  host->loadRequest({server.url("/slow"), {}});
  ASSERT_TRUE(waitFor([&] { return host->isLoading(); }));
  host->stopLoading();
  // Checked without serving the loop again: the state, the fail event and the progress must all
  // have changed by the time stopLoading returns.
  EXPECT_FALSE(host->isLoading());
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"}));
  EXPECT_EQ(delegate->failures[0].description, "net::ERR_ABORTED");
  EXPECT_EQ(host->estimatedProgress(), 0);
  // Lets the held answer go; the events after the next load show that nothing of the stopped one
  // came in late.
  server.release();
  ASSERT_TRUE(load(page));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail", "start", "finish"}));
}

TEST_F(NavigationTest, RefusedHostLoadLoadsNothing) {
  ASSERT_TRUE(load(page));
  // Refuses only /away, so the later load of the page passes with the same function still in
  // place.
  delegate->decide = [](const platform::WebNavigation& navigation) {
    return navigation.url.find("/away") == std::string::npos;
  };
  host->loadRequest({server.url("/away"), {{"ver", "1.0"}}});
  ASSERT_TRUE(waitFor([&] { return delegate->offered.size() == 2; }));
  // A load asked for by the host is offered like any other, with its own headers and the type
  // Other.
  EXPECT_EQ(delegate->offered[1].type, WebNavigationType::Other);
  EXPECT_EQ(delegate->offered[1].header("ver"), "1.0");
  // A later load shows the refused one left nothing behind.
  ASSERT_TRUE(load(page));
  EXPECT_EQ(server.requestCount(), 0u);
  // Two full loads and nothing between them: a refusal is not reported as a failure.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish", "start", "finish"}));
}

}  // namespace
}  // namespace zelvo::testkit
