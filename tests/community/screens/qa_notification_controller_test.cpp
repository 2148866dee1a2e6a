/*
 * Runs the Q&A notification list over stored messages and checks what it shows, what it opens, and
 * what it tells its hosting page and the server. Most tests store messages first, call open(),
 * which loads the list and sends the host a report, and then clear the host's reports so that
 * later ones can be compared whole. Rows are listed by rising timestamp, so the order of the
 * stored times decides which row a test touches. Message state lives in MessageProxy and is
 * checked there as well as in the list.
 */
#include "src/community/screens/qa_notification_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "src/frame/base/themable_screen.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "tests/community/screens/qa_notification_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using Ids = std::vector<std::string>;
using Reports = std::vector<json>;
using testing::kQAMessageConfirm;
using testing::kQAMessageGet;
using testing::kWendaGroup;
using testing::longPress;
using testing::tap;

class QANotificationControllerTest : public testing::QANotificationTest {};

TEST_F(QANotificationControllerTest, ReadsReportUnreadUntilTheLastAndAReadMessageReportsNothing) {
  store("a", 1, answered("p1"));
  store("b", 2, answered("p2"));
  store("c", 3, answered("p3"));
  store("d", 4, answered("p4"), true);
  open();
  // The list count takes in the read message too, so it is 4 while three are unread.
  ASSERT_EQ(host->reports, (Reports{{{"unread", true}, {"qa_notification_list_count", 4}}}));
  EXPECT_EQ(host->fromClasses, Ids{"QANotificationController"});
  EXPECT_EQ(list->unreadCount(), 3);

  host->reports.clear();
  for (std::int64_t row : {0, 1, 2, 3}) {
    tapRow(row);
    back();
  }
  // Four taps give three reports, as the fourth row was read already. The flag tells whether
  // unread messages remain after the tap: two left, one left, none.
  EXPECT_EQ(host->reports, (Reports{{{"unread", true}, {"state_change", true}},
                                    {{"unread", true}, {"state_change", true}},
                                    {{"unread", false}, {"state_change", true}}}));
  EXPECT_EQ(confirmedIds(), (Ids{"a", "b", "c"}));
  EXPECT_EQ(MessageProxy::getUnreadCount(), 0);
}

