/*
 * Drives the system notification list through storage, the fake server and real taps, and checks
 * three outcomes: which messages are listed, which ids are confirmed to the server, and what is
 * handed back to the opener. Messages are normally stored before open(), because an open list
 * picks up later ones only through a refresh. Reading and deleting both confirm a message, and
 * they report to the opener only if it was unread. Since appearing can report too, tests clear
 * opener->handedBack before the step they measure.
 */
#include "src/community/screens/system_notification_controller.h"

#include <gtest/gtest.h>

#include "src/core/db/zelvo_db.h"
#include "src/core/net/host_provider.h"
#include "src/web/progress_web_view_controller.h"
#include "src/web/web_view_controller.h"
#include "tests/community/screens/system_notification_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using Ids = std::vector<std::string>;
using testkit::longPress;

class SystemNotificationControllerTest : public testkit::SystemNotificationTest {};

TEST_F(SystemNotificationControllerTest, ListsTheStoredSystemMessagesOldestFirstWithTheirDots) {
  // Stored out of order on purpose: timestamps 10, 20 and 30 must come out as early, link, late.
  // The question-and-answer message at 15 would fall second but is of a type this list leaves out,
  // and it does not count as unread either.
  storeText("late", 30);
  storeText("early", 10, true);
  store("link", MessageEntity::kLink, 20, {{"title", "链接"}, {"link", "http://example.com/a"}});
  store("qa", MessageEntity::kWenda, 15, {{"content", "问答"}});
  open();
  EXPECT_EQ(listedIds(), (Ids{"early", "link", "late"}));
  EXPECT_EQ(list->unreadCount(), 2);
  EXPECT_TRUE(requestsTo(testkit::kMessageGet).empty()) << "stored messages are listed without a pull";
  const bool dotHidden[] = {true, false, false};
  const char* titles[] = {"标题early", "链接", "标题late"};
  for (std::int64_t row = 0; row < 3; ++row) {
    auto cell = cellAt(row);
    ASSERT_TRUE(cell) << row;
    EXPECT_EQ(cell->badge()->isHidden(), dotHidden[row]) << row;
    EXPECT_EQ(cell->label()->text(), titles[row]) << row;
    EXPECT_EQ(list->tableViewHeightForRowAtIndexPath(*list->tableView(), {0, row}), 44);
  }
}

// An empty store makes opening the list send one request, which asks for both types in a single
// parameter, text|link. The answer fills the rows without a refresh by the user.
TEST_F(SystemNotificationControllerTest, WithNothingStoredTheListPullsTheTwoTypes) {
  server.on("GET", testkit::kMessageGet)
      .json({{"status", 200},
             {"messages", json::array({{{"id", "s1"}, {"type", "text"}, {"timestamp", 5},
                                        {"content", {{"title", "欢迎"}, {"content", "<p>hi</p>"}}}}})}});
  open();
  ASSERT_EQ(requestsTo(testkit::kMessageGet).size(), 1u);
  EXPECT_EQ(paramsOf(requestsTo(testkit::kMessageGet)[0])["types"], "text|link");
  EXPECT_EQ(listedIds(), Ids{"s1"});
  EXPECT_EQ(cellAt(0)->label()->text(), "欢迎");
}

TEST_F(SystemNotificationControllerTest, ReportsUnreadAtEachAppearanceThenAtEachRead) {
  storeText("a", 10);
  storeText("b", 20);
  open();
  // The mere appearance reports that something is unread, without state_change; that key marks a
  // report caused by reading or deleting.
  EXPECT_EQ(opener->handedBack, (std::vector<json>{{{"unread", true}}}));
  // Covered and shown again.
  navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
  settle();
  navigation->popViewControllerAnimated(false);
  settle();
  // Coming back from a covering screen counts as a new appearance, so the same report is sent a
  // second time.
  EXPECT_EQ(opener->handedBack.size(), 2u);
  EXPECT_EQ(opener->handedBack.back(), (json{{"unread", true}}));

  opener->handedBack.clear();
  tapRow(0);
  navigation->popToViewController(list.get(), false);
  settle();
  opener->handedBack.clear();  // the appearance after the page
  tapRow(1);
  navigation->popToViewController(list.get(), false);
  settle();
  // Only the first report is checked, because it belongs to the read itself; returning to the list
  // may add others after it.
  ASSERT_FALSE(opener->handedBack.empty());
  EXPECT_EQ(opener->handedBack.front(), (json{{"unread", false}, {"state_change", true}}));
  EXPECT_EQ(list->unreadCount(), 0);
  EXPECT_EQ(confirmedIds(), (Ids{"a", "b"}));
  EXPECT_TRUE(cellAt(0)->badge()->isHidden());
  EXPECT_TRUE(cellAt(1)->badge()->isHidden());
  EXPECT_EQ(MessageProxy::getUnreadCount(), 0);

  // A read message opens its page and reports nothing; the list no longer reports on appearing.
  opener->handedBack.clear();
  // The row is read by now, so the tap must still push the page but add neither a report nor a
  // third confirmation.
  tapRow(0);
  EXPECT_TRUE(std::dynamic_pointer_cast<WebViewController>(pushed()));
  navigation->popToViewController(list.get(), false);
  settle();
  EXPECT_TRUE(opener->handedBack.empty());
  EXPECT_EQ(confirmedIds().size(), 2u);
}

