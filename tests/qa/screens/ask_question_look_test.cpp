/*
 * Draws the ask screen with three problems and checks where things lie in a screenshot: the askers
 * from top to bottom, the answer count on the right, the picture under its question and the bar at
 * the bottom. The list and then the picture must have arrived before the screenshot is taken, so
 * the test waits for each in turn.
 */
#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_codec.h"
#include "src/frame/screen_classes.h"
#include "src/qa/screens/ask_question_controller.h"
#include "src/qa/screens/ask_question_controller_common_cell.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

class AskQuestionLookTest : public testing::AppScreenTest {};

// Three problems of an item, the second with a picture, over the bar to ask another.
TEST_F(AskQuestionLookTest, ProblemsOfAnItemOverTheAskBar) {
  server.on("GET", "/pics/board.png").contentType("image/png").body(testing::solidPng(300, 200, 0xFF3366CC));
  const json problems = json::array(
      {{{"problem_id", "p1"}, {"username", "数学小助手"}, {"timestamp", 1780700000000},
        {"content", "B里面明明有3，为什么A∩B只有1和2？"}, {"solutions_total", 3}},
       {{"problem_id", "p2"}, {"username", "林小泽"}, {"timestamp", 1780690000000},
        {"content", "第二步的不等式是怎么来的？我在草稿纸上写了一遍还是不明白。"}, {"solutions_total", 0},
        {"img_url", server.url("/pics/board.png")}},
       {{"problem_id", "p3"}, {"username", "小明"}, {"timestamp", 1780600000000}, {"content", "求解析"},
        {"solutions_total", 12}}});
  server.on("GET", "/api/v1/wenda/questions/q1/problems").json({{"problems", problems}});
  auto screen = std::dynamic_pointer_cast<AskQuestionController>(
      ScreenClasses::make("AskQuestionController", {{"currentQid", "q1"}}));
  showInNavigation(screen);
  FakeHost::settle();
  settle();
  // Row 3 is the second problem, because a spacer row comes before each one: 2 * 1 + 1.
  auto pictured = std::dynamic_pointer_cast<AskQuestionControllerCommonCell>(
      screen->tableView()->cellForRowAtIndexPath({0, 3}));
  ASSERT_TRUE(pictured);
  // The picture comes by a request of its own after the list, and the screenshot could miss it
  // without this wait.
  ASSERT_TRUE(loop().runUntil([&] { return pictured->image()->image() != nullptr; }, std::chrono::seconds(10)));
  auto shot = screenshot();

  ASSERT_TRUE(shot.text("提问"));
  for (const char* name : {"数学小助手", "林小泽", "小明"}) ASSERT_TRUE(shot.text(name)) << name;
  EXPECT_LT(shot.text("数学小助手")->frame.minY(), shot.text("林小泽")->frame.minY());
  EXPECT_LT(shot.text("林小泽")->frame.minY(), shot.text("小明")->frame.minY());
  ASSERT_TRUE(shot.text("求解析"));
  // The question starts level with the asker's name or to its right, give or take a point.
  EXPECT_GT(shot.text("求解析")->frame.minX(), shot.text("小明")->frame.minX() - 1);
  ASSERT_TRUE(shot.text("12"));
  EXPECT_GT(shot.text("12")->frame.minX(), window().bounds().width() / 2);
  EXPECT_TRUE(shot.image("icon_qa_answer_count"));
  // The bar lies along the bottom, under the list.
  ASSERT_TRUE(shot.text("我要提问"));
  // The bar is 45 high, so its text must lie within the lowest 45 points of the window.
  EXPECT_GT(shot.text("我要提问")->frame.minY(), window().bounds().height() - 45);
  // The picture sits under its question, above the next asker.
  const auto picture = pictured->image()->convertRectToView(pictured->image()->bounds(), nullptr);
  EXPECT_GT(picture.minY(), shot.text("林小泽")->frame.maxY());
  EXPECT_LT(picture.maxY(), shot.text("小明")->frame.minY());
  // The picture sent is 300 by 200; the cell gives it a height of 100 all the same.
  EXPECT_EQ(picture.height(), 100);
}

}  // namespace
}  // namespace zelvo
