/*
 * Takes screenshots of the Q&A main screen and checks where its texts, pictures and background are
 * drawn, by day and in the night theme. Positions are compared in screen coordinates: the frame of
 * a view against the frame of the text found in the shot. Data and theme must be set before
 * open().
 */
#include <gtest/gtest.h>

#include "src/frame/theme/theme.h"
#include "tests/community/screens/qa_main_fixture.h"
#include "tests/support/ui/ui_driver.h"
#include "src/core/model/color_tool.h"

namespace zelvo {
namespace {

using platform::CGRect;

class QAMainLookTest : public testkit::QAMainTest {};

TEST_F(QAMainLookTest, TheStripSitsUnderTheBarOverTheSelectedRowsAndTheOtherPagesAreGrey) {
  auto list = problems(2);
  list[0]["title"] = "三角函数的最小正周期怎么求？";
  list[0]["username"] = "学霸小王";
  answerWith(list);
  open();
  auto shot = screenshot();

  const CGRect strip = testkit::frameOnScreen(*screen->titlePageControl());
  EXPECT_EQ(strip.minY(), 64);
  // Holds the right edge of the previous title, so the three titles must run from left to right
  // without overlapping.
  double lastX = 0;
  for (const char* title : {"精选", "待解决", "最新"}) {
    auto drawn = shot.text(title);
    ASSERT_TRUE(drawn) << title;
    EXPECT_TRUE(strip.contains({drawn->frame.midX(), drawn->frame.midY()})) << title;
    EXPECT_GT(drawn->frame.minX(), lastX) << title;
    lastX = drawn->frame.maxX();
  }
  const CGRect firstRow = testkit::frameOnScreen(*cellAt(0));
  EXPECT_GE(firstRow.minY(), strip.maxY());
  for (const char* text : {"学霸小王", "三角函数的最小正周期怎么求？"}) {
    auto drawn = shot.text(text);
    ASSERT_TRUE(drawn) << text;
    EXPECT_TRUE(firstRow.contains({drawn->frame.midX(), drawn->frame.midY()})) << text;
  }

  testkit::tap(*screen->titlePageControl()->titleViews()[1]);
  settleList();
  auto unsolved = screenshot("unsolved");
  EXPECT_FALSE(unsolved.text("学霸小王"));
  const auto grey = unsolved.pixelAt({20, 400});
  // Packs the three channels into one number, red highest, to compare them with a single hex
  // colour; alpha is left out.
  EXPECT_EQ((std::uint32_t{grey.r} << 16) | (std::uint32_t{grey.g} << 8) | grey.b, 0xF5F5F5u);
  // The empty page says so with its picture over its text, in the middle of the page.
  auto picture = unsolved.image("global_empty");
  auto empty = unsolved.text("暂无内容");
  ASSERT_TRUE(picture && empty);
  // 187.5 is the middle of a page 375 points wide.
  EXPECT_NEAR(picture->frame.midX(), 187.5, 1);
  EXPECT_LT(picture->frame.maxY(), empty->frame.minY());
}

TEST_F(QAMainLookTest, AtNight) {
  // The strip's other titles take its normal grey.
  keepFixedColours({ColorTool::colorFromHex(0xFF666666)});
  // The theme changes before the screen is made, so the screen is built in night mode and not
  // switched while showing.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  auto list = problems(2);
  list[0]["title"] = "三角函数的最小正周期怎么求？";
  answerWith(list);
  open();
  auto shot = screenshot();
  for (const char* title : {"精选", "待解决", "最新", "三角函数的最小正周期怎么求？"}) EXPECT_TRUE(shot.text(title)) << title;
}

}  // namespace
}  // namespace zelvo