// The unread value in a read's report describes what remains after it. Of two unread messages one
// is tapped, one is left, so it is true; reading the last one gives false, as the test above
// shows.
TEST_F(SystemNotificationControllerTest, TheFirstReadOfTwoReportsUnreadStillLeft) {
  storeText("a", 10);
  storeText("b", 20);
  open();
  opener->handedBack.clear();
  tapRow(1);
  ASSERT_FALSE(opener->handedBack.empty());
  EXPECT_EQ(opener->handedBack.front(), (json{{"unread", true}, {"state_change", true}}));
  EXPECT_FALSE(cellAt(0)->badge()->isHidden());
  EXPECT_TRUE(cellAt(1)->badge()->isHidden());
}

TEST_F(SystemNotificationControllerTest, EachTypeOpensItsPage) {
  // Pulled, since a pull answers with whatever types the server sent.
  auto item = [](const char* id, const char* type, json content) {
    return json{{"id", id}, {"type", type}, {"timestamp", 1}, {"content", std::move(content)}};
  };
  server.on("GET", testkit::kMessageGet)
      .json({{"status", 200},
             {"messages", json::array({item("text", "text", {{"title", "页面"}, {"content", "<h1>你好</h1>"}}),
                                       item("empty", "text", {{"title", "空页面"}}),
                                       item("link", "link", {{"title", "链接"}, {"link", "http://example.com/plan"}}),
                                       item("bad", "link", {{"title", "坏链接"}, {"link", "不是地址"}}),
                                       item("other", "wenda", {{"content", "问答"}})})}});
  open();
  // The five items share timestamp 1, and the list keeps them in the order of the answer, so the
  // row numbers in the table below match the items above.
  ASSERT_EQ(listedIds(), (Ids{"text", "empty", "link", "bad", "other"}));

  struct Case {
    std::int64_t row;
    std::optional<std::string> localContent;  // a local page with this text
    std::optional<std::string> link;          // a progress page with this address
    // Needed to tell row 3 from row 4: neither has an address to compare, but row 3 still opens a
    // progress page while row 4 opens nothing.
    bool progressPage;
  };
  const Case cases[] = {
      {0, "<h1>你好</h1>", std::nullopt, false},
      {1, "", std::nullopt, false},
      {2, std::nullopt, "http://example.com/plan", true},
      {3, std::nullopt, std::nullopt, true},
      {4, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    tapRow(c.row);
    auto page = pushed();
    if (c.localContent) {
      auto web = std::dynamic_pointer_cast<WebViewController>(page);
      ASSERT_TRUE(web);
      EXPECT_EQ(web->type(), WebViewController::kLocalContentType);
      EXPECT_EQ(web->url(), HostProvider::globalHost());
      // Row 1 has no content key in its message; the page then gets an empty text, not a missing
      // one.
      EXPECT_EQ(web->localContent(), *c.localContent);
    } else if (c.progressPage) {
      auto progress = std::dynamic_pointer_cast<ProgressWebViewController>(page);
      ASSERT_TRUE(progress);
      EXPECT_EQ(progress->url(), c.link);
    } else {
      EXPECT_FALSE(page);
    }
    // Back to the list before the next case, since its rows must be on screen to be tapped.
    navigation->popToViewController(list.get(), false);
    settle();
  }
  // The message that opened no page is confirmed as well, so confirming does not depend on the
  // type being one the list can show.
  EXPECT_EQ(confirmedIds(), (Ids{"text", "empty", "link", "bad", "other"}));
}

// A delete sends the same id to the confirm address twice, and the list, the table and the
// database each lose the row. The report says unread false here because the remaining message b
// was stored as read.
TEST_F(SystemNotificationControllerTest, DeletingAnUnreadMessageConfirmsItTwiceAndReports) {
  storeText("a", 10);
  storeText("b", 20, true);
  open();
  opener->handedBack.clear();
  pressRow(0);
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "是否删除?");
  EXPECT_FALSE(alert->message());
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
  answerAlert(1);
  EXPECT_EQ(listedIds(), Ids{"b"});
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
  EXPECT_EQ(confirmedIds(), (Ids{"a", "a"}));
  EXPECT_EQ(opener->handedBack, (std::vector<json>{{{"unread", false}, {"state_change", true}}}));
  EXPECT_EQ(MessageProxy::getCountByType(MessageEntity::kText), 1) << "the row left the database";

  // A read message goes without a report.
  pressRow(0);
  answerAlert(1);
  EXPECT_TRUE(listedIds().empty());
  EXPECT_EQ(confirmedIds(), (Ids{"a", "a", "b", "b"}));
  // Still the single report from the first delete: removing a message that was already read
  // changes nothing for the opener.
  EXPECT_EQ(opener->handedBack.size(), 1u);
}