TEST_F(QANotificationControllerTest, AnEmptyStoreReportsNoRowsAfterItsPull) {
  open();
  // With nothing stored, loading asks the server once, and the fixture's reply holds no messages.
  EXPECT_EQ(requestsTo(kQAMessageGet).size(), 1u);
  EXPECT_EQ(paramsOf(requestsTo(kQAMessageGet)[0])["types"], "wenda");
  EXPECT_EQ(host->reports, (Reports{{{"unread", false}, {"qa_notification_list_count", 0}}}));
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(QANotificationControllerTest, RowsShowTheNameTheTimeAndThePhraseOfTheirKind) {
  // A kind without a phrase, such as "report", shows the bare content.
  const std::pair<const char*, const char*> kinds[] = {
      {"comment", "「评论了你」 "}, {"solution", "「回答了你」 "}, {"favour", "「称赞了你」 "}, {"report", ""}};
  // Rising times keep the rows in the order of `kinds`, so row 0 is the comment and row 3 the
  // report.
  std::int64_t time = 1;
  for (const auto& [kind, phrase] : kinds) {
    store(kind, time++, {{"kind", kind}, {"username", "小明"}, {"content", "讲得真清楚"}, {"timestamp", 0}});
  }
  // The content is a number here. `time` has reached 5 after the loop, which makes this the last
  // row, row 4.
  store("no-text", time, {{"kind", "favour"}, {"username", "小红"}, {"content", 12}});
  open();
  for (std::int64_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(kinds[row].first);
    auto cell = cellAt(row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->userNameLabel()->text(), "小明");
    EXPECT_FALSE(cell->timestampLabel()->text().value_or("").empty());
    EXPECT_EQ(cell->listContentView()->cachedContent(), std::string(kinds[row].second) + "讲得真清楚");
    // A row is as high as its laid out content plus 60 points for the rest of the cell.
    EXPECT_EQ(list->tableViewHeightForRowAtIndexPath(*list->tableView(), {0, row}),
              cell->listContentView()->intrinsicContentSize().height + 60);
  }
  EXPECT_EQ(cellAt(4)->listContentView()->cachedContent(), "「称赞了你」 ") << "a content that is no text";
  EXPECT_EQ(cellAt(0)->separatorInset(), (platform::UIEdgeInsets{0, 12, 0, 12}));
}

TEST_F(QANotificationControllerTest, ARowOpensItsProblemOrLooksItUpByItsAnswer) {
  const json problem = {{"problem_id", "p9"}, {"title", "交集里为什么没有3？"}};
  struct Case {
    const char* name;
    json content;
    json reply;  // of "/wenda/group"
    int replyStatus;
    const char* openedClass;  // "" for nothing
    json openedParams;
    const char* overlay;  // "" for none
  };
  // A problem id in the message opens the answer screen directly. An empty or absent one leads to
  // a look-up by solution id, whose reply may hold the problem itself or a solution naming it.
  // Both the HTTP status and the status in the body must be 200 for the look-up to succeed; a
  // success that holds neither still says so but opens nothing.
  const Case cases[] = {
      {"problem", {{"problem_id", "p1"}, {"question_id", "q1"}, {"solution_id", "s1"}}, json(), 200,
       "ProblemAnswerController", {{"problem_id", "p1"}, {"question_id", "q1"}}, ""},
      {"problem alone", {{"problem_id", "p1"}}, json(), 200, "ProblemAnswerController", {{"problem_id", "p1"}}, ""},
      {"group problem", {{"problem_id", ""}, {"solution_id", "s1"}}, {{"status", 200}, {"problem", problem}}, 200,
       "ProblemDetailController", problem, "获取成功"},
      {"group solution", {{"solution_id", "s1"}}, {{"status", 200}, {"solution", {{"problem_id", "p2"}}}}, 200,
       "ProblemAnswerController", {{"problem_id", "p2"}}, "获取成功"},
      {"group neither", {{"solution_id", "s1"}}, {{"status", 200}}, 200, "", json(), "获取成功"},
      {"group 500", {{"solution_id", "s1"}}, {{"status", 500}, {"problem", problem}}, 200, "", json(), "获取失败"},
      {"http 500", {{"solution_id", "s1"}}, {{"status", 200}, {"problem", problem}}, 500, "", json(), "获取失败"},
      {"neither id", {{"kind", "favour"}, {"problem_id", ""}}, json(), 200, "", json(), ""},
  };
  std::int64_t time = 1;
  // Increasing times make row n show cases[n], which the loop below relies on.
  for (const Case& c : cases) store(c.name, time++, c.content, true);
  open();
  ASSERT_EQ(list->messages().size(), std::size(cases));

  for (std::size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(c.name);
    // Requests are cleared for each case, so the single look-up counted below belongs to this row.
    server.clearRequests();
    server.on("GET", kWendaGroup).status(c.replyStatus).json(c.reply);
    tap(*cellAt(static_cast<std::int64_t>(row)));
    // Settles the host alone, without moving the clock, since the overlay would be gone by the
    // time it is checked.
    FakeHost::settle();
    // The overlay's ending shows until the clock moves on.
    if (c.overlay[0]) {
      EXPECT_EQ(progressOverlay().title, c.overlay);
      ASSERT_EQ(requestsTo(kWendaGroup).size(), 1u);
      EXPECT_EQ(paramsOf(requestsTo(kWendaGroup)[0]),
                (std::map<std::string, std::string>{{"solution_id", "s1"}, {"limit", "1"}}));
    } else {
      EXPECT_FALSE(progressOverlay().shown);
      EXPECT_TRUE(requestsTo(kWendaGroup).empty());
    }
    // Now the clock may move on, letting the overlay end and the push finish.
    testing::AppScreenTest::settle();
    // The cast also accepts ProblemAnswerController, so the class name is compared separately to
    // tell the two screens apart.
    auto screen = std::dynamic_pointer_cast<ProblemDetailController>(pushed());
    if (c.openedClass[0]) {
      ASSERT_TRUE(screen);
      EXPECT_EQ(classNameOf(*screen), c.openedClass);
      EXPECT_EQ(screen->params(), c.openedParams);
    } else {
      EXPECT_FALSE(pushed());
    }
    back();
  }
}

TEST_F(QANotificationControllerTest, ALookUpThatReachesNoServerEndsWithAFailureAndOpensNothing) {
  store("a", 1, {{"solution_id", "s1"}}, true);
  open();
  // The variable belongs to the whole process, so the fake server's address is put back right
  // after the tap, before any check can end the test.
  setenv("ZELVO_GLOBAL_HOST", testing::FakeServer::refusedURL().c_str(), 1);
  tapRow(0);
  setenv("ZELVO_GLOBAL_HOST", server.baseURL().c_str(), 1);
  EXPECT_EQ(progressOverlay().title, "获取失败");
  EXPECT_EQ(progressOverlay().imageName, "failure");
  settle();
  EXPECT_FALSE(pushed());
}

TEST_F(QANotificationControllerTest, APressOutsideTheRowsOrACancelDeletesNothing) {
  store("a", 1, answered("p1"));
  open();
  // Held 0.2 seconds longer than a long press needs, so the missing alert is due to the place of
  // the press and not to its length.
  longPress(*list->tableView(), QANotificationController::kLongPressDuration + 0.2, platform::CGPoint{100, 500});
  settle();
  EXPECT_FALSE(shownAlert()) << "below the only row";
  pressRow(0);
  answerAlert(0);
  EXPECT_EQ(listedIds(), Ids{"a"});
  EXPECT_EQ(MessageProxy::getUnreadCount(), 1);
}

TEST_F(QANotificationControllerTest, DeletingTheLastRowReportsNoRowsAndTheMessageStaysHiddenUntold) {
  store("a", 1, answered("p1"));
  open();
  host->reports.clear();
  pressRow(0);
  answerAlert(1);
  EXPECT_TRUE(listedIds().empty());
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
  // The deleted message was unread, so its removal first reports that no unread ones remain, and
  // then the emptied list reports its count.
  EXPECT_EQ(host->reports, (Reports{{{"unread", false}, {"state_change", true}}, {{"qa_notification_list_count", 0}}}));
  EXPECT_TRUE(requestsTo(kQAMessageConfirm).empty());
  EXPECT_EQ(MessageProxy::getCountByType(MessageEntity::kWenda), 1) << "the row stays, marked deleted";

  // The server sends it again on the pull that an empty list makes: it stays away.
  server.on("GET", kQAMessageGet)
      .json({{"status", 200},
             {"messages", json::array({{{"id", "a"}, {"type", "wenda"}, {"timestamp", 1}, {"content", answered("p1")}}})}});
  host->reports.clear();
  refresh();
  // This is the first pull of the whole test: the earlier load found a stored message and did not
  // ask the server.
  EXPECT_EQ(requestsTo(kQAMessageGet).size(), 1u);
  EXPECT_TRUE(listedIds().empty());
  EXPECT_EQ(host->reports, (Reports{{{"qa_notification_list_count", 0}}}));
  EXPECT_FALSE(list->refreshControl()->isRefreshing());
  EXPECT_TRUE(requestsTo(kQAMessageConfirm).empty());
}

// The dialog has to remember the message and not its row. "pressed" is at row 0 when the dialog
// opens and at row 1 after the refresh, so deleting row 0 would take "older".
TEST_F(QANotificationControllerTest, TheDialogDeletesThePressedMessageAfterARefreshMovedTheRows) {
  store("pressed", 20, answered("p1"), true);
  store("other", 30, answered("p2"), true);
  open();
  pressRow(0);
  store("older", 10, answered("p3"), true);
  refresh();
  ASSERT_EQ(listedIds(), (Ids{"older", "pressed", "other"}));
  answerAlert(1);
  EXPECT_EQ(listedIds(), (Ids{"older", "other"}));
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
  MessageProxy::Messages left;
  // The callback has run by the time the call returns, as `left` is checked straight away. A
  // missing list would leave it empty.
  MessageProxy::getMessageForType(MessageEntity::kWenda, [&](const auto& messages) { left = messages.value_or(left); });
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].messageId(), "older");
  EXPECT_EQ(left[1].messageId(), "other");
}

