/*
 * Opens the own answer through the problem screen, as a user would, and checks a screenshot for
 * its texts, icons and their order on the page. From top to bottom come the button row, the
 * author's name and the link to further comments.
 */
#include <gtest/gtest.h>

#include "src/qa/screens/my_answer_controller.h"
#include "tests/qa/screens/problem_detail_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;

class MyAnswerLookTest : public testing::ProblemDetailTest {};

// The own answer with two of its five comments under the delete and edit row.
TEST_F(MyAnswerLookTest, TheOwnAnswerUnderItsButtonRow) {
  json comments = json::array({testing::commentRecord("c1", "s1"), testing::commentRecord("c2", "s1")});
  comments[1]["content"] = "第二步为什么要这样做？";
  const json mine = testing::answerRecord(
      "s1", "u1", {{"username", "林小泽"}, {"content", "先求导，再令导数等于零，解出极值点。"}, {"comments_total", 5},
                   {"comments", comments}});
  open(testing::problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({mine})}, {"my_solution", mine}});
  // The single button appears with a delay after the load; a tap before that would not reach it.
  loop().advance(1.5);
  testing::tap(*screen->inputBarView()->singleButton());
  settle();
  ASSERT_TRUE(std::dynamic_pointer_cast<MyAnswerController>(navigation->topViewController()));
  auto shot = screenshot("own_answer");

  ASSERT_TRUE(shot.text("我的回答"));
  ASSERT_TRUE(shot.text("删除答案"));
  ASSERT_TRUE(shot.text("编辑答案"));
  // Delete stands left of edit. The ASSERTs above come first because a text that was not found has
  // no frame to compare.
  EXPECT_LT(shot.text("删除答案")->frame.maxX(), shot.text("编辑答案")->frame.minX());
  EXPECT_TRUE(shot.image("icon_community_popup_delete"));
  EXPECT_TRUE(shot.image("icon_community_popup_edit"));
  ASSERT_TRUE(shot.text("林小泽"));
  EXPECT_GT(shot.text("林小泽")->frame.minY(), shot.text("删除答案")->frame.maxY());
  // Five comments in total less the two delivered leaves three.
  ASSERT_TRUE(shot.text("更多3条评论"));
  EXPECT_GT(shot.text("更多3条评论")->frame.minY(), shot.text("林小泽")->frame.maxY());
  // The user's own answer offers no accept button.
  EXPECT_FALSE(shot.text("采纳"));
}

}  // namespace
}  // namespace zelvo
