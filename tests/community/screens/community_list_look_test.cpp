/*
 * Renders the community list in its own and community styles and checks where texts and colours
 * land on the screen. Each test opens a list, feeds it records through answer() and then takes a
 * screenshot, whose text frames are compared with the on-screen frame of the row's cell. Tests
 * that depend on day or night switch the shared theme before the list opens. Many expectations are
 * relations such as above, below or inside the row, which leaves some room for changes in font or
 * padding.
 */
#include <gtest/gtest.h>

#include "src/frame/theme/theme.h"
#include "src/qa/screens/qa_list_cells.h"
#include "tests/community/screens/community_list_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;

class CommunityListLookTest : public testing::CommunityListTest {};

// The first record is a question, found by its title; the second is an answer, found by its
// content. The question carries no tag of its own: the 数学 label comes from its kemu value, while
// the answer's 物理 is drawn as sent.
TEST_F(CommunityListLookTest, OwnRowsShowTheTagAboveTheTextAndTheTimeAndCountBelow) {
  open(CommunityListController::kOwnStyle);
  answer(std::vector<json>{{{"problem_id", "p1"}, {"title", "函数的单调区间怎么求"},
                            {"content", "已知f(x)=x³-3x，求它的单调区间。"}, {"kemu", "gaozhongshuxue"},
                            {"timestamp", 1'500'000'000'000LL}, {"solutions_total", 3}},
                           {{"solution_id", "s1"}, {"content", "先求导，再看导数的正负。"}, {"tag", "物理"},
                            {"timestamp", 1'500'000'000'000LL}, {"comments_total", 12}}});
  auto shot = screenshot();

  const CGRect first = testing::frameOnScreen(*table().cellForRowAtIndexPath({0, 0}));
  auto tag = shot.text("数学");
  auto title = shot.text("函数的单调区间怎么求");
  auto count = shot.text("3");
  // Stops here if a text was not drawn, because the lines below dereference each result.
  ASSERT_TRUE(tag && title && count);
  EXPECT_GE(tag->frame.minY(), first.minY());
  EXPECT_LT(tag->frame.maxY(), title->frame.minY());
  // With 12 as both the expected distance and the tolerance, the tag may start 0 to 24 points
  // right of the title's left edge, which leaves room for the marker.
  EXPECT_NEAR(tag->frame.minX(), title->frame.minX() + 12, 12) << "the tag follows its marker at the left";
  EXPECT_GT(count->frame.minY(), title->frame.maxY());
  EXPECT_LE(count->frame.maxY(), first.maxY());
  // The count is right-aligned: it ends 12 points inside the row's right edge, give or take 1.
  EXPECT_NEAR(count->frame.maxX(), first.maxX() - 12, 1);

  const CGRect second = testing::frameOnScreen(*table().cellForRowAtIndexPath({0, 1}));
  auto answerText = shot.text("先求导，再看导数的正负。");
  auto comments = shot.text("12");
  ASSERT_TRUE(answerText && comments && shot.text("物理"));
  EXPECT_GE(answerText->frame.minY(), second.minY());
  EXPECT_GT(comments->frame.minY(), answerText->frame.maxY());
  EXPECT_LE(comments->frame.maxY(), second.maxY());
}

TEST_F(CommunityListLookTest, CommunityRowsShowTheAskerAboveTheTextAndTheAnswerCountBelow) {
  open(CommunityListController::kCommunityStyle);
  answer(std::vector<json>{{{"problem_id", "p1"}, {"title", "这道化学题的答案对吗"}, {"content", "配平以后系数是2吗？"},
                            {"tag", "化学"}, {"username", "小林"}, {"timestamp", 1'500'000'000'000LL},
                            {"solutions_total", 5}}});
  auto shot = screenshot();
  const CGRect row = testing::frameOnScreen(*table().cellForRowAtIndexPath({0, 0}));
  auto name = shot.text("小林");
  auto tag = shot.text("化学");
  auto title = shot.text("这道化学题的答案对吗");
  auto count = shot.text("5");
  ASSERT_TRUE(name && tag && title && count);
  // Equal vertical centres, within 2 points, put the name and the tag on one line even if their
  // heights differ.
  EXPECT_NEAR(name->frame.midY(), tag->frame.midY(), 2);
  EXPECT_GT(tag->frame.minX(), row.midX()) << "the tag at the right";
  EXPECT_LT(name->frame.maxY(), title->frame.minY());
  EXPECT_GT(count->frame.minY(), title->frame.maxY());
  EXPECT_LE(count->frame.maxY(), row.maxY());

  // An asker without a picture shows the default avatar: a white head on pale blue.
  auto cell = std::dynamic_pointer_cast<QAListCell>(table().cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  const CGRect slot = testing::frameOnScreen(*cell->avatar());
  // Samples the head on the avatar's vertical centre line, 39% of the way down; the next sample
  // lies 15% in from the left at mid-height, on the background beside it.
  const auto head = shot.pixelAt({slot.midX(), slot.minY() + 0.39 * slot.height()});
  const auto side = shot.pixelAt({slot.minX() + 0.15 * slot.width(), slot.midY()});
  EXPECT_GT(head.r, 0xF0);
  // Less red than blue makes the background bluish, and red above 0x99 keeps it pale.
  EXPECT_LT(side.r, side.b);
  EXPECT_GT(side.r, 0x99);
}

class CommunityListFooterLookTest : public testing::CommunityListTest, public ::testing::WithParamInterface<int> {};

// The load-more row at the end of the list lies on the list's own colour, by day and by night.
TEST_P(CommunityListFooterLookTest, TheLoadMoreRowTakesTheListsColour) {
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  open(CommunityListController::kCommunityStyle);
  answer(testing::problemRecords(1, 2));
  // Two records plus the load-more row give 3 rows, so the footer is row 2 and the last record is
  // row 1.
  ASSERT_EQ(rows(), 3);
  auto shot = screenshot(GetParam() == ThemeModeNight ? "night" : "day");
  const CGRect footer = testing::frameOnScreen(*table().cellForRowAtIndexPath({0, 2}));
  const CGRect row = testing::frameOnScreen(*table().cellForRowAtIndexPath({0, 1}));
  // Clear of the footer's spinner and text.
  EXPECT_EQ(shot.pixelAt({footer.minX() + 10, footer.midY()}), shot.pixelAt({row.minX() + 4, row.maxY() - 4}));
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, CommunityListFooterLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

TEST_F(CommunityListLookTest, AtNight) {
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  open(CommunityListController::kOwnStyle);
  answer(std::vector<json>{{{"problem_id", "p1"}, {"title", "函数的单调区间怎么求"},
                            {"content", "已知f(x)=x³-3x，求它的单调区间。"}, {"kemu", "gaozhongshuxue"},
                            {"timestamp", 1'500'000'000'000LL}, {"solutions_total", 3}}});
  auto shot = screenshot();
  EXPECT_TRUE(shot.text("函数的单调区间怎么求"));
  // Red below 0x60, that is 96 of 255, tells the dark night background from a light one.
  EXPECT_LT(shot.pixelAt({187, 600}).r, 0x60);
}

}  // namespace
}  // namespace zelvo
