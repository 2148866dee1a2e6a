/*
 * Checks the drawn layout of the community home once in each of two theme modes. A single
 * screenshot gives the texts and their frames, the live views give the frames of the arrow, the
 * strip and the first row, and the two are compared on screen. Theme and answer are set before
 * open(), because the screenshot is taken right after it.
 */
#include <gtest/gtest.h>

#include "src/core/model/color_tool.h"
#include "src/frame/theme/theme.h"
#include "tests/community/screens/community_home_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;

class CommunityHomeLookTest : public testkit::CommunityHomeTest,
                              public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(CommunityHomeLookTest, TheSubjectTitleTheStripAndTheFeaturedRowsSitInOrder) {
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  auto problems = testkit::problemRecords(1, 3);
  problems[0]["title"] = "斜面上的物块加速度怎么求？";
  problems[0]["username"] = "小明";
  answerWith(problems);
  open();
  auto shot = screenshot();

  // The subject and its arrow in the bar.
  auto title = shot.text("全部");
  ASSERT_TRUE(title);
  EXPECT_LT(title->frame.maxY(), 64);
  // The centre may lie between 176.5 and 184.5, left of 187.5, which leaves room for the arrow on
  // the right.
  EXPECT_NEAR(title->frame.midX(), 187.5 - 7, 4);
  const CGRect arrow = testkit::frameOnScreen(*screen->titleViewImage());
  EXPECT_GT(arrow.minX(), title->frame.maxX());
  EXPECT_LT(arrow.maxY(), 64);

  const CGRect strip = testkit::frameOnScreen(*screen->titlePageControl());
  EXPECT_EQ(strip.minY(), 64);
  // Carries the right edge of one label to the next pass, so each must start beyond the one before
  // it.
  double lastX = 0;
  for (const char* page : {"精华", "最新", "待解决"}) {
    auto drawn = shot.text(page);
    ASSERT_TRUE(drawn) << page;
    EXPECT_TRUE(strip.contains({drawn->frame.midX(), drawn->frame.midY()})) << page;
    EXPECT_GT(drawn->frame.minX(), lastX) << page;
    lastX = drawn->frame.maxX();
  }
  auto firstRow = screen->hotListController()->tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(firstRow);
  const CGRect row = testkit::frameOnScreen(*firstRow);
  EXPECT_GE(row.minY(), strip.maxY());
  for (const char* text : {"小明", "斜面上的物块加速度怎么求？"}) {
    auto drawn = shot.text(text);
    ASSERT_TRUE(drawn) << text;
    EXPECT_TRUE(row.contains({drawn->frame.midX(), drawn->frame.midY()})) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, CommunityHomeLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

}  // namespace
}  // namespace zelvo