TEST_F(QANotificationControllerTest, TheDialogDeletesNothingOnceThePressedMessageIsNoLongerListed) {
  store("pressed", 20, answered("p1"));
  store("other", 30, answered("p2"));
  open();
  pressRow(0);
  // Deleted meanwhile by another page; the refresh lists what is left.
  MessageProxy::markDelete("pressed");
  refresh();
  ASSERT_EQ(listedIds(), Ids{"other"});
  host->reports.clear();
  answerAlert(1);
  EXPECT_EQ(listedIds(), Ids{"other"});
  // Confirming for a message that is gone must stay silent, as a report would tell the host of a
  // change that did not happen.
  EXPECT_TRUE(host->reports.empty());
  EXPECT_EQ(list->unreadCount(), 1);
}

TEST_F(QANotificationControllerTest, ARefreshReportsAChangeAndAnEmptyOneKeepsTheRows) {
  store("a", 1, answered("p1"));
  open();
  host->reports.clear();
  // A real drag of 200 points downwards, where the other tests call the refresh action directly.
  testing::pan(*list->tableView(), {100, 100}, {100, 300});
  EXPECT_TRUE(list->refreshControl()->isRefreshing());
  loop().advance(QANotificationController::kRefreshDelay);
  settleAll();
  // Unlike the first load, a refresh that finds rows adds state_change to its report.
  EXPECT_EQ(host->reports, (Reports{{{"unread", true}, {"qa_notification_list_count", 1}, {"state_change", true}}}));
  EXPECT_FALSE(list->refreshControl()->isRefreshing());

  host->reports.clear();
  // Emptying the store behind the list makes the refresh find nothing. It reports a count of 0,
  // yet the row already listed stays.
  MessageProxy::wipeAllMessage();
  refresh();
  EXPECT_EQ(host->reports, (Reports{{{"qa_notification_list_count", 0}}}));
  EXPECT_EQ(listedIds(), Ids{"a"});
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
  EXPECT_FALSE(list->refreshControl()->isRefreshing());
}

TEST_F(QANotificationControllerTest, DeleteAllHidesSystemMessagesTooAndConfirmsTheQAOnesOnce) {
  store("a", 1, answered("p1"));
  store("sys", 2, {{"title", "欢迎"}}, false, MessageEntity::kText);
  open();
  host->reports.clear();
  list->deleteAll();
  settleAll();
  EXPECT_TRUE(listedIds().empty());
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(host->reports, (Reports{{{"qa_notification_list_count", 0}}}));
  // One request covers the Q&A messages by type, in place of one per message; the system message
  // is not named in it.
  ASSERT_EQ(requestsTo(kQAMessageConfirm).size(), 1u);
  const auto params = paramsOf(requestsTo(kQAMessageConfirm)[0]);
  EXPECT_EQ(params.at("way"), "all");
  EXPECT_EQ(params.at("type"), "wenda");
  EXPECT_EQ(MessageProxy::getUnreadCount(), 0) << "the system message is marked deleted too";
}

}  // namespace
}  // namespace zelvo
