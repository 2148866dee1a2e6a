/*
 * Draws the study tab and checks in the screenshot where its texts and pictures lie and which
 * colours they take, by day and by night. The two textbook tests share checkTextbookPractice() for
 * the layout and add their own colour check; the third covers comprehensive practice, which has no
 * strip. Positions are in window coordinates on a screen 375 wide, with the bar from y 20 to 64.
 */
#include <gtest/gtest.h>

#include "src/core/model/color_tool.h"
#include "src/core/model/db_proxy.h"
#include "src/frame/theme/theme.h"
#include "src/practice/screens/study_banner_cell.h"
#include "tests/practice/screens/study_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;

// A picture of the theme drawn in the shot, found by its file's name.
std::optional<platform::DrawnImage> themeImage(const testkit::ScreenCapture& shot, const std::string& name) {
  for (const auto& drawn : shot.images()) {
    const auto& path = drawn.image ? drawn.image->filePath() : std::nullopt;
    if (!path) continue;
    const std::string stem = path->stem().string();
    if (stem.substr(0, stem.find('@')) == name) return drawn;
  }
  return std::nullopt;
}

class StudyLookTest : public testkit::StudyTabTest {
 protected:
  // Both values must be in place before open(). The base constructor has set stage 1, which the
  // stored question's key has to match.
  StudyLookTest() {
    // Today's question is known, so the card is the first page.
    DBProxy::update_data_withKey("dailyquestions_key-gaozhong",
                                 json{{"20260606", {{"id", "q1"}, {"description", "今日"}}}}.dump());
    storeTextbook("gaozhongshuxue", "人教A版");
  }
  CGRect bannerRect() const {
    const CGRect row = tab->treeView()->tableView()->rectForRowAtIndexPath({0, 0});
    // The null view stands for the window, so the result can be compared with the frames in the
    // screenshot.
    return tab->treeView()->tableView()->convertRectToView(row, nullptr);
  }
  // The textbook page: bar, strip, card and rows where they belong.
  void checkTextbookPractice(const testkit::ScreenCapture& shot) {
    const CGRect bar = CGRect::make(0, 20, 375, 44);
    auto title = shot.text("数学");
    // A failed ASSERT leaves this helper but not the calling test, which is why the callers look
    // up and check the chapter's text again.
    ASSERT_TRUE(title);
    EXPECT_TRUE(shot.textInside("数学", bar));
    EXPECT_NEAR(title->frame.midX(), 375.0 / 2, 20);
    auto arrow = tab->navigationTitleView()->arrowView();
    ASSERT_TRUE(arrow && arrow->image());
    EXPECT_GT(testkit::frameOnScreen(*arrow).minX(), title->frame.maxX());
    auto bag = shot.image("navigation_icon_bag");
    ASSERT_TRUE(bag);
    EXPECT_GT(bag->frame.minX(), 375 - 40);
    EXPECT_TRUE(shot.textInside("必修1", CGRect::make(0, 64, 375, 44)));
    EXPECT_TRUE(shot.textInside("必修2", CGRect::make(0, 64, 375, 44)));
    const CGRect banner = bannerRect();
    // Bar and strip end at 20 + 44 + 44 = 108, where the banner row has to begin.
    EXPECT_DOUBLE_EQ(banner.minY(), 108);
    EXPECT_TRUE(shot.textInside("06月06日已更新", banner));
    auto chapter = shot.text("第一章 集合与函数概念");
    ASSERT_TRUE(chapter);
    EXPECT_GE(chapter->frame.minY(), banner.maxY());
    EXPECT_TRUE(themeImage(shot, "icon_plus_border"));
    EXPECT_TRUE(themeImage(shot, "icon_exer_pencil"));
  }
};

TEST_F(StudyLookTest, TextbookPracticeByDay) {
  storeChoice(1, "gaozhongshuxue", "数学", 0);
  open();
  auto shot = screenshot();
  checkTextbookPractice(shot);
  const auto row = shot.text("第一章 集合与函数概念");
  ASSERT_TRUE(row);
  EXPECT_EQ(ColorTool::colorToInt(row->color),
            ColorTool::colorToInt(*Theme::defaultThemeManager().currentThemeRes()->getGlobalColor(ThemeColor::Text)));
}

TEST_F(StudyLookTest, TextbookPracticeByNight) {
  // The daily question's date is white on its banner.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF)});
  storeChoice(1, "gaozhongshuxue", "数学", 0);
  open();
  // The theme changes after the tab is built, so this checks that views already on screen take the
  // new colours.
  Theme::defaultThemeManager().changeThemeWithMode(1);
  settle();
  auto shot = screenshot();
  checkTextbookPractice(shot);
  auto night = Theme::defaultThemeManager().currentThemeRes();
  // Without this the colour check below could pass by comparing day with day.
  ASSERT_EQ(night->resMode(), ThemeResModeNight);
  const auto row = shot.text("第一章 集合与函数概念");
  ASSERT_TRUE(row);
  EXPECT_EQ(ColorTool::colorToInt(row->color), ColorTool::colorToInt(*night->getGlobalColor(ThemeColor::Text)));
}

TEST_F(StudyLookTest, ComprehensivePracticeWithAWholeGroupLeaf) {
  storeChoice(1, "gaozhongshuxue", "数学", 1);
  open();
  tab->treeView()->expandRowForItem(platform::TreeViewItem(tab->rootTreeItem()->children()->front()), false);
  settle();
  auto shot = screenshot();
  EXPECT_FALSE(shot.text("必修1"));
  EXPECT_TRUE(shot.textInside("数学", CGRect::make(0, 20, 375, 44)));
  const CGRect banner = bannerRect();
  // With the strip hidden the rows move up by its 44, from 108 to 64, directly under the bar.
  EXPECT_DOUBLE_EQ(banner.minY(), 64);
  auto group = shot.text("集合与逻辑用语");
  auto section = shot.text("常用逻辑用语");
  auto leaf = shot.text("大题精选");
  ASSERT_TRUE(group && section && leaf);
  EXPECT_GE(group->frame.minY(), banner.maxY());
  EXPECT_LT(group->frame.minY(), section->frame.minY());
  EXPECT_LT(section->frame.minY(), leaf->frame.minY());
  // The minus belongs to the group expanded above; closed groups show the plus.
  EXPECT_TRUE(themeImage(shot, "icon_minus_border"));
}

}  // namespace
}  // namespace zelvo
