#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "src/app/app_delegate.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/practice/screens/common_study_cell.h"
#include "src/practice/screens/study_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/screens/overlay_probe.h"
#include "tests/support/ui/screenshot_test.h"
#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo::testkit {

// The whole app as a person meets it: the delegate the process entry names, launched on a data
// root of its own, the sample server keeping its state there as every host, the real browser
// for the pages and the manual clock. Steps are taken through the screens' own views with the
// UI driver.
class RoadTest : public SampleServerOn<ScreenshotTest> {
 protected:
  RoadTest();
  ~RoadTest() override;

  // The screens colour their texts as the look checks' fixtures know them, and the road's
  // screens write white on the brand colour: the login's chosen segment and voice-code button,
  // the daily question's date on its banner.
  std::vector<platform::UIColor> fixedTextColours() const override {
    auto colours = themedFixedTextColours();
    colours.push_back(platform::UIColor::whiteColor());
    return colours;
  }

  // The process starts and the app launches; its first screen has appeared.
  void launch();
  // The app ends and the process with it, keeping the data root; the sample server stops too.
  // launch() starts both again, as the second `bash scripts/run` does.
  void quit();
  static std::shared_ptr<AppDelegate> app();

  // Serves the requests and lets the clock run (a quarter second a round) until the condition
  // holds; false when it never did.
  bool reach(const std::function<bool()>& condition);
  // Serves the loop, the clock standing, until the condition holds: for the browser.
  bool waitFor(const std::function<bool()>& condition);
  // The screen in front: the top of the navigation shown, or what is presented over it.
  std::shared_ptr<platform::UIViewController> screenInFront() const;
  template <class Screen>
  std::shared_ptr<Screen> inFront() const {
    return std::dynamic_pointer_cast<Screen>(screenInFront());
  }

  // The code login of the README on the login page, for the number (the README's student's
  // unless named); waits until the login page has moved on.
  void logInWithCode(const std::string& number = "");
  // Past the first-run guide and the study tab's coach mark, on the study tab.
  void passTheFirstRun();
  std::shared_ptr<StudyController> studyTab() const;
  // The study tab's mode by the selector's position (0 textbook, 1 comprehensive).
  void chooseMode(std::int32_t position);
  // The tree's row of that name, scrolled into view.
  std::shared_ptr<CommonStudyCell> row(const std::string& name);
  // The name of the first chapter or group of the tree.
  std::string firstChapter() const;
  // Taps the pencil of the row (a leaf: the row) and waits for the exercise screen.
  std::shared_ptr<BaseExerciseController> tapPencil(const std::string& name);
  // Waits until the screen's page has drawn an item and gives its qid; "" when it never did
  // (the failure says what the page showed instead).
  std::string itemShown(const ZelvoWebView& page);
  // Answers the item the page shows, rightly or wrongly, whatever its kind; waits until the
  // answer is recorded.
  void answer(ZelvoWebView& page, bool right);
  // Back to the root of the navigation shown.
  void backToRoot();
  // Taps the tab bar's item (0 学习, 1 我的).
  void openTab(std::size_t index);
  // Taps the table's row, scrolled into view.
  void tapRow(platform::UITableView& table, std::int64_t row);
  // The personal centre's row of that title, tapped; waits for what it opens.
  void openPersonalCentreRow(const std::string& title);
  static std::shared_ptr<platform::UIAlertView> shownAlert() { return OverlayProbe::shownAlert(); }

  // The screen by day and by night, as <Suite>.<Test>-<name>-day and -night, with the check run
  // on each capture; the theme switched by the manager, or as the switch given does it.
  void lookDayAndNight(const std::string& name, const std::function<void(const ScreenCapture&, bool night)>& check);
  void lookDayAndNight(const std::string& name, const std::function<void(const ScreenCapture&, bool night)>& check,
                       const std::function<void(bool night)>& switchTheme);
  // The exercise screen by day and by night, switched by its own menu: its icon row in the bar
  // and its page's colours, then the check.
  void lookAtExerciseDayAndNight(const std::string& name, BaseExerciseController& exercise,
                                 const std::function<void(const ScreenCapture&, bool night)>& check = {});
  // The exercise screen's menu entry between day and night.
  void switchExerciseTheme(BaseExerciseController& exercise);

 private:
  void endApp();

  bool launched_ = false;
};

}  // namespace zelvo::testkit
