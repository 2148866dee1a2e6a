/*
 * Runs page hosts against a live browser. Each test writes or serves a page, loads it, then checks
 * what the delegate recorded, what a script in the page answers and, in the server tests, which
 * requests arrived. Most results come asynchronously, so tests wait on a condition before reading
 * them. The browser belongs to the shared engine and not to one host, so a change made through the
 * engine reaches other hosts' pages too.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/web/web_engine.h"
#include "tests/platform/web/browser_test.h"

namespace zelvo::testkit {
namespace {

using platform::WebNavigationType;

using PageHostTest = BrowserTest;
using PageHostServerTest = BrowserServerTest;

// Numbers, strings and booleans come back as text. An object, undefined, null, a script that
// throws and one that does not parse all give empty text, so a caller cannot tell a failure from a
// null.
TEST_F(PageHostTest, EvaluationGivesTheValueAsText) {
  ASSERT_TRUE(load(writeBundlePage("page.html", "<script>var answer = 42;</script>")));
  struct Case {
    std::string script;
    std::string text;
  };
  // The page's global is 42, so the second row gives 42 / 8 = 5.25, a fraction that must arrive
  // unrounded.
  std::vector<Case> cases{
      {"answer", "42"},
      {"answer / 8", "5.25"},
      {"'文字'", "文字"},
      {"answer > 1", "true"},
      {"({a: 1})", ""},
      {"undefined", ""},
      {"null", ""},
      {"no.such.thing", ""},
      {"throw new Error('x')", ""},
      {"syntax error here", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluate(c.script), c.text) << c.script;

  // Starts as a word no script here returns: empty text is itself a possible answer, so it could
  // not mark a callback that has not run yet.
  std::string later = "unset";
  host->evaluateScript("answer + 1", [&](const std::string& text) { later = text; });
  ASSERT_TRUE(waitFor([&] { return later != "unset"; }));
  EXPECT_EQ(later, "43");
}

TEST_F(PageHostTest, PageHasTheViewportScaleAndUserAgentItWasGiven) {
  host->setUserAgent("zelvo ios 1.0 browser");
  // Asks the host directly because load() comes back only once the load has ended, and the
  // viewport has to change before that.
  host->loadRequest(
      {writeBundlePage("page.html", R"(<meta name="viewport" content="width=device-width">)"), {}});
  host->setViewport({414, 736}, 3);  // while the page is still being made
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; }));
  EXPECT_EQ(evaluate("innerWidth + 'x' + innerHeight + '@' + devicePixelRatio"), "414x736@3");
  EXPECT_EQ(evaluate("navigator.userAgent"), "zelvo ios 1.0 browser");

  // Resizes a page that is already showing. The next evaluation does not wait, so the new size
  // must be in force before a script asked for later runs.
  host->setViewport({320, 480}, 2);
  EXPECT_EQ(evaluate("innerWidth + 'x' + innerHeight"), "320x480");

  std::optional<std::string> png;
  // Kept apart from png, since the callback may also deliver no image: done says that it ran, png
  // whether it brought bytes.
  bool done = false;
  host->captureScreenshot([&](std::optional<std::string> bytes) {
    png = std::move(bytes);
    done = true;
  });
  ASSERT_TRUE(waitFor([&] { return done; }));
  ASSERT_TRUE(png);
  // A PNG starts with one non-text byte, so the three letters sit at offsets 1 to 3.
  EXPECT_EQ(png->substr(1, 3), "PNG");
}

// A target kept ready comes with the settings of the page before; each page still shows with
// its own, a setting it lacks taken back.
TEST_F(PageHostTest, EachPageHasItsOwnSettingsWhateverThePageBeforeHad) {
  struct Case {
    // Empty means that setUserAgent is not called at all.
    std::string userAgent;
    // Without a value setViewport is not called, and the row's scale goes unused.
    std::optional<platform::CGSize> viewport;
    double scale;
    // The whole expected answer when the row has a viewport, otherwise only its ending.
    std::string shown;
  };
  // Each row's target was made with the row before's settings.
  const std::vector<Case> cases{
      {"zelvo ios 1.0 browser", platform::CGSize{414, 736}, 3, "414x736@3 app"},
      {"", platform::CGSize{320, 480}, 2, "320x480@2 browser"},
      {"", std::nullopt, 1, "@1 browser"},
      {"zelvo ios 1.0 browser", platform::CGSize{320, 480}, 2, "320x480@2 app"},
      {"zelvo ios 1.0 browser", platform::CGSize{320, 480}, 2, "320x480@2 app"},
  };
  const auto page = writeBundlePage("page.html", R"(<meta name="viewport" content="width=device-width">)");
  // Reduces the user agent to one of two words, because the browser's own text is not known to the
  // test.
  const std::string shownScript =
      "innerWidth + 'x' + innerHeight + '@' + devicePixelRatio + "
      "(navigator.userAgent === 'zelvo ios 1.0 browser' ? ' app' : ' browser')";
  // Keeps every host alive to the end of the test, so earlier pages are not closed while later
  // ones load.
  std::vector<std::shared_ptr<platform::ChromiumPageHost>> pages;
  for (const auto& c : cases) {
    auto shown = platform::ChromiumPageHost::make();
    auto shownDelegate = std::make_shared<RecordingDelegate>();
    shown->setDelegate(shownDelegate);
    if (!c.userAgent.empty()) shown->setUserAgent(c.userAgent);
    if (c.viewport) shown->setViewport(*c.viewport, c.scale);
    shown->loadRequest({page, {}});
    ASSERT_TRUE(waitFor([&] { return shownDelegate->count("finish") == 1; })) << c.shown;
    const auto shownText = shown->evaluateScriptAndWait(shownScript);
    if (c.viewport) {
      EXPECT_EQ(shownText, c.shown);
    } else {
      // The browser's own size, whatever it is, and not the size the page before had.
      EXPECT_TRUE(shownText.ends_with(c.shown)) << shownText;
      // 320x480 is the viewport of the row just before the one without, so seeing it here would
      // mean that setting was carried over.
      EXPECT_FALSE(shownText.starts_with("320x480")) << shownText;
    }
    pages.push_back(shown);
  }
}

// Covers a page already open, which must change in place, and a page opened while dark is on,
// which must be dark by the time its load finishes.
TEST_F(PageHostTest, PagesSeeTheColourSchemeTheEngineIsGivenAtOnceAndFromTheStart) {
  const auto page = writeBundlePage("page.html", "<p>colours</p>");
  const std::string dark = "String(matchMedia('(prefers-color-scheme: dark)').matches)";
  ASSERT_TRUE(load(page));
  EXPECT_EQ(evaluate(dark), "false");

  platform::WebEngine::shared().setDarkColorScheme(true);
  // The open page may hear of the change a little later, hence the wait; the new page below is
  // read once, without one.
  EXPECT_TRUE(waitFor([&] { return evaluate(dark) == "true"; }));
  auto next = platform::ChromiumPageHost::make();
  auto nextDelegate = std::make_shared<RecordingDelegate>();
  next->setDelegate(nextDelegate);
  next->loadRequest({page, {}});
  ASSERT_TRUE(waitFor([&] { return nextDelegate->count("finish") == 1; }));
  EXPECT_EQ(next->evaluateScriptAndWait(dark), "true");

  // Both pages must turn back. It also leaves the shared engine light for whatever runs next in
  // this process.
  platform::WebEngine::shared().setDarkColorScheme(false);
  EXPECT_TRUE(waitFor([&] { return evaluate(dark) == "false" && next->evaluateScriptAndWait(dark) == "false"; }));
}

TEST_F(PageHostServerTest, HostHeadersGoOnTheDocumentRequestOnly) {
  // The document sets off three further requests of different kinds: an image, a script's POST
  // and, once clicked, a link. None of them may carry the host's own headers.
  server.on("GET", "/doc").contentType("text/html").body(R"(<!doctype html>
    <img src="/picture.png"><a id="next" href="/next">next</a>
    <script>fetch('/api', {method: 'POST', body: 'a=1'}).then(function () { window.posted = 1; });</script>)");
  server.on("GET", "/next").contentType("text/html").body("<p>next</p>");
  host->setUserAgent("zelvo ios 1.0 browser");
  platform::HTTPHeaders appHeaders{{"Content-Type", "application/x-www-form-urlencoded"},
                                   {"Referer", "http://127.0.0.1"},
                                   {"ver", "1.0"},
                                   {"User-Agent", "zelvo ios 1.0 browser"}};

  ASSERT_TRUE(load(server.url("/doc"), appHeaders));
  // The flag is set once the POST has been answered. Clicking before that would leave the page
  // with the request perhaps still under way.
  ASSERT_TRUE(waitFor([&] { return evaluate("window.posted") == "1"; }));
  evaluate("document.getElementById('next').click()");
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2; }));

  // Two offers, the document and the link: the image and the POST are not put to the delegate as
  // navigations.
  ASSERT_EQ(delegate->offered.size(), 2u);
  EXPECT_EQ(delegate->offered[0].type, WebNavigationType::Other);
  EXPECT_EQ(delegate->offered[0].header("ver"), "1.0");
  EXPECT_EQ(delegate->offered[1].type, WebNavigationType::LinkClicked);
  EXPECT_EQ(delegate->offered[1].header("ver"), std::nullopt);
  // This referrer is the browser's own, since the host gave no headers for the link.
  EXPECT_TRUE(delegate->offered[1].header("Referer"));

  std::map<std::string, RecordedRequest> byPath;
  // emplace keeps the first request for each path; a repeat would not replace it.
  for (auto& request : server.requests()) byPath.emplace(request.path, request);
  ASSERT_EQ(byPath.count("/doc"), 1u);
  EXPECT_EQ(byPath["/doc"].header("ver"), "1.0");
  EXPECT_EQ(byPath["/doc"].header("Content-Type"), "application/x-www-form-urlencoded");
  // The browser writes a referrer as a full address.
  EXPECT_EQ(byPath["/doc"].header("Referer"), "http://127.0.0.1/");
  // The user agent is a setting of the page and goes on every request, while "ver" belonged to one
  // load. The count is asserted first because operator[] would add an empty request for a missing
  // path.
  for (std::string path : {"/picture.png", "/api", "/next"}) {
    ASSERT_EQ(byPath.count(path), 1u) << path;
    EXPECT_FALSE(byPath[path].hasHeader("ver")) << path;
    EXPECT_EQ(byPath[path].header("User-Agent"), "zelvo ios 1.0 browser") << path;
  }
  // The type fetch gives a string body by default, so the form type from the host's headers did
  // not reach it.
  EXPECT_EQ(byPath["/api"].header("Content-Type"), "text/plain;charset=UTF-8");
}

TEST_F(PageHostServerTest, HTMLTextShowsAtItsBaseAddressWithoutRequestingIt) {
  host->loadHTMLString("<p id=t>题目</p>", server.url("/base"));
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 1; }));
  EXPECT_EQ(evaluate("document.getElementById('t').textContent"), "题目");
  EXPECT_EQ(host->url(), server.url("/base"));
  // The base address names the document without being fetched; the server would have recorded a
  // request for it.
  for (auto& request : server.requests()) EXPECT_NE(request.path, "/base");

  // With an empty base address the document is about:blank, and the delegate is offered that
  // address, not an empty one.
  host->loadHTMLString("<p id=t>blank</p>", "");
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 2; }));
  EXPECT_EQ(evaluate("document.getElementById('t').textContent"), "blank");
  EXPECT_EQ(host->url(), "about:blank");
  ASSERT_FALSE(delegate->offered.empty());
  EXPECT_EQ(delegate->offered.back().url, "about:blank");
}

// A refused connection still reports a start, then one failure and no finish. browserEnded stays
// false, which separates a network error from a lost browser.
TEST_F(PageHostTest, UnreachableAddressFailsTheLoad) {
  EXPECT_FALSE(load(FakeServer::refusedURL() + "/page"));
  ASSERT_EQ(delegate->failures.size(), 1u);
  EXPECT_EQ(delegate->failures[0].description, "net::ERR_CONNECTION_REFUSED");
  EXPECT_FALSE(delegate->failures[0].browserEnded);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"}));
  EXPECT_FALSE(host->isLoading());
}

TEST_F(PageHostTest, KilledBrowserFailsThePageAndTheNextLoadStartsANewOne) {
  auto page = writeBundlePage("page.html", "<script>zelvoBridge.send('hello');</script>");
  ASSERT_TRUE(load(page));
  auto pid = platform::WebEngine::shared().browserProcessId();
  ASSERT_GT(pid, 0);

  // SIGKILL cannot be caught, so the browser gets no chance to announce its end; the host has to
  // notice the loss.
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_TRUE(waitFor([&] { return delegate->count("fail") == 1; }));
  EXPECT_TRUE(delegate->failures[0].browserEnded);
  // The failure still names the page that was lost, although the host's own url is empty by then.
  // A script asked for now gives empty text instead of waiting for an answer.
  EXPECT_EQ(delegate->failures[0].url, page);
  EXPECT_EQ(host->url(), "");
  EXPECT_EQ(evaluate("1"), "");

  ASSERT_TRUE(load(page));
  EXPECT_NE(platform::WebEngine::shared().browserProcessId(), pid);
  // One "hello" per load, so the second shows that the bridge works in the new browser as well.
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() == 2; }));
  EXPECT_EQ(delegate->messages[1].data, "hello");
}

TEST_F(PageHostTest, CrashedRendererFailsThePageAndTheNextLoadMakesANewOne) {
  auto page = writeBundlePage("page.html", "<script>zelvoBridge.send('hello');</script>");
  ASSERT_TRUE(load(page));
  auto pid = platform::WebEngine::shared().browserProcessId();

  // This address crashes the page's renderer and leaves the browser process running, which the
  // unchanged process id confirms at the end.
  host->loadRequest({"chrome://crash", {}});
  ASSERT_TRUE(waitFor([&] { return delegate->count("fail") == 1; }));
  EXPECT_TRUE(delegate->failures[0].browserEnded);
  // The failure names the page that was showing, not the address that crashed it.
  EXPECT_EQ(delegate->failures[0].url, page);

  ASSERT_TRUE(load(page));
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() == 2; }));
  EXPECT_EQ(platform::WebEngine::shared().browserProcessId(), pid);
}

}  // namespace
}  // namespace zelvo::testkit
