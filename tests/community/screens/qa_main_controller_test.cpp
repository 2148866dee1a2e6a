/*
 * Drives the Q&A main screen against a fake server and checks its paging, cell reuse, page strip
 * and reaction to user data changes. Opening the screen sends the first problems query; later
 * pages are asked for through loadMore, whose cursor is the id of the last problem received. The
 * tests read requests by their position since the start of the test, so the query from open() is
 * number 0 and counts carry on over later calls.
 */
#include "src/community/screens/qa_main_controller.h"

#include <gtest/gtest.h>

#include "src/core/model/user_data_proxy.h"
#include "src/frame/screen_classes.h"
#include "tests/community/screens/qa_main_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using Params = std::map<std::string, std::string>;

class QAMainControllerTest : public testkit::QAMainTest {};

TEST_F(QAMainControllerTest, PagesTheSelectedProblemsWithTheLastProblemAsCursor) {
  answerWith(problems(20));
  open();
  ASSERT_EQ(requestsTo(testkit::kProblemsQuery).size(), 1u);
  // The first query carries no cursor_id; the whole map is compared, so an extra parameter would
  // fail here.
  EXPECT_EQ(query(0), (Params{{"stage", "chuzhong"}, {"sort_type", "2"}, {"limit", "20"}}));
  ASSERT_EQ(listed(), 20u);
  ASSERT_TRUE(cellAt(0));
  EXPECT_EQ(cellAt(0)->userNameLabel()->text(), "同学p1");
  EXPECT_EQ(cellAt(0)->listContentView()->titleLabel()->text(), "问题p1");

  // An empty reply keeps the cursor, so the next page asks from the same problem.
  answerWith(json::array());
  loadMore();
  loadMore();
  ASSERT_EQ(requestsTo(testkit::kProblemsQuery).size(), 3u);
  EXPECT_EQ(query(1), (Params{{"stage", "chuzhong"}, {"sort_type", "2"}, {"limit", "20"}, {"cursor_id", "p20"}}));
  EXPECT_EQ(query(2)["cursor_id"], "p20");
  EXPECT_EQ(listed(), 20u);

  answerWith(problems(3, "q"));
  loadMore();
  // This query went out before its reply came, so it still names p20; the three new problems then
  // move the cursor to q3.
  EXPECT_EQ(query(3)["cursor_id"], "p20");
  EXPECT_EQ(listed(), 23u);
  EXPECT_EQ(screen->lastBestQCursorId(), "q3");
}

TEST_F(QAMainControllerTest, AFailedPageAddsNothingAndKeepsTheCursor) {
  answerWith(problems(2));
  open();
  // A page counts when the HTTP status is 200 and `problems` is an array. The first case has a
  // good body under a failed status, the last an object in place of the array.
  struct Case {
    const char* what;
    int status;
    json body;
  } cases[] = {
      {"another status", 500, {{"status", 200}, {"problems", problems(2, "x")}}},
      {"no problems", 200, {{"status", 200}}},
      {"problems not a list", 200, {{"status", 200}, {"problems", {{"problem_id", "x1"}}}}},
  };
  // Starts at 1 for the query of open(). With the first failed page it becomes 2, and query(1) is
  // the newest request.
  std::size_t sent = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on("GET", testkit::kProblemsQuery).status(c.status).json(c.body);
    loadMore();
    ASSERT_EQ(requestsTo(testkit::kProblemsQuery).size(), ++sent);
    EXPECT_EQ(query(sent - 1)["cursor_id"], "p2");
    EXPECT_EQ(listed(), 2u);
    EXPECT_EQ(screen->lastBestQCursorId(), "p2");
  }
}

