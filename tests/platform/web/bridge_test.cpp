/*
 * Drives pages in the real browser to check the message bridge: which documents get it, how a
 * page's message reaches the delegate, and how a reply finds its callback. Pages are written to
 * disk or served by the fake server, loaded by the host and then questioned with evaluate, while
 * the delegate records what arrives. Messages and replies travel asynchronously, so the tests
 * serve the loop until a count is reached before they compare. Where something must not arrive, a
 * later message or a finished load marks the point by which it would have shown.
 */
#include <gtest/gtest.h>

#include "tests/platform/web/browser_test.h"
#include "tests/support/utf8_cases.h"

namespace zelvo::testkit {
namespace {

// A page that sends one message on load and keeps every reply it gets.
const char* kSendingPage = R"(<!doctype html><html><body><script>
window.replies = [];
window.hasBridge = typeof zelvoBridge;
if (window.zelvoBridge) {
  zelvoBridge.send(JSON.stringify({function: 'getPageConfig', params: []}),
                   function (value) { replies.push(value); });
}
</script></body></html>)";

using BridgeTest = BrowserTest;
using BridgeServerTest = BrowserServerTest;

TEST_F(BridgeTest, BundlePageMessageArrivesAndItsCallbackGetsOneReply) {
  ASSERT_TRUE(load(writeBundlePage("page.html", kSendingPage)));
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() == 1; }));
  EXPECT_EQ(delegate->messages[0].data, R"({"function":"getPageConfig","params":[]})");

  delegate->messages[0].reply(nlohmann::json("配置 \"1\""));
  // A message takes one reply only; this second one must be dropped without disturbing the page.
  delegate->messages[0].reply(nlohmann::json("again"));
  ASSERT_TRUE(waitFor([&] { return evaluate("replies.length") == "1"; }));
  EXPECT_EQ(evaluate("replies[0]"), "配置 \"1\"");
  // A later message's round trip shows the second reply never came.
  evaluate("zelvoBridge.send('ping', function (v) { replies.push(v); })");
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() == 2; }));
  delegate->messages[1].reply(nullptr);
  ASSERT_TRUE(waitFor([&] { return evaluate("replies.length") == "2"; }));
  // A null reply still calls the callback and arrives as null, and the -1 says that 'again' is
  // nowhere in the list.
  EXPECT_EQ(evaluate("String(replies[1]) + ',' + replies.indexOf('again')"), "null,-1");
}

TEST_F(BridgeTest, ReplyTextsThatAreNotUTF8ArriveWithReplacements) {
  ASSERT_TRUE(load(writeBundlePage("page.html", kSendingPage)));
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() == 1; }));
  const auto& cases = testkit::utf8Cases();
  auto texts = nlohmann::json::array();
  for (const auto& c : cases) texts.push_back(c.text);
  // All the texts go in one array because a message can be answered only once. By default
  // nlohmann::json throws when it writes out a string that is not UTF-8, so the reply has to deal
  // with such bytes itself.
  ASSERT_NO_THROW(delegate->messages[0].reply(texts));
  ASSERT_TRUE(waitFor([&] { return evaluate("replies.length") == "1"; }));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(evaluate("replies[0][" + std::to_string(i) + "]"), cases[i].written) << cases[i].name;
  }
}

TEST_F(BridgeTest, TwoPagesKeepTheirMessagesAndRepliesApart) {
  auto other = platform::ChromiumPageHost::make();
  auto otherDelegate = std::make_shared<RecordingDelegate>();
  other->setDelegate(otherDelegate);
  // 320 against the fixture's 375, so innerWidth tells which of the two pages answered.
  other->setViewport({320, 480}, 2);
  auto page = writeBundlePage(
      "page.html",
      std::string(R"(<meta name="viewport" content="width=device-width">)") + kSendingPage);
  // Both loads start before either is waited for, so the two pages' messages are under way
  // together.
  host->loadRequest({page, {}});
  other->loadRequest({page, {}});
  ASSERT_TRUE(waitFor(
      [&] { return delegate->messages.size() == 1 && otherDelegate->messages.size() == 1; }));

  otherDelegate->messages[0].reply("for the other");
  ASSERT_TRUE(waitFor([&] { return other->evaluateScriptAndWait("replies.length") == "1"; }));
  EXPECT_EQ(other->evaluateScriptAndWait("replies[0] + innerWidth"), "for the other320");
  // This page's message was never answered, so a reply here could only have strayed from the other
  // page.
  EXPECT_EQ(evaluate("replies.length + ',' + innerWidth"), "0,375");
}

