/*
 * Opens the problem screen against a stubbed server, taps the input bar's single button and checks
 * the own-answer screen that gets pushed, along with what it leaves behind on the problem screen.
 * openMine has to run first in a test, because it sets mineScreen, which the other helpers use.
 * After that a test presses a button of the row or a "more" link, lets the fake host and the loop
 * settle, and reads the drawn rows, the recorded requests and the input bar. Bar mode 0 is the
 * single button, 1 the resting line and 2 an answer or reply being written.
 */
#include "src/qa/screens/my_answer_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/qa/screens/qa_list_cells.h"
#include "src/qa/screens/qa_subcomment_cell.h"
#include "tests/qa/screens/problem_detail_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSIndexPath;
using testing::answerRecord;
using testing::commentRecord;
using testing::problemRecord;

constexpr const char* kCommentsPath = "/api/v1/wenda/solutions/s1/comments";

// Ids run from c<first> to c<first+count-1>, all under s1. comments(1, 3) gives c1 to c3 and
// comments(4, 9) continues with c4 to c12, so two calls can stand for consecutive pages.
json comments(int first, int count) {
  json all = json::array();
  for (int i = first; i < first + count; ++i) all.push_back(commentRecord("c" + std::to_string(i), "s1"));
  return all;
}

// The own answer s1 on the problem screen, opened through the bar's single button.
class MyAnswerTest : public testing::ProblemDetailTest {
 protected:
  // The own record goes last in the list and is sent again as "my_solution", which is what brings
  // up the single button. "solutions_total" is taken from the finished list, so the title count
  // agrees with what is delivered.
  void openMine(const json& mine, const json& others = json::array()) {
    json solutions = others;
    solutions.push_back(mine);
    open(problemRecord({{"solutions_total", static_cast<int>(solutions.size())}}),
         {{"solutions", solutions}, {"my_solution", mine}});
    // The bar changes to the single button with a delay after the load, so the tap below would
    // find no such button without this wait.
    loop().advance(1.5);
    ASSERT_EQ(screen->inputBarView()->currentInputViewMode(), 0);
    testing::tap(*screen->inputBarView()->singleButton());
    settle();
    mineScreen = std::dynamic_pointer_cast<MyAnswerController>(navigation->topViewController());
    ASSERT_TRUE(mineScreen);
  }
  // Each row as the screen draws it.
  std::vector<std::string> mineRows() {
    // Asks the screen's data source directly instead of the visible cells, so rows below the fold
    // are listed too.
    auto& table = *mineScreen->tableView();
    std::vector<std::string> out;
    for (std::int64_t row = 0; row < mineScreen->tableViewNumberOfRowsInSection(table, 0); ++row) {
      auto cell = mineScreen->tableViewCellForRowAtIndexPath(table, NSIndexPath{0, row});
      if (auto answer = std::dynamic_pointer_cast<QACommentCell>(cell)) {
        std::string text = "answer";
        if (!answer->arrowImage()->isHidden()) text += " arrow";
        if (!answer->atIcon()->isHidden()) text += " at";
        // The accept button and the accepted mark share one word here: a row without "accept"
        // shows neither of them.
        if (!answer->acceptButtonContainer()->isHidden() || !answer->acceptedIcon()->isHidden()) text += " accept";
        out.push_back(text);
      } else if (auto comment = std::dynamic_pointer_cast<QASubcommentCell>(cell)) {
        const auto& content = *comment->subcommentView()->commentContent();
        out.push_back("comment type " + std::to_string(content.type) + " more " +
                      std::to_string(content.moreCommentCount) + " shown " +
                      std::to_string(content.cachedShowCommentCount));
      } else {
        // A cell of another kind still takes its place in the list, so the comparison fails
        // instead of the row going missing.
        out.push_back("?");
      }
    }
    return out;
  }
  std::shared_ptr<QASubcommentView> commentView(std::int64_t row) {
    auto& table = *mineScreen->tableView();
    // The table hands out cells it has laid out, so the row is scrolled in without animation and
    // laid out before it is asked for. The result is null when the row is no comment.
    table.scrollToRowAtIndexPath({0, row}, platform::UITableViewScrollPosition::Middle, false);
    table.layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<QASubcommentCell>(table.cellForRowAtIndexPath({0, row}));
    return cell ? cell->subcommentView() : nullptr;
  }
  // Position 0 is the delete button and 1 the edit button. The short advance lets the dialog or
  // the transition start before the caller looks for it.
  void pressButton(int position) {
    testing::tap(*mineScreen->buttonRowView()->buttonContainers().at(static_cast<std::size_t>(position)));
    loop().advance(0.3);
  }

  std::shared_ptr<MyAnswerController> mineScreen;
};