TEST_F(QAMainControllerTest, ARowWhoseContentIsLaidOutKeepsItAndTakesANewNameAndAvatar) {
  answerWith(problems(2));
  open();
  auto& list = *screen->bestQListController();
  // A table that hands out one cell, as a reuse queue does when the row comes back.
  auto cell = ZVTableViewCell::cellForDefId<QAListCell>();
  platform::UITableView table(list.tableView()->frame());
  table.registerCellBuilder(reuseID<QAListCell>(), [cell] { return cell; });
  auto problem = problems(1)[0];
  ASSERT_EQ(list.adapter().cellMaker(list, {0, 0}, table, problem), cell);
  EXPECT_EQ(cell->listContentView()->titleLabel()->text(), "问题p1");

  // The same row is made again with changed data. Its title stays because the cell has already
  // laid out row 0, while the name is set anew.
  problem["title"] = "改过的标题";
  problem["username"] = "改过的名字";
  list.adapter().cellMaker(list, {0, 0}, table, problem);
  EXPECT_EQ(cell->listContentView()->titleLabel()->text(), "问题p1");
  EXPECT_EQ(cell->userNameLabel()->text(), "改过的名字");
  // Another row lays it out again.
  list.adapter().cellMaker(list, {0, 1}, table, problem);
  EXPECT_EQ(cell->listContentView()->titleLabel()->text(), "改过的标题");
  EXPECT_EQ(cell->listContentView()->cachedRow(), 1);
}

TEST_F(QAMainControllerTest, TheStripAndTheSwipeMoveTogether) {
  answerWith(problems(2));
  open();
  auto& pages = *screen->scrollView();
  const double width = pages.frame().width();
  EXPECT_EQ(pages.frame().minY(), QAMainController::kStripHeight);
  EXPECT_EQ(pages.contentSize().width, 3 * width);
  EXPECT_EQ(screen->bestQListController()->view()->frame(), pages.bounds());

  // The screen starts on page 0, so going 2, 1, 0 makes each tap change the page and ends on page
  // 0, from where the swipe has a page to its right.
  for (std::int64_t page : {2, 1, 0}) {
    SCOPED_TRACE(page);
    testkit::tap(*screen->titlePageControl()->titleViews()[static_cast<std::size_t>(page)]);
    settleList();
    EXPECT_EQ(pages.contentOffset().x, page * width);
    EXPECT_EQ(screen->currentPageIndex(), page);
    EXPECT_EQ(screen->titlePageControl()->recordedPosition(), page);
  }
  // A swipe to the left brings in page 1, at an offset of one width, and the strip has to follow
  // without a tap.
  testkit::swipe(pages, platform::UISwipeGestureRecognizerDirectionLeft, 200);
  settleList();
  EXPECT_EQ(pages.contentOffset().x, width);
  EXPECT_EQ(screen->titlePageControl()->recordedPosition(), 1);
  EXPECT_EQ(requestsTo(testkit::kProblemsQuery).size(), 1u) << "the other pages load nothing";
}

TEST_F(QAMainControllerTest, AChangeOfStageOrSubjectCategoryOnlyMarksARefresh) {
  answerWith(problems(2));
  open();
  ASSERT_EQ(screen->currentStage(), StageJunior);
  struct Case {
    int key;
    int newValue;
    bool marks;
  } cases[] = {
      {UserDataKeyStage, StageJunior, false},
      {UserDataKeySubjectCategory, screen->currentSubjectCategory(), false},
      {UserDataKeyTextbook, 7, false},
      {UserDataKeyStage, StageSenior, true},
      {UserDataKeySubjectCategory, screen->currentSubjectCategory() + 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // A new screen for each case, so a mark left by an earlier case cannot show up in this one.
    open();
    // Counted after open(), which sends a query of its own.
    const std::size_t sent = requestsTo(testkit::kProblemsQuery).size();
    UserDataProxy::defaultProxy().announceChange(c.key, c.newValue, 0);
    settleList();
    EXPECT_EQ(screen->needRefreshData(), c.marks);
    EXPECT_EQ(requestsTo(testkit::kProblemsQuery).size(), sent) << "nothing is fetched again";
  }
}

TEST_F(QAMainControllerTest, ItIsMadeByItsClassName) {
  EXPECT_TRUE(std::dynamic_pointer_cast<QAMainController>(ScreenClasses::make("QAMainController")));
}

}  // namespace
}  // namespace zelvo
