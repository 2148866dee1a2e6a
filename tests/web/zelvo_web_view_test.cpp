/*
 * Checks ZelvoWebView, and the pool that hands out web views, without a browser. A factory gives
 * each view a ScriptedPageHost, which records loads and lets the test play the page by sending
 * messages, navigations and script results. A message goes to the screen's handler first and,
 * unless that answers true, on to the common handler; the replies collect on the message. The
 * factory, the common handler and the resources variable belong to the whole process, so the
 * fixture undoes them at its end.
 */
#include "src/web/zelvo_web_view.h"

#include <gtest/gtest.h>

#include "platform/foundation/file_locations.h"
#include "platform/web/scripted_page_host.h"
#include "platform/web/web_bundle.h"
#include "src/core/net/request_headers.h"
#include "src/web/zv_web_view_manager.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using platform::ScriptedPageHost;
using platform::WebNavigation;
using platform::WebNavigationType;

class ZelvoWebViewTest : public testkit::AppTest {
 protected:
  ZelvoWebViewTest() {
    // Comes before the bundle directory is asked for, so that the folder made below lies in this
    // test's own home.
    setenv("ZELVO_RESOURCES", (home() / "resources").c_str(), 1);
    std::filesystem::create_directories(platform::webBundleDirectory());
    platform::writeFileAtomically(platform::webBundleDirectory() / "test_night.html", "<p>");
    // Keeps the hosts in the order they were made. The list shares ownership, so a host can still
    // be read when its view is gone.
    platform::setPageHostFactory([this] {
      hosts.push_back(ScriptedPageHost::make());
      return hosts.back();
    });
    // Answers getTalk and leaves other functions without a reply, so that tests can tell an
    // answered command from one that was merely received.
    ZelvoWebView::setCommonHandler([this](const nlohmann::json& message, const BridgeReply& reply) {
      common.push_back(message);
      if (message.value("function", "") == "getTalk") reply("talk");
      return false;
    });
  }
  ~ZelvoWebViewTest() override {
    // The factory and the handler both capture this fixture, so they have to go before its members
    // do.
    platform::setPageHostFactory(nullptr);
    ZelvoWebView::setCommonHandler(nullptr);
    unsetenv("ZELVO_RESOURCES");
  }

  // A web view showing a page of the bundle, with the handler given.
  std::shared_ptr<ZelvoWebView> showing(std::shared_ptr<BaseJavascriptHandler> handler) {
    auto view = std::make_shared<ZelvoWebView>(platform::CGRect{{0, 0}, {320, 400}});
    view->initJSBridgewithHandler(std::move(handler));
    view->loadHtmlFromLocal("test_night.html");
    loop().runPending();
    return view;
  }
  // The host of the view made last. At least one view must have been made before this is called.
  ScriptedPageHost& host() { return *hosts.back(); }
  // The message is dumped to text first, because the bridge takes a string holding a JSON object
  // and drops a bare object.
  std::shared_ptr<const ScriptedPageHost::Message> send(const nlohmann::json& message) {
    return host().sendMessage(message.dump());
  }

  std::vector<std::shared_ptr<ScriptedPageHost>> hosts;
  std::vector<nlohmann::json> common;
};

TEST_F(ZelvoWebViewTest, ScreenHandlerAnsweringYesKeepsTheMessageFromTheCommonCommands) {
  std::vector<std::string> seen;
  auto handler = std::make_shared<ZelvoJavascriptHandler>(
      [&](const nlohmann::json& message, const BridgeReply& reply) {
        seen.push_back(message["function"]);
        // isNightMode is answered and kept here. getTalk is seen here too, but false sends it on,
        // and its reply comes from the common handler.
        if (message["function"] != "isNightMode") return false;
        reply("1");
        return true;
      });
  auto view = showing(handler);

  auto night = send({{"function", "isNightMode"}, {"params", nlohmann::json::array()}});
  auto talk = send({{"function", "getTalk"}, {"params", nlohmann::json::array()}});
  ASSERT_NE(night, nullptr);
  ASSERT_NE(talk, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"isNightMode", "getTalk"}));
  ASSERT_EQ(common.size(), 1u);
  EXPECT_EQ(common[0]["function"], "getTalk");
  EXPECT_EQ(night->replies, (std::vector<nlohmann::json>{"1"}));
  EXPECT_EQ(talk->replies, (std::vector<nlohmann::json>{"talk"}));
}

