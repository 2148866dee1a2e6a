/*
 * Checks the drawn layout of the forum trace: the three titles in the strip under the navigation
 * bar and the first question below them. The reply is set before opening, and positions are
 * measured from the top of the screen.
 */
#include <gtest/gtest.h>

#include "tests/community/screens/forum_trace_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;

class ForumTraceLookTest : public testkit::ForumTraceTest {};

TEST_F(ForumTraceLookTest, TheStripSitsUnderTheBarAndTheOwnProblemsUnderIt) {
  answerLists(json::array({{{"problem_id", "p1"}, {"title", "三角函数的最值怎么求"}, {"content", "求y=sin x+cos x的最大值。"},
                            {"kemu", "gaozhongshuxue"}, {"timestamp", 1'500'000'000'000LL}, {"solutions_total", 2}}}),
              json::array());
  open();
  // Two seconds let the overlay finish, so that it doesn't cover the texts in the picture.
  loop().advance(2);
  auto shot = screenshot();

  auto ask = shot.text("我的提问");
  auto answer = shot.text("我的回答");
  auto messages = shot.text("我的消息");
  ASSERT_TRUE(ask && answer && messages);
  // The bar ends 64 points down, where the strip begins.
  EXPECT_GE(ask->frame.minY(), 64);
  EXPECT_LE(ask->frame.maxY(), 64 + testkit::ForumTraceTest::kStripBottom);
  EXPECT_NEAR(ask->frame.midY(), answer->frame.midY(), 1);
  EXPECT_LT(ask->frame.maxX(), answer->frame.minX());
  EXPECT_LT(answer->frame.maxX(), messages->frame.minX());
  // The middle title is centred on the 375-point screen.
  EXPECT_NEAR(answer->frame.midX(), 375.0 / 2, 2);

  auto tag = shot.text("数学");
  auto title = shot.text("三角函数的最值怎么求");
  ASSERT_TRUE(tag && title);
  EXPECT_GT(tag->frame.minY(), 64 + testkit::ForumTraceTest::kStripBottom);
  EXPECT_LT(tag->frame.maxY(), title->frame.minY());
  EXPECT_FALSE(shot.text("我的回答1")) << "the second page is off screen";
}

}  // namespace
}  // namespace zelvo
