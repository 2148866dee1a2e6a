/*
 * Checks a page host whose load outcomes, script answers, layout and pulls are set by the test.
 * Loads, history steps and reloads wait for the next turn of the loop, so tests ask, call
 * loop().runPending(), then read the host and the delegate's record. Messages, failures, stops,
 * layouts and pulls take effect within the call.
 */
#include "platform/web/scripted_page_host.h"

#include <gtest/gtest.h>

#include "platform/web/web_bundle.h"
#include "tests/platform/web/recording_delegate.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

class ScriptedPageHostTest : public testkit::AppTest {
 protected:
  ScriptedPageHostTest() {
    // Members are initialised before this body runs, so the host already exists when the variable
    // is set. The bundle address is worked out later, on each call of bundlePage().
    setenv("ZELVO_RESOURCES", (home() / "resources").c_str(), 1);
    host->setDelegate(delegate);
  }
  // The environment belongs to the whole process, so the variable must not stay behind for other
  // tests.
  ~ScriptedPageHostTest() override { unsetenv("ZELVO_RESOURCES"); }

  std::string bundlePage() const { return fileURLForPath(webBundleDirectory() / "page.html"); }

  std::shared_ptr<ScriptedPageHost> host = ScriptedPageHost::make();
  std::shared_ptr<testkit::RecordingDelegate> delegate =
      std::make_shared<testkit::RecordingDelegate>();
};

TEST_F(ScriptedPageHostTest, LoadsAreOfferedOnTheNextTurnAndFinish) {
  host->loadRequest({bundlePage(), {{"ver", "1.0"}}});
  // Nothing is offered inside loadRequest itself; the delegate hears of the load only once the
  // loop turns.
  EXPECT_TRUE(delegate->offered.empty());
  loop().runPending();

  ASSERT_EQ(host->loads().size(), 1u);
  EXPECT_EQ(host->loads()[0].request.headers, (HTTPHeaders{{"ver", "1.0"}}));
  ASSERT_EQ(delegate->offered.size(), 1u);
  EXPECT_EQ(delegate->offered[0].type, WebNavigationType::Other);
  // Given as "ver" and found as "VER": header names are matched without regard to case.
  EXPECT_EQ(delegate->offered[0].header("VER"), "1.0");
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(host->url(), bundlePage());
  EXPECT_EQ(host->estimatedProgress(), 1);
}

TEST_F(ScriptedPageHostTest, RefusedLoadLeavesThePageAndHeldLoadWaits) {
  delegate->decide = [](const WebNavigation&) { return false; };
  host->loadRequest({"http://127.0.0.1/a", {}});
  loop().runPending();
  // A refused load reports no start at all, and the url stays as it was.
  EXPECT_TRUE(delegate->events.empty());
  EXPECT_EQ(host->url(), "");

  delegate->decide = nullptr;
  // The load now starts but stays open until the test ends it, here with failLoad, which reports
  // without another turn of the loop.
  host->setCompletesLoads(false);
  host->loadRequest({"http://127.0.0.1/b", {}});
  loop().runPending();
  EXPECT_TRUE(host->isLoading());
  host->failLoad("net::ERR_CONNECTION_REFUSED");
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"}));
  ASSERT_EQ(delegate->failures.size(), 1u);
  EXPECT_EQ(delegate->failures[0].url, "http://127.0.0.1/b");
}

TEST_F(ScriptedPageHostTest, OnlyBundleDocumentsSendMessagesAndOnlyTheFirstReplyArrives) {
  delegate->onMessage = [](const nlohmann::json&, BridgeReply reply) {
    reply("first");
    reply("second");
  };
  // The base address is a bundle page's, yet the document is text handed in by the host, so it may
  // not send messages: the address alone is not enough.
  host->loadHTMLString("<p>hi</p>", bundlePage());
  loop().runPending();
  EXPECT_EQ(host->sendMessage("{}"), nullptr);

  host->loadRequest({"http://127.0.0.1/", {}});
  loop().runPending();
  EXPECT_EQ(host->sendMessage("{}"), nullptr);

  host->loadRequest({bundlePage(), {}});
  loop().runPending();
  auto message = host->sendMessage(R"({"function":"getTalk","params":[]})");
  ASSERT_NE(message, nullptr);
  // Only the third attempt reached the delegate; the two that gave nullptr were not passed on.
  EXPECT_EQ(delegate->messages.size(), 1u);
  // The handler answers each message twice, and the second reply is dropped.
  EXPECT_EQ(message->replies, (std::vector<nlohmann::json>{"first"}));
}