TEST_F(SystemNotificationControllerTest, APressOutsideTheRowsOrACancelDeletesNothing) {
  storeText("a", 10);
  open();
  // The only row is 44 points high, so y = 400 is far below it. The press is held 0.2 s past the
  // minimum, which leaves the position as the sole reason for no dialog.
  longPress(*list->tableView(), SystemNotificationController::kLongPressDuration + 0.2, platform::CGPoint{100, 400});
  settle();
  EXPECT_FALSE(shownAlert()) << "below the only row";

  pressRow(0);
  answerAlert(0);
  EXPECT_EQ(listedIds(), Ids{"a"});
  EXPECT_TRUE(confirmedIds().empty());
  EXPECT_EQ(MessageProxy::getCountByType(MessageEntity::kText), 1);
}

// The dialog has to remember the message and not its row number. Pressed was at row 0 when the
// dialog opened and is at row 1 after the refresh; deleting by the old number would remove older
// instead.
TEST_F(SystemNotificationControllerTest, TheDialogDeletesThePressedMessageEvenAfterARefreshMovedTheRows) {
  storeText("pressed", 20);
  storeText("other", 30);
  open();
  pressRow(0);
  ASSERT_TRUE(shownAlert());
  // A message older than the pressed one arrives and a refresh lists it first.
  storeText("older", 10);
  list->refreshControlAction();
  // The refresh does its work only after this delay, so without advancing the clock the list would
  // still show the old rows.
  loop().advance(SystemNotificationController::kRefreshDelay);
  settleAll();
  ASSERT_EQ(listedIds(), (Ids{"older", "pressed", "other"}));

  answerAlert(1);
  EXPECT_EQ(listedIds(), (Ids{"older", "other"}));
  EXPECT_EQ(confirmedIds(), (Ids{"pressed", "pressed"}));
}

TEST_F(SystemNotificationControllerTest, TheDialogDeletesNothingOnceThePressedMessageIsNoLongerListed) {
  storeText("pressed", 20);
  storeText("other", 30);
  open();
  pressRow(0);
  // Deleted elsewhere (the Q&A list's delete-all), then a refresh lists only what is left.
  MessageProxy::markDelete("pressed");
  list->refreshControlAction();
  loop().advance(SystemNotificationController::kRefreshDelay);
  settleAll();
  ASSERT_EQ(listedIds(), Ids{"other"});

  answerAlert(1);
  EXPECT_EQ(listedIds(), Ids{"other"});
  EXPECT_TRUE(confirmedIds().empty());
  // markDelete only takes a message off the list; its row still counts here, which is why both are
  // found. The answer to the dialog must not remove either of them.
  EXPECT_EQ(MessageProxy::getCountByType(MessageEntity::kText), 2) << "nothing left the database";
}

// With the store wiped, the refresh has to ask the server, whose default answer holds no messages.
// The row already shown must survive that, and the control must stop spinning although nothing
// came.
TEST_F(SystemNotificationControllerTest, APullThatFindsNothingKeepsTheRowsAndStopsTheControl) {
  storeText("a", 10);
  open();
  MessageProxy::wipeAllMessage();
  testkit::pan(*list->tableView(), {100, 100}, {100, 300});
  EXPECT_TRUE(list->refreshControl()->isRefreshing());
  // Stops 0.1 s short of the delay, where no request may have left yet; the next 0.2 s carries the
  // clock 0.1 s past it.
  loop().advance(SystemNotificationController::kRefreshDelay - 0.1);
  EXPECT_TRUE(requestsTo(testkit::kMessageGet).empty()) << "the pull waits a second";
  loop().advance(0.2);
  settleAll();
  EXPECT_EQ(requestsTo(testkit::kMessageGet).size(), 1u);
  EXPECT_FALSE(list->refreshControl()->isRefreshing());
  EXPECT_EQ(listedIds(), Ids{"a"});
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
}

TEST_F(SystemNotificationControllerTest, APullReplacesTheRowsWithWhatIsStored) {
  storeText("a", 10, true);
  open();
  // Stored while the list is open, so it appears only once the pull has run. The unread count then
  // becomes 1, from b alone, as a is read.
  storeText("b", 20);
  testkit::pan(*list->tableView(), {100, 100}, {100, 300});
  loop().advance(SystemNotificationController::kRefreshDelay);
  settleAll();
  EXPECT_FALSE(list->refreshControl()->isRefreshing());
  EXPECT_EQ(listedIds(), (Ids{"a", "b"}));
  EXPECT_EQ(list->unreadCount(), 1);
}

TEST_F(SystemNotificationControllerTest, TheRefreshLeavesNothingBehindWhenTheListClosesDuringItsDelay) {
  storeText("a", 10);
  open();
  list->refreshControlAction();
  std::weak_ptr<SystemNotificationController> gone = list;
  navigation->popToRootViewControllerAnimated(false);
  settle();
  // The fixture's own reference has to go as well, or the list would stay alive whatever the
  // refresh does. Expiry is checked after the delay has run out, so the pending refresh may hold
  // the list until then but not beyond.
  list.reset();
  loop().advance(SystemNotificationController::kRefreshDelay);
  settleAll();
  EXPECT_TRUE(gone.expired());
}

}  // namespace
}  // namespace zelvo