TEST_F(ZelvoWebViewTest, NullHandlerOrEmptyCallbackSendsEverythingToTheCommonCommands) {
  for (auto handler : std::vector<std::shared_ptr<BaseJavascriptHandler>>{
           nullptr, std::make_shared<ZelvoJavascriptHandler>()}) {
    // The list belongs to the fixture, so the first round's two messages would otherwise be
    // counted in the second.
    common.clear();
    auto view = showing(handler);
    auto event = send({{"function", "onEvent"}, {"params", {"a", "b", "c"}}});
    send({{"function", "isNightMode"}});
    ASSERT_EQ(common.size(), 2u);
    EXPECT_EQ(common[0]["params"], (nlohmann::json{"a", "b", "c"}));
    // The common handler gives onEvent no reply, so an empty list shows that the bridge adds none
    // of its own.
    EXPECT_TRUE(event->replies.empty());
  }
}

TEST_F(ZelvoWebViewTest, DataThatIsNoJsonObjectTextIsDropped) {
  bool handled = false;
  auto view = showing(std::make_shared<ZelvoJavascriptHandler>(
      [&](const nlohmann::json&, const BridgeReply&) { return handled = true; }));
  // Three strings that hold an array, broken text and a JSON string, then an object that was not
  // turned into text, and a number. The object names getTalk, which the common handler would
  // answer if it got through.
  for (const nlohmann::json& data :
       {nlohmann::json("[1,2]"), nlohmann::json("not json"), nlohmann::json("\"text\""),
        nlohmann::json{{"function", "getTalk"}}, nlohmann::json(3)}) {
    auto message = host().sendMessage(data);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->replies.empty()) << data;
  }
  EXPECT_FALSE(handled);
  EXPECT_TRUE(common.empty());
}

TEST_F(ZelvoWebViewTest, AMessageGetsOneReplyAtMost) {
  auto view = showing(std::make_shared<ZelvoJavascriptHandler>(
      [&](const nlohmann::json&, const BridgeReply& reply) {
        // Three replies are tried in all: two here and, because false passes the message on,
        // "talk" from the common handler. The first one wins.
        reply("first");
        reply("second");
        return false;
      }));
  auto message = send({{"function", "getTalk"}});
  EXPECT_EQ(message->replies, (std::vector<nlohmann::json>{"first"}));
}

TEST_F(ZelvoWebViewTest, LocalLoadCarriesTheSevenHeadersAndTheViewSizeAndAgent) {
  auto view = std::make_shared<ZelvoWebView>(platform::CGRect{{0, 0}, {320, 400}});
  view->initJSBridgewithHandler(nullptr);
  // The address given second leaves no trace in the request, whose URL is that of the bundle file.
  view->loadHtmlFromLocal("test_night.html", "http://127.0.0.1:9/ignored");
  loop().runPending();

  ASSERT_EQ(host().loads().size(), 1u);
  const auto& request = host().loads()[0].request;
  EXPECT_EQ(request.url,
            platform::fileURLForPath(platform::webBundleDirectory() / "test_night.html"));
  platform::HTTPHeaders expected(RequestHeaders::allHeaders().begin(),
                                 RequestHeaders::allHeaders().end());
  // Counted on the list as it was sent, before the conversion below, so a header sent twice would
  // show here.
  EXPECT_EQ(request.headers.size(), 7u);
  EXPECT_EQ(platform::HTTPHeaders(request.headers), expected);
  EXPECT_EQ(host().userAgent(), RequestHeaders::allHeaders().at("User-Agent"));
  EXPECT_EQ(host().viewportSize().width, 320);
  EXPECT_EQ(host().viewportSize().height, 400);

  // The host is already at work, so the new frame has to be passed on to it.
  view->setFrame({{0, 0}, {200, 100}});
  EXPECT_EQ(host().viewportSize().width, 200);
}

TEST_F(ZelvoWebViewTest, RequestHeadersReplaceSameNamedOnes) {
  auto view = std::make_shared<ZelvoWebView>();
  // Names match without regard to case, so VER gives way to the app's own ver. X-Other stays and
  // the seven are added behind it, which makes 8 and not 9.
  view->loadRequest({"http://127.0.0.1:9/page", {{"VER", "0"}, {"X-Other", "kept"}}});
  const auto& headers = host().loads()[0].request.headers;
  EXPECT_EQ(headers.size(), 8u);
  EXPECT_EQ(headers[0], (std::pair<std::string, std::string>{"X-Other", "kept"}));
  EXPECT_EQ((WebNavigation{"", "GET", headers}.header("ver")), RequestHeaders::allHeaders().at("ver"));
}