TEST_F(ScriptedPageHostTest, GoesAlongItsDocumentsReloadsAndStops) {
  EXPECT_FALSE(host->canGoBack());
  // With no document yet, going back and reloading do nothing and offer nothing.
  host->goBack();
  host->reload();
  loop().runPending();
  EXPECT_TRUE(delegate->offered.empty());

  for (auto page : {"http://127.0.0.1/a", "http://127.0.0.1/b", "http://127.0.0.1/c"}) {
    host->loadRequest({page, {}});
    // Turning the loop after each request makes every page a document of its own, giving the
    // history a, b, c.
    loop().runPending();
  }
  host->goBack();
  host->goBack();  // asked before the first step was taken: the same step
  loop().runPending();
  // From c, two requests in one turn lead to b; had they added up, the host would be at a.
  EXPECT_EQ(host->url(), "http://127.0.0.1/b");
  EXPECT_EQ(delegate->offered.back().type, WebNavigationType::BackForward);
  EXPECT_TRUE(host->canGoBack());
  EXPECT_TRUE(host->canGoForward());

  // A new document drops the ones ahead; a refused step stays.
  host->loadRequest({"http://127.0.0.1/d", {}});
  loop().runPending();
  // The history is now a, b, d: c was ahead of b and went when d loaded.
  EXPECT_FALSE(host->canGoForward());
  delegate->decide = [](const WebNavigation&) { return false; };
  host->goBack();
  loop().runPending();
  EXPECT_EQ(host->url(), "http://127.0.0.1/d");
  delegate->decide = nullptr;
  host->goBack();
  loop().runPending();
  // Allowed this time, the step leads from d to b, so the refused one did not move the position.
  EXPECT_EQ(host->url(), "http://127.0.0.1/b");
  host->goForward();
  loop().runPending();
  EXPECT_EQ(host->url(), "http://127.0.0.1/d");
  host->reload();
  loop().runPending();
  EXPECT_EQ(delegate->offered.back().type, WebNavigationType::Reload);
  EXPECT_EQ(host->url(), "http://127.0.0.1/d");
  // Reloading keeps the documents behind the current one.
  EXPECT_TRUE(host->canGoBack());

  // Holds the reload open so that there is something to stop.
  host->setCompletesLoads(false);
  host->reload();
  loop().runPending();
  // Drops the earlier starts and finishes, leaving only what stopping reports.
  delegate->events.clear();
  host->stopLoading();
  // The second stop finds nothing loading and adds no further failure.
  host->stopLoading();
  EXPECT_FALSE(host->isLoading());
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"fail"}));
  EXPECT_EQ(delegate->failures.back().description, "net::ERR_ABORTED");
}

TEST_F(ScriptedPageHostTest, ScriptsAreRecordedAndAnsweredFromTheTable) {
  host->setScriptResult("config.loadItem()", "ok");
  EXPECT_EQ(host->evaluateScriptAndWait("config.loadItem()"), "ok");
  std::string later = "unset";
  host->evaluateScript("actionListener.nextClick()",
                       [&](const std::string& result) { later = result; });
  loop().runPending();
  // A script missing from the table answers with empty text; "unset" would mean that the callback
  // never ran.
  EXPECT_EQ(later, "");
  // Both ways of evaluating are recorded, in the order asked, whether or not the table had an
  // answer.
  EXPECT_EQ(host->evaluatedScripts(),
            (std::vector<std::string>{"config.loadItem()", "actionListener.nextClick()"}));
}

TEST_F(ScriptedPageHostTest, PageNavigationToAnUnknownSchemeLoadsNothing) {
  // The navigation is offered and, with no decision function set, allowed, so the call returns
  // true. Nothing is loaded for the scheme and the url stays empty. It needs no turn of the loop.
  EXPECT_TRUE(host->navigate({"iospay:orderid=1", "GET", {}, WebNavigationType::LinkClicked}));
  EXPECT_EQ(host->url(), "");
  ASSERT_EQ(delegate->offered.size(), 1u);
  EXPECT_EQ(delegate->offered[0].type, WebNavigationType::LinkClicked);
}

TEST_F(ScriptedPageHostTest, ContentSizeObserversHearChangesOnlyAndMayLeaveWhileTold) {
  std::vector<std::string> heard;
  // Declared ahead of the first observer, which captures it by reference and reads the id only
  // when told, after the second has been added.
  std::uint64_t second = 0;
  host->addContentSizeObserver([&](CGSize size) {
    heard.push_back("first " + std::to_string(static_cast<int>(size.height)));
    host->removeContentSizeObserver(second);  // a removed observer is not told
  });
  second = host->addContentSizeObserver([&](CGSize) { heard.push_back("second"); });
  auto third = host->addContentSizeObserver([&](CGSize size) {
    heard.push_back("third " + std::to_string(static_cast<int>(size.height)));
  });
  host->layOutContent({320, 900});
  // The same size again is no change, so nobody is told.
  host->layOutContent({320, 900});
  host->removeContentSizeObserver(third);
  host->layOutContent({320, 480});
  // At 900 the first observer removes the second before its turn, and the third is still told. By
  // 480 the third has gone too, leaving only the first.
  EXPECT_EQ(heard, (std::vector<std::string>{"first 900", "third 900", "first 480"}));
  EXPECT_EQ(host->contentSize(), (CGSize{320, 480}));
}

// Of the five pulls past the bottom, 60 is dropped with bouncing off, 70 with scrolling off and 0
// for having no distance, leaving 50 and 80. The top follows the same bounce setting: 30 arrives
// and 40 does not.
TEST_F(ScriptedPageHostTest, PullsArriveOnlyWhileThePageScrollsAndBounces) {
  host->pullPastBottom(50);
  host->setBounces(false);
  host->pullPastBottom(60);
  host->setBounces(true);
  host->setScrollEnabled(false);
  host->pullPastBottom(70);
  host->setScrollEnabled(true);
  host->pullPastBottom(0);
  host->pullPastBottom(80);
  EXPECT_EQ(delegate->pulls, (std::vector<double>{50, 80}));
  host->pullPastTop(30);
  host->setBounces(false);
  host->pullPastTop(40);
  EXPECT_EQ(delegate->topPulls, (std::vector<double>{30}));
}

}  // namespace
}  // namespace zelvo::platform
