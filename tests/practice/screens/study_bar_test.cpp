#include <gtest/gtest.h>

#include "tests/practice/screens/study_fixture.h"

namespace zelvo {
namespace {

using testkit::tap;

// The bar B = 20 + 44 = 64 high; the strip H = 44 lies between y 20 (under the bar) and 64.
class StudyBarTest : public testkit::StudyTabTest {
 protected:
  // Senior maths in textbook practice with every group open, so the tree scrolls far enough.
  void openLongTree(std::int32_t mode = 0) {
    storeTextbook("gaozhongshuxue", "人教A版");
    storeChoice(1, "gaozhongshuxue", "数学", mode);
    open();
    for (const auto& group : *tab->rootTreeItem()->children()) tab->treeView()->expandRowForItem(platform::TreeViewItem(group), false);
    settle();
  }
  // Scrolls the content up by `moved` from its resting place.
  void scrollTo(double moved) {
    auto& table = *tab->treeView()->tableView();
    table.setContentOffset({0, moved - table.contentInset().top});
    settle();
  }
  double subtitleAlpha() const { return tab->navigationTitleView()->subtitleView()->alpha(); }
};

TEST_F(StudyBarTest, TheStripFollowsTheScrolling) {
  struct Step {
    double moved;
    std::int32_t status;
    double scale;
    double stripY;
    bool subtitle;
  };
  const Step steps[] = {
      {10, 2, 1 - 34.0 / 44, 54, false},
      {30, 2, 1 - 14.0 / 44, 34, true},  // more than 22 up: the subtitle fades in
      {60, 1, 1, 20, true},
      {40, 2, 1 - 20.0 / 44, 40, true},
      {15, 0, 0, 64, false},  // 25 down from 40 reaches the bar's edge
  };
  openLongTree();
  // Long enough to move the content up by 60 before its end: 60 − 108 below height − 667.
  ASSERT_GT(tab->treeView()->tableView()->contentSize().height, 667 - 108 + 60);
  for (const Step& step : steps) {
    scrollTo(step.moved);
    EXPECT_EQ(tab->currentNavigationBarStatus(), step.status) << step.moved;
    EXPECT_NEAR(tab->currentScale(), step.scale, 1e-9) << step.moved;
    EXPECT_DOUBLE_EQ(tab->titlePageControl()->frame().minY(), step.stripY) << step.moved;
    EXPECT_DOUBLE_EQ(tab->currentTitlePageControlY(), step.stripY) << step.moved;
    EXPECT_EQ(subtitleAlpha() > 0.5, step.subtitle) << step.moved;
    EXPECT_DOUBLE_EQ(tab->lastScrollY(), step.moved);
  }
}

TEST_F(StudyBarTest, PullingPastTheTopReShowsTheStripAndABounceAtTheBottomLeavesIt) {
  openLongTree();
  scrollTo(60);
  ASSERT_EQ(tab->currentNavigationBarStatus(), 1);
  scrollTo(-40);
  EXPECT_EQ(tab->currentNavigationBarStatus(), 0);
  EXPECT_DOUBLE_EQ(tab->titlePageControl()->frame().minY(), 64);
  EXPECT_LT(subtitleAlpha(), 0.5);

  auto& table = *tab->treeView()->tableView();
  const double end = table.contentSize().height + table.contentInset().bottom - table.frame().height();
  table.setContentOffset({0, end - 10});
  settle();
  ASSERT_EQ(tab->currentNavigationBarStatus(), 1);
  table.setContentOffset({0, end + 60});  // pulled down past the end and let go
  settle();
  table.setContentOffset({0, end + 20});
  settle();
  EXPECT_EQ(tab->currentNavigationBarStatus(), 1);
  EXPECT_DOUBLE_EQ(tab->titlePageControl()->frame().minY(), 20);
}

TEST_F(StudyBarTest, TheTitleTapOpensTheChooserOnlyWhileTheStripIsMostlyShown) {
  openLongTree();
  scrollTo(30);
  tap(*tab->titleViewCover());
  settle();
  EXPECT_FALSE(tab->studyRollDown());
  EXPECT_EQ(tab->currentNavigationBarStatus(), 0);
  EXPECT_DOUBLE_EQ(tab->titlePageControl()->frame().minY(), 64);
  tap(*tab->titleViewCover());
  settle();
  EXPECT_TRUE(tab->studyRollDown());
}

TEST_F(StudyBarTest, InComprehensivePracticeTheFirstTapOnlyResetsTheState) {
  openLongTree(1);
  EXPECT_TRUE(tab->titlePageControl()->isHidden());
  scrollTo(30);
  EXPECT_EQ(tab->currentNavigationBarStatus(), 2);
  const double stripY = tab->titlePageControl()->frame().minY();
  tap(*tab->titleViewCover());
  settle();
  EXPECT_FALSE(tab->studyRollDown());
  EXPECT_EQ(tab->currentNavigationBarStatus(), 0);
  EXPECT_DOUBLE_EQ(tab->titlePageControl()->frame().minY(), stripY);
  EXPECT_LT(subtitleAlpha(), 0.5);
  tap(*tab->titleViewCover());
  settle();
  EXPECT_TRUE(tab->studyRollDown());
}

TEST_F(StudyBarTest, TheSubtitleIsTheChapterUpToItsFirstBlank) {
  open();
  tab->changeTitle("数学", "第一章 集合与函数概念");
  EXPECT_EQ(tab->navigationTitleView()->title(), "数学");
  EXPECT_EQ(tab->navigationTitleView()->subtitle(), " | 第一章");
  tab->changeTitle("数学", "必修1");
  EXPECT_EQ(tab->navigationTitleView()->subtitle(), " | 必修1");
  // Centred on the bar below the status bar.
  EXPECT_NEAR(tab->navigationTitleView()->frame().midX(), 375.0 / 2, 1);
}

}  // namespace
}  // namespace zelvo
