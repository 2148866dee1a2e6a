/*
 * Logs out through the settings screen and its confirming alert, then logs in again within the
 * same app run. The login flag is checked on both sides of the logout, so a login page shown over
 * a session still marked as logged in fails.
 */
#include <gtest/gtest.h>

#include "src/account/screens/settings_controller.h"
#include "src/account/screens/settings_controller_cells.h"
#include "src/account/screens/zv_login_controller.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/splash_controller.h"
#include "tests/road/road_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using testing::tap;

// 设置's logout, confirmed, ends on the login page; the same student logs in again.
class LogoutRoad : public testing::RoadTest {};

TEST_F(LogoutRoad, SettingsLogoutReturnsToTheLoginPageAndTheStudentLogsInAgain) {
  launch();
  logInWithCode();
  passTheFirstRun();
  openTab(1);
  openPersonalCentreRow("设置");
  auto settings = inFront<SettingsController>();
  ASSERT_TRUE(settings);
  const auto& rows = settings->datas();
  std::int64_t logoutRow = -1;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    // The row is found by its style, not by a fixed position; a row without a style compares as
    // null and does not match.
    if (rows[index].value("style", nlohmann::json()) == SettingsController::kLogoutStyle) logoutRow = static_cast<std::int64_t>(index);
  }
  ASSERT_GE(logoutRow, 0);
  auto& table = *settings->tableView();
  // A table gives cells only for rows on screen, so the row is scrolled in and laid out before its
  // cell is asked for.
  table.scrollToRowAtIndexPath({0, logoutRow}, platform::UITableViewScrollPosition::Middle, false);
  testing::updateUI();
  auto cell = std::dynamic_pointer_cast<SettingsControllerLogOutCell>(table.cellForRowAtIndexPath({0, logoutRow}));
  ASSERT_TRUE(cell);
  tap(*cell->logoutButtonContainer());
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  alert->dismissWithClickedButtonIndex(alert->firstOtherButtonIndex(), false);

  ASSERT_TRUE(reach([&] { return inFront<ZVLoginController>() != nullptr; })) << "not on the login page";
  EXPECT_FALSE(ZelvoUserDefaults::isLogin());
  lookDayAndNight("login", [](const testing::ScreenCapture& shot, bool) { EXPECT_TRUE(shot.text("登录")); });

  logInWithCode();
  // The guide may or may not come up a second time. passTheFirstRun fails without one, so it is
  // called only when the guide is in front.
  ASSERT_TRUE(reach([&] { return inFront<StudyController>() || inFront<SplashController>(); }));
  if (inFront<SplashController>()) passTheFirstRun();
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  EXPECT_EQ(inFront<StudyController>(), studyTab());
}

}  // namespace
}  // namespace zelvo
