/*
 * Drives a ZelvoWebView in a real browser against a local fake server and a web bundle written for
 * the test. Three things are followed out of the page: link clicks to the screen's delegate,
 * script messages to the handlers, and the headers of the requests that reach the server. Loading
 * runs beside the test, so each test waits on a condition through the event loop before it
 * compares anything. The environment variables and the common handler belong to the whole process,
 * so the fixture sets them up and takes them away again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/web/web_bundle.h"
#include "src/core/net/request_headers.h"
#include "src/web/zelvo_web_view.h"
#include "tests/support/app_test.h"
#include "tests/support/fake_server.h"

namespace zelvo {
namespace {

using platform::WebNavigation;
using platform::WebNavigationType;

// Made before the browser side and ended after it, so the browser's idle connections to the
// server have closed when the server stops.
struct ServerFirst {
  testkit::FakeServer server;
};

// What the screen's delegate of a web view is told.
struct ScreenDelegate : platform::UIWebViewDelegate {
  struct Asked {
    std::string url;
    WebNavigationType type;
  };
  // Read at each question, so a test can let its own page load and refuse what comes later.
  bool allow = true;
  std::vector<Asked> asked;
  int finished = 0;

  bool webViewShouldStartLoadWithRequest(platform::UIWebView&, const WebNavigation& request,
                                         WebNavigationType type) override {
    asked.push_back({request.url, type});
    return allow;
  }
  void webViewDidFinishLoad(platform::UIWebView&) override { ++finished; }
};

// A ZelvoWebView in the real browser, its pages of the global host on the fake server and its
// web bundle in a fresh resources folder. The screen's handler keeps every message and passes
// it on; the common commands keep what reaches them.
class ZelvoWebViewBrowserTest : public ServerFirst, public testkit::AppTest {
 protected:
  // ServerFirst is the earlier base class, so the server already has its address when that goes
  // into the environment here, ahead of the view's making.
  ZelvoWebViewBrowserTest() {
    setenv("ZELVO_RESOURCES", (home() / "resources").c_str(), 1);
    setenv("ZELVO_GLOBAL_HOST", server.baseURL().c_str(), 1);
    view = std::make_shared<ZelvoWebView>(platform::CGRect{{0, 0}, {375, 667}});
    // The handler is static but captures this fixture, so it has to be taken out again in the
    // destructor.
    ZelvoWebView::setCommonHandler([this](const nlohmann::json& message, const BridgeReply&) {
      common.push_back(message);
      return false;
    });
    view->initJSBridgewithHandler(std::make_shared<ZelvoJavascriptHandler>(
        [this](const nlohmann::json& message, const BridgeReply&) {
          screen.push_back(message);
          return false;
        }));
    view->setZelvoWebViewDelegate(delegate);
  }
  ~ZelvoWebViewBrowserTest() override {
    // The view goes first, while the handler and the variables it was made with are still in
    // place. Left to the member's own destruction, it would outlive both.
    view.reset();
    ZelvoWebView::setCommonHandler(nullptr);
    unsetenv("ZELVO_GLOBAL_HOST");
    unsetenv("ZELVO_RESOURCES");
  }

  std::string write(const std::filesystem::path& path, const std::string& html) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the text is flushed and the file closed before the address is
    // handed out.
    std::ofstream(path) << html;
    return platform::fileURLForPath(path);
  }
  void writeBundlePage(const std::string& name, const std::string& html) {
    write(platform::webBundleDirectory() / name, html);
  }

  bool waitFor(const std::function<bool()>& condition) {
    return loop().runUntil(condition, kBrowserWait);
  }
  // Counts all finishes since the delegate was made, so a test's second load has to wait for 2,
  // not for 1.
  bool waitForFinish(int count) {
    return waitFor([&] { return delegate->finished >= count; });
  }

  std::shared_ptr<ZelvoWebView> view;  // made once the global host is the server
  std::shared_ptr<ScreenDelegate> delegate = std::make_shared<ScreenDelegate>();
  std::vector<nlohmann::json> screen;
  std::vector<nlohmann::json> common;
};

TEST_F(ZelvoWebViewBrowserTest, LinksReachTheDelegateAsClicksAndANoKeepsThePage) {
  server.on("GET", "/away").contentType("text/html").body("<p>away</p>");
  writeBundlePage("links.html", R"(<!doctype html><body>
    <a id="pay" href="iospay:orderid=7&value=alipay">pay</a>
    <a id="away" href=")" + server.url("/away") + R"(">away</a>
    <script>window.marker = 'still here';</script></body>)");
  view->loadHtmlFromLocal("links.html", server.baseURL());
  ASSERT_TRUE(waitForFinish(1));
  auto page = view->url();

  // Set only now, because the page itself had to be let through first.
  delegate->allow = false;
  struct Case {
    std::string link;
    std::string url;
  };
  std::vector<Case> cases{{"pay", "iospay:orderid=7&value=alipay"}, {"away", server.url("/away")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // By the second case the list holds the first click's entry, so waiting for a list that is not
    // empty would end too early.
    auto before = delegate->asked.size();
    view->invokeJSfunction("document.getElementById('" + c.link + "').click()");
    ASSERT_TRUE(waitFor([&] { return delegate->asked.size() > before; }));
    EXPECT_EQ(delegate->asked.back().url, c.url);
    EXPECT_EQ(delegate->asked.back().type, WebNavigationType::LinkClicked);
    // A page that took this one's place, such as /away, would not define marker.
    EXPECT_EQ(view->invokeJSfunction("marker"), "still here");
    EXPECT_EQ(view->url(), page);
  }
  EXPECT_EQ(server.requestCount(), 0u);
  // A reload of links.html would set marker again and keep the address, so this count is what
  // rules it out.
  EXPECT_EQ(delegate->finished, 1);
}

TEST_F(ZelvoWebViewBrowserTest, MessagesOfPagesOutsideTheBundleReachNoHandler) {
  // Builds a page that tries both ways to send: the bridge object, and the raw post function with
  // the text wrapped in an envelope. Each is tested for first, so a page without them runs on
  // without a script error. The function name lands inside a quoted script string and must hold no
  // quote itself.
  auto sending = [](const std::string& function) {
    return R"(<script>
      var text = JSON.stringify({function: ')" + function + R"(', params: []});
      if (window.zelvoBridge) zelvoBridge.send(text);
      if (window.__zelvoBridgePost) __zelvoBridgePost(JSON.stringify({id: 1, data: text}));
    </script>)";
  };
  server.on("GET", "/page").contentType("text/html").body(sending("fromTheServer"));
  auto outside = write(home() / "outside" / "page.html", sending("fromOutside"));
  writeBundlePage("page.html", sending("fromTheBundle"));
  auto bundleAddress = platform::fileURLForPath(platform::webBundleDirectory() / "page.html");

  struct Case {
    std::string name;
    std::function<void()> load;
  };
  // The last case pairs the bundle page's true address with a text from elsewhere, so the address
  // alone must not be enough to reach the handlers.
  std::vector<Case> cases{
      {"a page of the global host", [&] { view->loadRequest({server.url("/page"), {}}); }},
      {"a file outside the bundle", [&] { view->loadRequest({outside, {}}); }},
      {"an HTML text at the bundle's address",
       [&] { view->loadHTMLString(sending("fromAText"), bundleAddress); }},
  };
  int loads = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.load();
    // The finish count runs on across the cases, so the third case waits for a total of 3.
    ASSERT_TRUE(waitForFinish(++loads));
  }
  // The bundle page's message comes after anything the others sent.
  view->loadHtmlFromLocal("page.html");
  ASSERT_TRUE(waitFor([&] {
    return !screen.empty() && screen.back().value("function", "") == "fromTheBundle";
  }));
  nlohmann::json expected{{"function", "fromTheBundle"}, {"params", nlohmann::json::array()}};
  // Compared as a whole list: a message from one of the earlier pages would stand in front and
  // make it longer.
  EXPECT_EQ(screen, std::vector<nlohmann::json>{expected});
  EXPECT_EQ(common, std::vector<nlohmann::json>{expected});
}

TEST_F(ZelvoWebViewBrowserTest, TheSevenHeadersGoOnTheDocumentRequestOnly) {
  // One page that causes three further kinds of request: an image, a scripted POST and, once
  // clicked, a link.
  server.on("GET", "/doc").contentType("text/html").body(R"(<!doctype html>
    <img src="/picture.png"><a id="next" href="/next">next</a>
    <script>fetch('/api', {method: 'POST', body: 'a=1'}).then(function () { window.posted = 1; });
    </script>)");
  server.on("GET", "/next").contentType("text/html").body("<p>next</p>");
  view->loadRequest({server.url("/doc"), {}});
  ASSERT_TRUE(waitForFinish(1));
  // The page's load does not wait for a fetch, so the finish alone would not show that /api was
  // asked for. The promise resolves whatever status the server gives.
  ASSERT_TRUE(waitFor([&] { return view->invokeJSfunction("window.posted") == "1"; }));
  view->invokeJSfunction("document.getElementById('next').click()");
  ASSERT_TRUE(waitForFinish(2));

  std::map<std::string, testkit::RecordedRequest> byPath;
  // emplace keeps the first request of a path and ignores repeats.
  for (auto& request : server.requests()) byPath.emplace(request.path, request);
  const auto& headers = RequestHeaders::allHeaders();
  ASSERT_EQ(headers.size(), 7u);
  for (const auto& [name, value] : headers) {
    // The browser writes a referrer as a full address.
    auto expected = name == "Referer" ? server.baseURL() + "/" : value;
    EXPECT_EQ(byPath["/doc"].header(name), expected) << name;
  }
  for (std::string path : {"/picture.png", "/api", "/next"}) {
    SCOPED_TRACE(path);
    // The other three of the seven, User-Agent, Referer and Content-Type, are names a browser
    // sends by itself, so their absence cannot be asked for.
    for (auto name : {"ver", "pkg", "channel", "stage"}) {
      EXPECT_FALSE(byPath[path].hasHeader(name)) << name;
    }
    EXPECT_NE(byPath[path].header("Content-Type"), headers.at("Content-Type"));
    // The agent belongs to the view and not to one request, so it goes along everywhere. This also
    // shows that the path was requested, since indexing the map with an unknown path makes a blank
    // record.
    EXPECT_EQ(byPath[path].header("User-Agent"), headers.at("User-Agent"));
  }
}

}  // namespace
}  // namespace zelvo
