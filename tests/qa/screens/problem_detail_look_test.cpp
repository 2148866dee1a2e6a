/*
 * Draws the problem screen with two commented answers and checks where its texts and images lie,
 * once for each theme mode passed as the parameter. The theme is set and the answers scripted
 * before the screen is shown; a screenshot is then searched by text and image name. Selecting the
 * indicator row opens the item's page, and a second screenshot shows that it fits between its
 * neighbours.
 */
#include <gtest/gtest.h>

#include "src/qa/screens/problem_detail_main_content_cell.h"
#include "src/core/model/color_tool.h"
#include "tests/qa/screens/problem_detail_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;

// The leading :: is needed: inside zelvo a plain testing would find zelvo::testing and not the
// test library's namespace.
class ProblemDetailLookTest : public testkit::ProblemDetailTest, public ::testing::WithParamInterface<int> {};

json lookComment(const char* id, const char* solution, const char* name, const char* text) {
  return {{"comment_id", id}, {"solution_id", solution}, {"usercode", "u3"}, {"username", name}, {"content", text},
          {"timestamp", 1780700000000}};
}

// Two answers with comments under an item problem with its page row open, by day and by night.
TEST_P(ProblemDetailLookTest, TwoAnswersWithTheirComments) {
  // The bar's button is white on the primary yellow.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF)});
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  // s1 has a total of 3 with two comments sent, which gives the link "更多1条评论"; s2 has its single
  // comment sent and so no link. The vote and the acceptance are set on s1 alone, so the two
  // images looked for below come from it.
  const json solutions = json::array(
      {{{"solution_id", "s1"}, {"usercode", "u2"}, {"username", "学霸小王"}, {"content", "先解出A={1,2}，再取交集。"},
        {"favour", 12}, {"vote", true}, {"accepted", 1}, {"timestamp", 1780690000000}, {"comments_total", 3},
        {"comments", json::array({lookComment("c1", "s1", "小明", "懂了，谢谢！"), lookComment("c2", "s1", "小红", "讲得真清楚")})}},
       {{"solution_id", "s2"}, {"usercode", "u4"}, {"username", "林小泽"}, {"content", "代入试一试也可以。"},
        {"favour", 2}, {"vote", false}, {"timestamp", 1780695000000}, {"comments_total", 1},
        {"comments", json::array({lookComment("c3", "s2", "小明", "好办法")})}}});
  server.on("GET", "/api/v1/wenda/problems/p9/solutions").json({{"solutions", solutions}});
  show({{"problem_id", "p9"}, {"usercode", "u2"}, {"username", "数学小助手"}, {"tag", "集合"},
                     {"title", "交集里为什么没有3？"}, {"content", "B里面明明有3，为什么A∩B只有1和2？"},
                     {"timestamp", 1780680000000}, {"status", 1}, {"solutions_total", 2}, {"problem_type", "timu"}, {"question_id", "q42"}});
  settle();
  auto shot = screenshot();

  // ASSERT is used where a text is dereferenced next, since a missing one would be a null access.
  ASSERT_TRUE(shot.text("问题详情"));
  ASSERT_TRUE(shot.text("查看原题"));
  ASSERT_TRUE(shot.text("回答（2）"));
  EXPECT_LT(shot.text("查看原题")->frame.minY(), shot.text("回答（2）")->frame.minY());
  ASSERT_TRUE(shot.text("学霸小王"));
  ASSERT_TRUE(shot.text("林小泽"));
  EXPECT_LT(shot.text("学霸小王")->frame.minY(), shot.text("林小泽")->frame.minY());
  ASSERT_TRUE(shot.text("更多1条评论"));
  // The link has to end s1's comments, so it lies above the writer of s2.
  EXPECT_LT(shot.text("更多1条评论")->frame.minY(), shot.text("林小泽")->frame.minY());
  ASSERT_TRUE(shot.text("写点什么帮帮TA"));
  EXPECT_GT(shot.text("写点什么帮帮TA")->frame.minY(), window().bounds().height() - 54);
  EXPECT_TRUE(shot.image("like_highlight"));
  EXPECT_TRUE(shot.image("icon_qa_accepted"));

  // The item's page row opens between the indicator and the answers.
  select(1);
  settle();
  auto open = screenshot("item");
  ASSERT_TRUE(open.text("收回原题"));
  ASSERT_TRUE(open.text("回答（2）"));
  const auto page = screen->mainContentCell()->webView();
  const auto pageFrame = testkit::frameOnScreen(*page);
  // The page may touch the indicator and the title but overlap neither.
  EXPECT_GE(pageFrame.minY(), open.text("收回原题")->frame.maxY());
  EXPECT_LE(pageFrame.maxY(), open.text("回答（2）")->frame.minY());
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, ProblemDetailLookTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace zelvo
