#include <gtest/gtest.h>

#include "platform/ui/navigation_controller.h"
#include "src/core/model/color_tool.h"
#include "src/curriculum/screens/first_config_material_cell.h"
#include "src/curriculum/screens/first_config_material_controller.h"
#include "tests/curriculum/screens/study_setup_fixture.h"

namespace zelvo {
namespace {

using platform::CGRect;

class StudySetupLookTest : public testing::StudySetupTest {
 protected:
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
  EXPECT_EQ(cell->icon()->image()->renderingMode(), platform::UIImageRenderingMode::AlwaysTemplate);
  EXPECT_EQ(ColorTool::colorToInt(cell->icon()->tintColor()), static_cast<std::int32_t>(0xFF00BFFF));
  ASSERT_TRUE(shot.image("shuxue"));
  ASSERT_TRUE(shot.text("请设置"));
  ASSERT_TRUE(shot.text("完成设置"));
  const CGRect bar = page->bottomBarBackground()->convertRectToView(page->bottomBarBackground()->bounds(), nullptr);
  EXPECT_EQ(bar, CGRect::make(0, 599, 375, 68));
  EXPECT_TRUE(bar.contains({shot.text("完成设置")->frame.midX(), shot.text("完成设置")->frame.midY()}));
  auto yellow = shot.pixelAt({bar.midX() - 60, bar.midY()});
  EXPECT_EQ(yellow.r, 0xFF);
  EXPECT_EQ(yellow.g, 0xCC);
}

}  // namespace
}  // namespace zelvo