TEST_F(ZelvoWebViewTest, NamesTheBundleDoesNotHoldLoadNothing) {
  // Both files below exist, so their names are refused for where the files lie and not because
  // nothing is there.
  std::filesystem::create_directories(platform::webBundleDirectory() / "sub");
  platform::writeFileAtomically(platform::webBundleDirectory() / "sub" / "a.html", "<p>");
  platform::writeFileAtomically(platform::webBundleDirectory().parent_path() / "out.html", "<p>");
  auto view = std::make_shared<ZelvoWebView>();
  // In turn: a missing file, one in a subfolder, one beside the bundle, the parent folder, a
  // subfolder and no name at all. Just plain names of files directly in the bundle are taken.
  for (const char* name : {"missing.html", "sub/a.html", "../out.html", "..", "sub", ""}) {
    view->loadHtmlFromLocal(name);
  }
  loop().runPending();
  EXPECT_TRUE(host().loads().empty());
}

TEST_F(ZelvoWebViewTest, NavigationEventsReachTheScreensDelegate) {
  struct Delegate : platform::UIWebViewDelegate {
    std::vector<std::string> events;
    bool webViewShouldStartLoadWithRequest(platform::UIWebView&, const WebNavigation& request,
                                           WebNavigationType type) override {
      // The type is written as its number, so the expected list shows LinkClicked as 0 and Other
      // as 5.
      events.push_back("should " + request.url + " " + std::to_string(static_cast<int>(type)));
      // Searching from position 0 backwards tests only the start of the address, so iospay:
      // further along would not be refused.
      return request.url.rfind("iospay:", 0) != 0;
    }
    void webViewDidFinishLoad(platform::UIWebView&) override { events.push_back("finish"); }
  };
  auto view = showing(nullptr);
  // With no delegate set, a navigation is let through. It leaves no event in the list below, since
  // the delegate comes later.
  EXPECT_TRUE(host().navigate({"http://127.0.0.1:9/a", "GET", {}, WebNavigationType::LinkClicked}));

  auto delegate = std::make_shared<Delegate>();
  view->setZelvoWebViewDelegate(delegate);
  EXPECT_FALSE(host().navigate({"iospay:order=1", "GET", {}, WebNavigationType::LinkClicked}));
  EXPECT_TRUE(host().navigate({"http://127.0.0.1:9/b", "GET", {}, WebNavigationType::Other}));
  // The refused payment link has no finish after it; the allowed page has one.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"should iospay:order=1 0",
                                                        "should http://127.0.0.1:9/b 5", "finish"}));
}

TEST_F(ZelvoWebViewTest, InvokeReturnsThePagesTextAndEmptyOnError) {
  auto view = showing(nullptr);
  host().setScriptResult("config.loadItem()", "3");
  EXPECT_EQ(view->invokeJSfunction("config.loadItem()"), "3");
  // No result was set for this script, so it stands for one that fails.
  EXPECT_EQ(view->invokeJSfunction("nothing()"), "");
}

TEST_F(ZelvoWebViewTest, PoolHandsBackTheViewItMadeThenAFreshOne) {
  // The first call makes a view and leaves it waiting, the second takes that one out, and the
  // third finds nothing waiting and makes another.
  auto first = ZVWebViewManager::sharedZVWebView();
  auto second = ZVWebViewManager::sharedZVWebView();
  auto third = ZVWebViewManager::sharedZVWebView();
  EXPECT_EQ(first, second);
  EXPECT_NE(third, first);

  // The plain views have a pool of their own with the same turn of two, and using it does not
  // disturb the third view still waiting in the other.
  auto plain = ZVWebViewManager::sharedWebView();
  EXPECT_EQ(ZVWebViewManager::sharedWebView(), plain);
  // host() belongs to the view made last, which is the plain one, so that kind carries the app's
  // agent as well.
  EXPECT_EQ(host().userAgent(), RequestHeaders::allHeaders().at("User-Agent"));
  EXPECT_NE(ZVWebViewManager::sharedWebView(), plain);
  // The third view waits in the pool for the next request.
  EXPECT_EQ(ZVWebViewManager::sharedZVWebView(), third);
}

}  // namespace
}  // namespace zelvo
