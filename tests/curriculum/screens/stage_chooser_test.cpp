/*
 * Taps the rows of the stage chooser and checks the stored stage, the announcement and the profile
 * screen that is presented, then looks at the layout and at the empty pre-setting list. Rows 1 and
 * 3 are the choices, senior (stage 1) and junior (stage 0), with spacers in rows 0 and 2. A test
 * sets its stage before open(), which throws away what has been announced so far.
 */
#include <gtest/gtest.h>

#include "src/account/screens/profile_controller.h"
#include "src/controls/list_cells.h"
#include "src/curriculum/screens/choose_stage_controller.h"
#include "src/curriculum/screens/pre_setting_controller.h"
#include "tests/curriculum/screens/study_setup_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSIndexPath;

class StageChooserTest : public testing::StudySetupTest {
 protected:
  void open() {
    chooser = std::make_shared<ChooseStageController>();
    navigation = showInNavigation(chooser);
    changes->take();
  }
  // The cell is dereferenced without a check, so the row must be one of the four that exist, 0 to
  // 3.
  void tapRow(std::int64_t row) {
    testing::tap(*chooser->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    settle();
  }
  // Null both when nothing is presented and when the presented screen is not a profile.
  std::shared_ptr<ProfileController> presentedProfile() const {
    return std::dynamic_pointer_cast<ProfileController>(chooser->presentedViewController());
  }

  std::shared_ptr<ChooseStageController> chooser;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(StageChooserTest, AChoiceIsStoredAndAnnouncedThenTheProfileOpensInPreSettingMode) {
  useStage(2);
  open();
  tapRow(1);
  EXPECT_EQ(Stage::defaultStage().currentZelvoStage(), 1);
  // One tap makes exactly one announcement, and it carries the new stage and the one it replaces.
  EXPECT_EQ(changes->take(), (std::vector<json>{{{"user_data_changed_key", 1},
                                                 {"user_data_changed_new_value", 1},
                                                 {"user_data_changed_old_value", 2}}}));
  auto profile = presentedProfile();
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->inPreSettingMode());
  // Closing the profile keeps the choice.
  chooser->dismissViewControllerAnimated(false);
  settle();
  EXPECT_EQ(Stage::defaultStage().currentZelvoStage(), 1);
}

TEST_F(StageChooserTest, TheStoredStageAnnouncesNothingAndStillOpensTheProfile) {
  // Row 3 is the junior choice, which is stage 0 already, so the tap changes nothing that could be
  // announced.
  useStage(0);
  open();
  tapRow(3);
  EXPECT_EQ(Stage::defaultStage().currentZelvoStage(), 0);
  EXPECT_TRUE(changes->take().empty());
  ASSERT_TRUE(presentedProfile());
  EXPECT_TRUE(presentedProfile()->inPreSettingMode());
}

TEST_F(StageChooserTest, SpacersDoNothing) {
  useStage(2);
  open();
  for (std::int64_t row : {0, 2}) tapRow(row);
  EXPECT_EQ(Stage::defaultStage().currentZelvoStage(), 2);
  EXPECT_TRUE(changes->take().empty());
  EXPECT_FALSE(chooser->presentedViewController());
}

TEST_F(StageChooserTest, TheChoicesSitBetweenSpacersUnderTheTitle) {
  open();
  ASSERT_EQ(chooser->tableView()->numberOfRowsInSection(0), 4);
  auto shot = screenshot();
  auto title = shot.text("初高中选择");
  auto senior = shot.text("高中");
  auto junior = shot.text("初中");
  ASSERT_TRUE(title);
  ASSERT_TRUE(senior);
  ASSERT_TRUE(junior);
  EXPECT_NEAR(title->frame.midX(), 187.5, 1);
  // Under the bar, a 10-point spacer before each 44-point choice.
  EXPECT_NEAR(senior->frame.midY(), 64 + 10 + 22, 2);
  EXPECT_NEAR(junior->frame.midY(), 64 + 10 + 44 + 10 + 22, 2);
  EXPECT_LT(senior->frame.minX(), 187.5);
}

TEST_F(StageChooserTest, ThePreSettingListIsEmptyWithoutPullToRefresh) {
  // This list is a different screen, so it is shown directly and open() is not used.
  auto list = std::make_shared<PreSettingController>();
  showInNavigation(list);
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_FALSE(list->refreshControl());
}

}  // namespace
}  // namespace zelvo
