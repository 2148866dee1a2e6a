/*
 * Runs the same login road twice, once by SMS code and once by password, chosen by the bool
 * parameter. Both ways meet again at the first-run guide, after which the stored login state, the
 * nickname in the database and the drawn study tab are checked against the sample student.
 */
#include <gtest/gtest.h>

#include "src/account/screens/zv_login_controller.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "tests/road/road_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using testkit::tap;
using testkit::type;

// A fresh install logs in with the README's number, by SMS code or by the student's password,
// and reaches the study tab through the first-run guide and the coach mark.
class LoginRoad : public testkit::RoadTest, public ::testing::WithParamInterface<bool> {
 protected:
  void logInWithPassword() {
    auto page = inFront<ZVLoginController>();
    ASSERT_TRUE(page) << "the login page is not in front";
    page->segmentControl()->setSelectedSegmentIndex(ZVLoginController::kPasswordSegment);
    // UIKit sends no action for an index set from code, so the handler is called by hand to bring
    // up the password form.
    page->segmentControlClick(*page->segmentControl());
    type(*page->phoneInputField(), phone());
    type(*page->passwordInputField(), student()["password"].get<std::string>());
    tap(*page->loginButton());
    // Whatever replaces this page ends the wait, even a screen of another type, for which inFront
    // gives null.
    ASSERT_TRUE(reach([&] { return inFront<ZVLoginController>() != page; })) << "the login page stays";
  }
};

TEST_P(LoginRoad, TheReadmesLoginPassesTheGuideAndTheCoachMarkToTheStudyTab) {
  const bool byCode = GetParam();
  launch();
  lookDayAndNight("login", [](const testkit::ScreenCapture& shot, bool) { EXPECT_TRUE(shot.text("登录")); });
  if (byCode) {
    logInWithCode();
  } else {
    logInWithPassword();
  }
  passTheFirstRun();
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  EXPECT_FALSE(ZelvoUserDefaults::isFirstTimeVisit());
  EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->nickName(), student()["nick"].get<std::string>());
  auto tab = studyTab();
  // studyTab looks the controller up in the tab bar, inFront takes the visible screen; they are
  // equal only when nothing lies over the tab.
  ASSERT_EQ(inFront<StudyController>(), tab);
  EXPECT_FALSE(firstChapter().empty());
  lookDayAndNight("study", [&](const testkit::ScreenCapture& shot, bool) {
    EXPECT_TRUE(shot.text(tab->cachedKemuTitle())) << tab->cachedKemuTitle();
    EXPECT_TRUE(shot.text(firstChapter())) << firstChapter();
    // The tab bar's pictures and the study mode's picture on the bar's left button are drawn.
    for (const char* icon : {"tab_sync_highlight", "tab_personal_normal"}) {
      auto drawn = shot.image(icon);
      ASSERT_TRUE(drawn) << icon;
      // 667 - 49 is 618, so the top edge of each picture must lie below y = 618.
      EXPECT_GT(drawn->frame.minY(), 667 - 49) << icon;
    }
    bool inked = false;
    // Looks point by point for one clearly blue pixel and stops at the first: red 20 with blue 130
    // counts, as 130 > 120, while blue 120 does not.
    for (double x = 14; x < 56 && !inked; x += 1) {
      for (double y = 30; y < 54 && !inked; y += 1) {
        const auto pixel = shot.pixelAt({x, y});
        inked = pixel.b > pixel.r + 100;
      }
    }
    EXPECT_TRUE(inked) << "the left bar button shows no picture";
  });
}

// Bool() yields false and true, which name the runs ByPassword and ByCode.
INSTANTIATE_TEST_SUITE_P(Road, LoginRoad, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "ByCode" : "ByPassword"); });

}  // namespace
}  // namespace zelvo