TEST_F(BridgeServerTest, DocumentsFromElsewhereGetNoBridge) {
  server.on("GET", "/page").contentType("text/html").body(kSendingPage);
  // The file's text differs from the text shown later at its address, which makes the address the
  // only thing the two share.
  auto bundleAddress = writeBundlePage("shown.html", "<p>the file itself</p>");

  struct Case {
    std::string name;
    std::function<void()> load;
    std::string hasBridge;
  };
  std::vector<Case> cases{
      {"a file outside the bundle",
       [&] {
         host->loadRequest({writeOutsidePage("page.html", kSendingPage), {}});
       },
       "undefined"},
      {"a page on a server",
       [&] {
         host->loadRequest({server.url("/page"), {}});
       },
       "undefined"},
      // The text sits at a bundle address, so its script finds the bridge; the host still
      // drops what it sends.
      {"an HTML text at a bundle address",
       [&] { host->loadHTMLString(kSendingPage, bundleAddress); }, "object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The count runs on through all the cases, so each one waits for it to pass its own starting
    // value.
    auto finished = delegate->count("finish");
    c.load();
    ASSERT_TRUE(waitFor([&] { return delegate->count("finish") > finished; }));
    EXPECT_EQ(evaluate("hasBridge"), c.hasBridge);
    // The bridge's underlying post function must stay out of reach of page script, even where the
    // bridge itself is present.
    EXPECT_EQ(evaluate("typeof __zelvoBridgePost"), "undefined");
  }
  EXPECT_TRUE(delegate->messages.empty());
  EXPECT_EQ(host->url(), bundleAddress);
}

TEST_F(BridgeTest, FramesOfABundlePageGetNoBridge) {
  // Both frames carry the sending page, one from outside the bundle and one from inside it, so
  // either would send a message if it had the bridge.
  writeOutsidePage("frame.html", kSendingPage);
  writeBundlePage("frame.html", kSendingPage);
  ASSERT_TRUE(load(writeBundlePage("top.html", R"(<!doctype html><body>
    <iframe src="../../outside/frame.html"></iframe><iframe src="frame.html"></iframe>
    <script>zelvoBridge.send('from the top');</script></body>)")));
  ASSERT_TRUE(waitFor([&] { return !delegate->messages.empty(); }));
  EXPECT_EQ(evaluate("zelvoBridge.send('again'); 'sent'"), "sent");
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() >= 2; }));
  // The wait accepts two or more and this line insists on two, so a message from a frame would be
  // noticed.
  ASSERT_EQ(delegate->messages.size(), 2u);
  EXPECT_EQ(delegate->messages[0].data, "from the top");
  EXPECT_EQ(delegate->messages[1].data, "again");
}

TEST_F(BridgeTest, ABundlePageLeftForAnotherLosesItsBridge) {
  ASSERT_TRUE(load(writeBundlePage("page.html", kSendingPage)));
  ASSERT_TRUE(waitFor([&] { return delegate->messages.size() == 1; }));
  // Copied out so that it can still be called after the page that asked has been left.
  auto reply = delegate->messages[0].reply;
  ASSERT_TRUE(load(writeOutsidePage("page.html", kSendingPage)));
  reply("late");  // reaches no document
  // The values belong to the new document: its script found no bridge, and its replies list is
  // still empty.
  EXPECT_EQ(evaluate("hasBridge + replies.length"), "undefined0");
  EXPECT_EQ(delegate->messages.size(), 1u);
}

}  // namespace
}  // namespace zelvo::testkit
