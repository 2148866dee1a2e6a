/*
 * Draws two study setup screens and checks the picture itself: where texts stand, how an icon is
 * tinted and what colour single pixels have. Each test puts its stage and stored data in place
 * before it creates the screen, then shows it through push and takes a screenshot.
 */
#include <gtest/gtest.h>

#include "platform/ui/navigation_controller.h"
#include "src/core/model/color_tool.h"
#include "src/curriculum/screens/first_config_material_cell.h"
#include "src/curriculum/screens/first_config_material_controller.h"
#include "src/curriculum/screens/study_info_controller.h"
#include "tests/curriculum/screens/study_setup_fixture.h"

namespace zelvo {
namespace {

using platform::CGRect;

class StudySetupLookTest : public testing::StudySetupTest {
 protected:
  // The screen is pushed from an opener, and settle ends the animated transition so that a
  // screenshot taken afterwards shows the page at rest.
  void push(const std::shared_ptr<platform::UIViewController>& screen) {
    auto opener = std::make_shared<BaseThemableController>();
    showInNavigation(opener);
    opener->startViewController(screen, true);
    settle();
  }
};

TEST_F(StudySetupLookTest, TheTextbookPageTintsItsRowsAboveTheFinishBar) {
  Stage::defaultStage().setCurrentZelvoStage(1);
  CourseProxy::getInstance().setMaterialName("人教B版", "gaozhongshuxue", false);
  auto page = BaseThemableController::newInstance<FirstConfigMaterialController>();
  page->setTitle("设置教材");
  push(page);
  auto shot = screenshot();
  ASSERT_TRUE(shot.text("数学"));
  ASSERT_TRUE(shot.text("人教B版"));
  EXPECT_NEAR(shot.text("人教B版")->frame.midY(), shot.text("数学")->frame.midY(), 2);
  EXPECT_GT(shot.text("人教B版")->frame.minX(), shot.text("数学")->frame.maxX());
  // The mathematics icon in its sky blue.
  auto cell = std::dynamic_pointer_cast<FirstConfigMaterialCell>(
      page->tableView()->cellForRowAtIndexPath(platform::NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  // A template image is drawn in its view's tint, so the colour checked next reaches the drawn
  // icon only in this mode.
  EXPECT_EQ(cell->icon()->image()->renderingMode(), platform::UIImageRenderingMode::AlwaysTemplate);
  EXPECT_EQ(ColorTool::colorToInt(cell->icon()->tintColor()), static_cast<std::int32_t>(0xFF00BFFF));
  ASSERT_TRUE(shot.image("shuxue"));
  ASSERT_TRUE(shot.text("请设置"));
  ASSERT_TRUE(shot.text("完成设置"));
  const CGRect bar = page->bottomBarBackground()->convertRectToView(page->bottomBarBackground()->bounds(), nullptr);
  EXPECT_EQ(bar, CGRect::make(0, 599, 375, 68));
  EXPECT_TRUE(bar.contains({shot.text("完成设置")->frame.midX(), shot.text("完成设置")->frame.midY()}));
  // The bar is 375 wide, so the sample lies at x = 187.5 - 60 = 127.5, away from the middle of the
  // bar.
  auto yellow = shot.pixelAt({bar.midX() - 60, bar.midY()});
  EXPECT_EQ(yellow.r, 0xFF);
  EXPECT_EQ(yellow.g, 0xCC);
}

TEST_F(StudySetupLookTest, TheStudyInformationOfASeniorEndsWithItsNote) {
  UserInfoEntity user;
  user.setTargetYear(2027);
  user.setTargetRegion(std::string("北京"));
  user.setSchool(std::string("一中"));
  user.setSubjectCategory(1);
  ZelvoDB::defaultDatabase().insertUserInfo(user);
  Stage::defaultStage().setCurrentZelvoStage(1);
  auto info = std::make_shared<StudyInfoController>();
  info->setTitle("学习信息");
  push(info);
  auto shot = screenshot();
  // Carries the top edge of the previous title, so each title must start lower than the one before
  // it. After the loop it holds the top of 教材设置, which the note must lie below.
  double lastRow = 0;
  for (const char* title : {"学习计划", "学习阶段", "考试年份", "考试省份", "学校", "文理", "教材设置"}) {
    SCOPED_TRACE(title);
    auto drawn = shot.text(title);
    ASSERT_TRUE(drawn);
    EXPECT_GT(drawn->frame.minY(), lastRow);
    lastRow = drawn->frame.minY();
  }
  for (const char* value : {"高中", "2027", "北京", "一中", "理科"}) EXPECT_TRUE(shot.text(value)) << value;
  EXPECT_NEAR(shot.text("理科")->frame.midY(), shot.text("文理")->frame.midY(), 2);
  EXPECT_GT(shot.text("理科")->frame.minX(), 187);
  // Searches by a fragment of the note and takes the capture as a parameter, so one search serves
  // the day and the night picture. nullopt means that no drawn text contains the fragment.
  auto note = [](const testing::ScreenCapture& capture) -> std::optional<CGRect> {
    for (const auto& text : capture.texts()) {
      if (text.text.find("教材等为你精准出题") != std::string::npos) return text.frame;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(note(shot));
  EXPECT_GT(note(shot)->minY(), lastRow);

  // At night the notes stand on the page's colour, as the rows around them do, not on white.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  settle();
  auto night = screenshot();
  ASSERT_TRUE(note(night));
  // Both points lie near the page's side edges, level with the middle of the note. A white backing
  // would give 0xFF in red, where less than 0x60 is required.
  for (auto point : {platform::CGPoint{4, note(night)->midY()}, platform::CGPoint{370, note(night)->midY()}}) {
    EXPECT_LT(night.pixelAt(point).r, 0x60) << point.x;
  }
}

}  // namespace
}  // namespace zelvo
