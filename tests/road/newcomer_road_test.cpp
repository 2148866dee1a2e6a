/*
 * Takes an unregistered number from the login page through registration and the first-run
 * configuration to an answered exercise. Each stage waits for the next controller to come to the
 * front before touching its fields, because the requests in between are answered asynchronously.
 * The guide and coach mark come only after the configuration is finished, so passTheFirstRun is
 * called after the start button.
 */
#include <gtest/gtest.h>

#include "src/account/screens/zv_login_controller.h"
#include "src/account/screens/zv_register_controller.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/screens/zv_first_config_controller.h"
#include "tests/road/road_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using testing::tap;
using testing::type;

// Index into the configuration screen's contentViews, whose row containers pick taps.
constexpr std::size_t kSeniorPage = 0;

// The number the README keeps free registers, sets its study up and practises.
class NewcomerRoad : public testing::RoadTest {
 protected:
  // Opens a row's list on the senior page and picks an entry.
  void pick(ZVFirstConfigController& setup, std::size_t row, std::size_t entry) {
    tap(*setup.contentViews()[kSeniorPage]->itemContainers()[row]);
    // Read after the tap, since the tap is what opens the list. A failed assertion leaves only
    // this helper, and the test itself goes on.
    auto dialog = setup.selectorDialog();
    ASSERT_TRUE(dialog) << "row " << row << " opened no list";
    tap(*dialog->itemContainers()[entry]);
    loop().advance(1);
  }
};

TEST_F(NewcomerRoad, ANewNumberRegistersSetsItsStudyUpAndPractisesAChapter) {
  launch();
  auto login = inFront<ZVLoginController>();
  ASSERT_TRUE(login);
  login->segmentControl()->setSelectedSegmentIndex(ZVLoginController::kPasswordSegment);
  login->segmentControlClick(*login->segmentControl());
  tap(*login->registerButton());
  std::shared_ptr<ZVRegisterController> registration;
  ASSERT_TRUE(reach([&] { return (registration = inFront<ZVRegisterController>()) != nullptr; }));
  type(*registration->phoneInputField(), unregistered());
  tap(*registration->sendDynamicCodeButton());
  // The code is typed only once the button reports that sending is in progress.
  ASSERT_TRUE(reach([&] { return registration->dynamicButtonInProgress(); }));
  type(*registration->dynamicCodeInputField(), smsCode());
  type(*registration->passwordInputField(), "Zv8Fresh2026");
  tap(*registration->registerButton());

  std::shared_ptr<ZVFirstConfigController> setup;
  ASSERT_TRUE(reach([&] { return (setup = inFront<ZVFirstConfigController>()) != nullptr; })) << "no first-run configuration";
  loop().advance(1);
  // Rows and entries count from 0, so this takes the second entry of the first row.
  pick(*setup, 0, 1);  // the exam year
  pick(*setup, 1, 2);  // the province
  pick(*setup, 2, 1);  // science
  lookDayAndNight("setup", [&](const testing::ScreenCapture& shot, bool) { EXPECT_TRUE(shot.text("开始学习")); });
  tap(*setup->startStudyButton());

  passTheFirstRun();
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  EXPECT_EQ(ZelvoUserDefaults::getStage(), 1);
  // An empty tree makes firstChapter give "", for which tapPencil finds no row and returns null.
  auto exercise = tapPencil(firstChapter());
  ASSERT_TRUE(exercise);
  ASSERT_FALSE(itemShown(*exercise->webView()).empty());
  answer(*exercise->webView(), true);
  lookAtExerciseDayAndNight("exercise", *exercise);
}

}  // namespace
}  // namespace zelvo