// The total is 12 with 3 delivered, so 9 are left for the link. Types mark the place among the
// comments: 0 the first, 2 one in between, 1 the last. A page of 9 then brings the shown count to
// 12 and the rest to 0.
TEST_F(MyAnswerTest, TheAnswerComesWithItsCommentsAndFurtherPagesFollowTheLast) {
  json shown = comments(1, 3);
  // A comment with empty text is drawn with the picture placeholder, and a null "at_username"
  // leaves the name unset although a user code is present.
  shown[1]["content"] = "";
  shown[2]["at_usercode"] = "u2";
  shown[2]["at_username"] = nullptr;
  openMine(answerRecord("s1", "u1", {{"comments_total", 12}, {"comments", shown}}));
  EXPECT_EQ(mineRows(), (std::vector<std::string>{"answer arrow", "comment type 0 more 9 shown 3",
                                                  "comment type 2 more 9 shown 3", "comment type 1 more 9 shown 3"}));
  EXPECT_EQ(commentView(2)->commentContent()->comment, "{图片回答}");
  EXPECT_FALSE(commentView(3)->commentContent()->atUserName);

  server.on("GET", kCommentsPath).json({{"comments", comments(4, 9)}});
  commentView(3)->moreCommentLabelClick();
  FakeHost::settle();
  loop().advance(0.5);
  const auto asked = requestsTo(kCommentsPath);
  ASSERT_EQ(asked.size(), 1u);
  // The offset is the number of comments already shown, here 3, so the page starts right after c3.
  EXPECT_EQ(paramsOf(asked[0]), (std::map<std::string, std::string>{{"offset", "3"}, {"limit", "10"}, {"order", "asc"}}));
  const auto rows = mineRows();
  ASSERT_EQ(rows.size(), 13u);
  // The former last comment becomes one in between but keeps its counts of 9 and 3; the new last
  // row carries the current ones.
  EXPECT_EQ(rows[3], "comment type 2 more 9 shown 3");
  EXPECT_EQ(rows[12], "comment type 1 more 0 shown 12");
  EXPECT_EQ(mineScreen->tableView()->numberOfRowsInSection(0), 13);
  // The answer is entry 0, so the twelfth comment sits at position 12 of the 13 entries.
  EXPECT_EQ(commentView(12)->commentContent()->cachedDataListPosition, 12);
}

TEST_F(MyAnswerTest, EditHandsBackOneAndClosesWithoutARequest) {
  openMine(answerRecord("s1", "u1", {{"content", "我的答案"}}), json::array({answerRecord("s0", "u2")}));
  EXPECT_EQ(mineRows(), std::vector<std::string>{"answer"});
  EXPECT_EQ(mineScreen->buttonRowView()->titleLabels().at(0)->text(), "删除答案");
  EXPECT_EQ(mineScreen->buttonRowView()->titleLabels().at(1)->text(), "编辑答案");

  // A cancelled deletion changes nothing.
  pressButton(0);
  auto dialog = popups<PopupDialog>().at(0);
  EXPECT_EQ(dialog->titleLabel()->text(), "确定删除你的答案?");
  // Container 0 of the dialog cancels and container 1 confirms.
  testing::tap(*dialog->buttonContainers().at(0));
  loop().advance(0.5);
  EXPECT_TRUE(popups<PopupDialog>().empty());

  // Drops the requests made while opening, so the count of 0 below speaks for the edit alone.
  server.clearRequests();
  pressButton(1);
  settle();
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(screen->inputBarView()->currentInputViewMode(), 2);
  EXPECT_EQ(screen->inputBarView()->getInputText(), "我的答案");
  // The id travels with the text, so the bar knows which answer is being edited.
  EXPECT_EQ(screen->inputBarView()->cachedExtraData().value("solution_id", ""), "s1");
}

// A deletion counts as done when both the HTTP status and the "status" in the body say so; 200
// with a body of 500 is still a failure. The successful case has to come last, because it closes
// the screen that the failed ones leave open for the next press.
TEST_F(MyAnswerTest, OnlyADeletionTheServerTookClosesAndDropsTheAnswerWithItsComments) {
  const json mine = answerRecord("s1", "u1", {{"comments_total", 2}, {"comments", comments(1, 2)}});
  openMine(mine, json::array({answerRecord("s0", "u2")}));
  struct Case {
    const char* name;
    int httpStatus;
    json reply;
    const char* overlay;
    bool closes;
  } cases[] = {
      {"refused", 500, {{"status", 500}}, "删除失败", false},
      {"not taken", 200, {{"status", 500}}, "删除失败", false},
      {"taken", 200, {{"status", 200}}, "已删除", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("DELETE", "/api/v1/wenda/solutions/s1").status(c.httpStatus).json(c.reply);
    pressButton(0);
    testing::tap(*popups<PopupDialog>().at(0)->buttonContainers().at(1));
    FakeHost::settle();
    // Read as soon as the reply is in; the settle below then lets the closing transition finish.
    EXPECT_EQ(progressOverlay().title, c.overlay);
    settle();
    EXPECT_EQ(navigation->topViewController() == screen, c.closes);
    loop().advance(2);
  }
  EXPECT_EQ(requestsTo("/api/v1/wenda/solutions/s1").size(), 3u);
  // Both comments go with s1, which leaves the title entry and the other user's answer.
  EXPECT_EQ(entryIds(), (std::vector<std::string>{"answer_title", "s0"}));
  EXPECT_FALSE(screen->mySolution());
  EXPECT_EQ(screen->inputBarView()->currentInputViewMode(), 1);
}

TEST_F(MyAnswerTest, TheAnswersIdIsOneEscapedSegmentAndAMissingOneSendsNothing) {
  struct Case {
    json id;
    const char* path;  // nullptr: nothing sent
  } cases[] = {
      {"s/../1?x", "/api/v1/wenda/solutions/s%2F..%2F1%3Fx"},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.dump());
    json mine = answerRecord("s1", "u1");
    if (c.id.is_null()) {
      // The key is removed from the record altogether, so the screen has no id to build a path
      // from.
      mine.erase("solution_id");
    } else {
      mine["solution_id"] = c.id;
    }
    openMine(mine);
    server.clearRequests();
    pressButton(0);
    testing::tap(*popups<PopupDialog>().at(0)->buttonContainers().at(1));
    FakeHost::settle();
    if (c.path) {
      ASSERT_EQ(server.requestCount(), 1u);
      EXPECT_EQ(server.lastRequest().method, "DELETE");
      EXPECT_EQ(server.lastRequest().path, c.path);
    } else {
      EXPECT_EQ(server.requestCount(), 0u);
    }
    loop().advance(3);
  }
}

}  // namespace
}  // namespace zelvo
