/*
 * Tests spare cells that the problem screen keeps registered for reuse. The first test opens the
 * screen through the fixture and dequeues each cell by its identifier; the other two build cells
 * directly, call layoutContent and read back labels, constraints and getCellHeight. Growth is
 * measured against an earlier height of the same cell rather than a fixed total, so the layout
 * with unusable values has to come before the one with real text.
 */
#include "src/qa/screens/problem_detail_spare_cells.h"

#include <gtest/gtest.h>

#include "src/core/model/color_tool.h"
#include "src/qa/screens/ask_question_controller_common_cell.h"
#include "tests/qa/screens/problem_detail_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

using SpareCellsTest = testing::ProblemDetailTest;

TEST_F(SpareCellsTest, TheProblemScreenKeepsThemRegisteredButShowsNone) {
  open(testing::problemRecord({{"solutions_total", 1}}),
       {{"solutions", json::array({testing::answerRecord("s1", "u2"), testing::answerRecord("s2", "u1")})}});
  auto& table = *screen->tableView();
  // The cast gives null both when nothing is dequeued and when the cell has another class, so each
  // expectation covers the registration as well as its type.
  EXPECT_TRUE(std::dynamic_pointer_cast<ProblemDetailProblemCell>(
      table.dequeueReusableCellWithIdentifier("ProblemDetailProblemCell")));
  EXPECT_TRUE(std::dynamic_pointer_cast<ProblemDetailCommentOtherCell>(
      table.dequeueReusableCellWithIdentifier("ProblemDetailCommentOtherCell")));
  EXPECT_TRUE(std::dynamic_pointer_cast<ProblemDetailCommentMeCell>(
      table.dequeueReusableCellWithIdentifier("ProblemDetailCommentMeCell")));
  EXPECT_TRUE(std::dynamic_pointer_cast<AskQuestionControllerCommonCell>(
      table.dequeueReusableCellWithIdentifier("AskQuestionControllerCommonCell")));
  for (const auto& row : rows()) EXPECT_NE(row, "?");
}

TEST_F(SpareCellsTest, TheTextTakesItsWidthFromTheMainScreen) {
  ProblemDetailProblemCell problem;
  ProblemDetailCommentOtherCell other;
  ProblemDetailCommentMeCell mine;
  EXPECT_EQ(problem.problemContentWidthConstraint(), 375 - 69);
  EXPECT_EQ(other.contentLabelWidthConstraint(), 375 - 77);
  EXPECT_EQ(mine.textContentWidthConstraint(), 375 - 79);

  // A number is no text, so the label must stay empty; the height taken after this call is the
  // baseline for the long text below.
  problem.layoutContent(12);
  EXPECT_EQ(problem.problemContent()->text().value_or(""), "");
  const double empty = problem.getCellHeight();
  problem.layoutContent("先求导，再令导数等于零，解出极值点，然后比较端点的函数值，取最大的一个。");
  EXPECT_EQ(problem.problemContent()->numberOfLines(), 0);
  EXPECT_GT(problem.getCellHeight(), empty + 30);

  const auto accept = other.acceptButton();
  EXPECT_EQ(accept->layer().cornerRadius(), 5);
  EXPECT_EQ(accept->layer().borderWidth(), 1);
  EXPECT_EQ(ColorTool::colorToInt(accept->titleColorForState(platform::UIControlStateNormal)), 0xFF0099FEu);
  EXPECT_EQ(ColorTool::colorToInt(accept->titleColorForState(platform::UIControlStateHighlighted)), 0xFF0099FEu);
}

TEST_F(SpareCellsTest, AnAnswerBubbleShowsAPictureOnlyForATextAddressAgainAfterReuse) {
  ProblemDetailCommentOtherCell other;
  ProblemDetailCommentMeCell mine;
  for (ProblemDetailCommentCell* cell : {static_cast<ProblemDetailCommentCell*>(&other),
                                         static_cast<ProblemDetailCommentCell*>(&mine)}) {
    // Neither an array holding a text nor a number counts as a text, so the label stays empty and
    // the picture collapses to a height of 1.
    cell->layoutContent(json::array({"先求导"}), 7);
    EXPECT_EQ(cell->contentLabel()->text().value_or(""), "");
    EXPECT_TRUE(cell->image()->isHidden());
    EXPECT_EQ(cell->imageViewHeightConstraint(), 1);
    const double plain = cell->getCellHeight();

    cell->layoutContent("先求导", server.url("/pictures/a.png"));
    EXPECT_EQ(cell->contentLabel()->text().value_or(""), "先求导");
    EXPECT_FALSE(cell->image()->isHidden());
    EXPECT_EQ(cell->image()->contentMode(), platform::UIViewContentMode::ScaleAspectFill);
    EXPECT_TRUE(cell->image()->clipsToBounds());
    EXPECT_EQ(cell->imageViewHeightConstraint(), 100);
    // The picture's constraint grows from 1 to 100, which explains 99 points; the strict
    // comparison also needs the text to add some height.
    EXPECT_GT(cell->getCellHeight(), plain + 99);
  }
}

}  // namespace
}  // namespace zelvo
