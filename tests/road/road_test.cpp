/*
 * Drives the whole app against the sample server by taps, drags and typing, and gives the road
 * tests their shared steps. A test calls launch first, then logs in and passes the first run; the
 * later helpers expect the study tab or a screen opened from it. Nearly every step ends in reach,
 * which moves the app's clock and lets requests finish, or in waitFor, which waits for a page's
 * script. The launched_ flag records whether an app is running that the destructor still has to
 * end.
 */
#include "tests/road/road_test.h"

#include "platform/foundation/http_client.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/web_view/web_view.h"
#include "src/account/screens/personal_center_controller.h"
#include "src/account/screens/zv_login_controller.h"
#include "src/controls/popover_view.h"
#include "src/curriculum/tree_item.h"
#include "src/frame/splash_controller.h"
#include "src/frame/theme/theme.h"
#include "src/frame/zv_sliding_menu_window.h"
#include "tests/support/ui/app_events.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testing {

namespace {

using nlohmann::json;

// Rounds of a quarter second: ten seconds of the app's time.
constexpr int kReachRounds = 40;

// Answers the item the page shows, by its kind: a choice item's right or next choice, every
// right choice or one wrong one of a multiple choice, a fill-in or worked item revealed and
// assessed as right or wrong. Gives the kind of answer given, "" for an item it cannot answer.
constexpr const char* kAnswerScript = R"js((function (right) {
  var item = page.item;
  if (!item) return '';
  var options = document.querySelectorAll('.q-option');
  if (item.type === 1) {
    var wrong = item.answer % options.length + 1;
    options[(right ? item.answer : wrong) - 1].click();
    return 'choice';
  }
  if (item.type === 4) {
    var chosen = item.answer;
    if (!right) {
      chosen = [];
      for (var n = 1; n <= options.length && chosen.length === 0; ++n) {
        if (item.answer.indexOf(n) < 0) chosen.push(n);
      }
    }
    chosen.forEach(function (n) { options[n - 1].click(); });
    document.querySelector('.q-submit').click();
    return 'multiple';
  }
  var reveal = document.querySelector('.q-reveal');
  if (!reveal) return '';
  reveal.click();
  document.querySelector(right ? '.q-assess-4' : '.q-assess-2').click();
  return 'assessed';
}))js";

}  // namespace

RoadTest::RoadTest() : SampleServerOn(true) {
  // Screenshots draw the pages from the browser's own capture.
  platform::UIWebView::setDrawsPagesOnScreen(false);
}

RoadTest::~RoadTest() {
  // After quit the flag is already false, so an app that was not launched again is not ended
  // twice.
  if (launched_) endApp();
}

void RoadTest::launch() {
  ASSERT_TRUE(AppEvents::launch("AppDelegate"));
  // Set before the wait below, so the destructor ends the app even when its window never appears.
  launched_ = true;
  ASSERT_TRUE(reach([] { return app()->window() && app()->window()->rootViewController(); }));
}

// The app goes down first, while its server is still up; only then are process and server
// restarted. No app runs afterwards, so the test has to call launch again.
void RoadTest::quit() {
  endApp();
  restartProcess();
  restartServer();
}

void RoadTest::endApp() {
  settle();
  AppEvents::terminate();
  // The delegate is fetched before it is cleared below, because app() finds it only through the
  // shared application. Once cleared, app(), screenInFront and studyTab all give null.
  if (auto delegate = app(); delegate && delegate->window()) {
    delegate->window()->setRootViewController(nullptr);
    delegate->window()->setHidden(true);
  }
  platform::UIApplication::sharedApplication().setDelegate(nullptr);
  launched_ = false;
}

std::shared_ptr<AppDelegate> RoadTest::app() {
  return std::dynamic_pointer_cast<AppDelegate>(platform::UIApplication::sharedApplication().delegate());
}

// Lets pending requests finish, refreshes the UI and tests the condition, then moves the clock a
// quarter second and tries again. A condition that already holds costs no app time; one that never
// holds is tested 41 times, the last after the full ten seconds. Requests that do not finish end
// it at once with false. The condition runs repeatedly, so it may assign a result but must bear
// being called again.
bool RoadTest::reach(const std::function<bool()>& condition) {
  for (int round = 0; round < kReachRounds; ++round) {
    if (!loop().runUntil([] { return platform::HttpClient::shared().pendingCount() == 0; })) return false;
    updateUI();
    if (condition()) return true;
    loop().advance(0.25);
  }
  updateUI();
  return condition();
}

// For what happens inside a page: the condition goes straight to the loop with the browser's time
// limit, without the UI refresh and quarter-second steps of reach.
bool RoadTest::waitFor(const std::function<bool()>& condition) { return loop().runUntil(condition, kBrowserWait); }

std::shared_ptr<platform::UIViewController> RoadTest::screenInFront() const {
  auto window = app() ? std::dynamic_pointer_cast<ZVSlidingMenuWindow>(app()->window()) : nullptr;
  return window ? window->visibleViewController() : nullptr;
}

void RoadTest::logInWithCode(const std::string& number) {
  auto page = inFront<ZVLoginController>();
  ASSERT_TRUE(page) << "the login page is not in front";
  // An empty number stands for the sample student's own phone.
  type(*page->phoneInputField(), number.empty() ? phone() : number);
  tap(*page->sendDynamicCodeButton());
  // The page records the number once the code has been asked for; logging in waits for that.
  ASSERT_TRUE(reach([&] { return page->recordedPhoneNumber().has_value(); }));
  // The code goes into the same field that the password login uses.
  type(*page->passwordInputField(), smsCode());
  tap(*page->loginButton());
  ASSERT_TRUE(reach([&] { return inFront<ZVLoginController>() != page; })) << "the login page stays";
}

void RoadTest::passTheFirstRun() {
  ASSERT_TRUE(reach([&] { return inFront<SplashController>() != nullptr; })) << "no guide";
  auto guide = inFront<SplashController>();
  // Page by page with a finger, then a pull past the last picture.
  const auto pages = guide->imagesNames().size();
  // Three pictures allow at most five drags, 0 to 4: two to reach the last, one to pull past it
  // and two to spare. The loop stops as soon as the guide is no longer in front.
  for (std::size_t drag = 0; drag <= pages + 1 && inFront<SplashController>() == guide; ++drag) {
    pan(*guide->view(), {340, 300}, {40, 300}, 0.3, 10);
    loop().advance(1);
  }
  // The coach mark over the tab, gone at a tap.
  auto tab = studyTab();
  // The coach mark is optional here: if it does not show, reach runs out its ten seconds and the
  // step is passed over without a failure.
  if (reach([&] { return tab->hintView() && tab->hintView()->contentView()->superview(); })) {
    tap(*tab->hintView()->contentView());
    ASSERT_TRUE(reach([&] { return !tab->hintView()->contentView()->superview(); }));
  }
}

std::shared_ptr<StudyController> RoadTest::studyTab() const {
  auto tabs = app() ? app()->rootController() : nullptr;
  if (!tabs || tabs->viewControllers().empty()) return nullptr;
  auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(tabs->viewControllers()[0]);
  // The front of the stack is its root, so the study tab is found even while other screens are
  // pushed over it.
  return navigation ? std::dynamic_pointer_cast<StudyController>(navigation->viewControllers().front()) : nullptr;
}

void RoadTest::chooseMode(std::int32_t position) {
  auto tab = studyTab();
  ASSERT_TRUE(tab);
  // Nothing is tapped when the mode is already set. Otherwise position serves both as the index of
  // the icon and as the expected mode, so the icons must stand in the order of the mode values.
  if (tab->currentExerMode() == position) return;
  // The bar shows its buttons in full only over the top of the tree.
  tab->treeView()->tableView()->scrollToRowAtIndexPath({0, 0}, platform::UITableViewScrollPosition::Top, false);
  loop().advance(1);
  updateUI();
  tap(*tab->moduleButton());
  ASSERT_TRUE(reach([&] { return tab->moduleSelectorView() != nullptr; }));
  loop().advance(1);
  tap(*tab->moduleSelectorView()->allIconViews().at(static_cast<std::size_t>(position)));
  ASSERT_TRUE(reach([&] { return tab->currentExerMode() == position; }));
  loop().advance(1);
}

// Searches the rows the tree currently has, so a section is found only after its chapter has been
// opened. The first of several equal names wins.
std::shared_ptr<CommonStudyCell> RoadTest::row(const std::string& name) {
  auto& tree = *studyTab()->treeView();
  for (std::int64_t index = 0; index < tree.numberOfRows(); ++index) {
    auto node = tree.itemForRow(index).as<TreeItem>();
    if (!node || node->content()->name() != name) continue;
    // The row must be on screen and laid out before the tree can give its cell.
    tree.tableView()->scrollToRowAtIndexPath({0, index}, platform::UITableViewScrollPosition::Middle, false);
    updateUI();
    return std::dynamic_pointer_cast<CommonStudyCell>(tree.cellForItem(platform::TreeViewItem(node)));
  }
  ADD_FAILURE() << "no row " << name;
  return nullptr;
}

std::string RoadTest::firstChapter() const {
  auto root = studyTab()->rootTreeItem();
  // Gives "" while the tree has no chapters, so callers can wait or assert on it.
  if (!root || !root->children() || root->children()->empty()) return "";
  return root->children()->front()->content()->name().value_or("");
}

std::shared_ptr<BaseExerciseController> RoadTest::tapPencil(const std::string& name) {
  auto cell = row(name);
  if (!cell) return nullptr;
  // A leaf's pencil is not a button of its own: the tap on it selects the row, which opens the
  // leaf's practice.
  tap(*cell->exerIconMark());
  std::shared_ptr<BaseExerciseController> exercise;
  // A non-fatal check, as fatal ones need a function returning void; the caller gets null and has
  // to assert on it.
  EXPECT_TRUE(reach([&] { return (exercise = inFront<BaseExerciseController>()) != nullptr; }))
      << "the pencil of " << name << " opened nothing";
  loop().advance(1);
  // The exercise screen's coach mark, gone at a tap.
  if (exercise && exercise->hintView() && exercise->hintView()->contentView()->superview()) {
    tap(*exercise->hintView()->contentView());
    loop().advance(1);
  }
  return exercise;
}

std::string RoadTest::itemShown(const ZelvoWebView& view) {
  auto& page = const_cast<ZelvoWebView&>(view);
  // Three states: an item, a page that says it has none, and "" while neither is there yet, which
  // is the one to wait out.
  auto state = [&] {
    return page.invokeJSfunction("page.item ? 'item' : (document.querySelector('.q-empty') ? 'empty' : '')");
  };
  const bool ended = waitFor([&] { return !state().empty(); });
  if (!ended || state() != "item") {
    ADD_FAILURE() << "the page shows " << page.invokeJSfunction("document.getElementById('question').textContent");
    return "";
  }
  return page.invokeJSfunction("String(page.qid)");
}

void RoadTest::answer(ZelvoWebView& page, bool right) {
  const auto shown = page.invokeJSfunction("String(page.qid)");
  // The script is a function in parentheses, so appending "(true)" or "(false)" calls it. For a
  // wrong choice it takes the next option and wraps around: with four options, answer 2 gives 3
  // and answer 4 gives 4 % 4 + 1 = 1.
  ASSERT_NE(page.invokeJSfunction(std::string(kAnswerScript) + "(" + (right ? "true" : "false") + ")"), "")
      << "cannot answer " << shown;
  // The page marks the item as answered first; only then is it worth waiting for the requests that
  // follow.
  ASSERT_TRUE(waitFor([&] { return page.invokeJSfunction("String(page.answered)") == "true"; }));
  // The answer is recorded and reported on the native side.
  ASSERT_TRUE(reach([] { return platform::HttpClient::shared().pendingCount() == 0; }));
}

void RoadTest::backToRoot() {
  auto front = screenInFront();
  ASSERT_TRUE(front && front->navigationController());
  // Pops the stack of the screen in front, so the selected tab stays the same. Without animation,
  // the root is there at once.
  front->navigationController()->popToRootViewControllerAnimated(false);
  loop().advance(1);
  updateUI();
}

void RoadTest::openTab(std::size_t index) {
  auto tabs = app()->rootController();
  ASSERT_TRUE(tabs);
  tap(*tabs->tabBar()->buttons().at(index));
  ASSERT_TRUE(reach([&] { return tabs->selectedIndex() == index; }));
  loop().advance(1);
}

void RoadTest::tapRow(platform::UITableView& table, std::int64_t row) {
  table.scrollToRowAtIndexPath({0, row}, platform::UITableViewScrollPosition::Middle, false);
  updateUI();
  auto cell = table.cellForRowAtIndexPath({0, row});
  ASSERT_TRUE(cell) << "no row " << row;
  tap(*cell);
  loop().advance(1);
}

void RoadTest::openPersonalCentreRow(const std::string& title) {
  auto centre = inFront<PersonalCenterController>();
  ASSERT_TRUE(centre) << "the personal centre is not in front";
  // The coach mark is tapped away first, or the tap meant for the row could land on it.
  if (centre->hintView() && centre->hintView()->contentView()->superview()) {
    tap(*centre->hintView()->contentView());
    loop().advance(1);
  }
  const auto& rows = centre->datas();
  for (std::size_t index = 0; index < rows.size(); ++index) {
    // A row without a title compares as null and is passed over.
    if (rows[index].value("title", json()) != title) continue;
    tapRow(*centre->tableView(), static_cast<std::int64_t>(index));
    ASSERT_TRUE(reach([&] { return screenInFront() != centre; })) << title << " opened nothing";
    loop().advance(1);
    return;
  }
  FAIL() << "no row " << title;
}

// Looks only at the direct subviews of each window and gives the first alert found, or null.
std::shared_ptr<platform::UIAlertView> RoadTest::shownAlert() {
  for (auto& window : platform::UIApplication::sharedApplication().windows()) {
    for (auto& view : window->subviews()) {
      if (auto alert = std::dynamic_pointer_cast<platform::UIAlertView>(view)) return alert;
    }
  }
  return nullptr;
}

// Flips the theme through the exercise's own menu, whichever mode is on; a caller that wants a
// certain mode has to check the current one first.
void RoadTest::switchExerciseTheme(BaseExerciseController& exercise) {
  exercise.rightMenuButtonClick();
  loop().advance(0.5);
  std::shared_ptr<PopoverView> menu;
  std::vector<std::shared_ptr<platform::UIView>> views;
  for (auto& window : platform::UIApplication::sharedApplication().windows()) views.push_back(window);
  // Walks the view trees of all windows with a stack, as the menu may hang at any depth, and stops
  // at the first one found.
  while (!views.empty() && !menu) {
    auto view = views.back();
    views.pop_back();
    menu = std::dynamic_pointer_cast<PopoverView>(view);
    for (const auto& child : view->subviews()) views.push_back(child);
  }
  ASSERT_TRUE(menu) << "no menu";
  // Entry 0 is chosen by calling the exercise's handler directly, not by a tap.
  exercise.popoverView(*menu, 0);
  loop().advance(1);
  // Read after the switch, so it names the new mode, which the body class of the page currently
  // shown must come to match.
  const std::string mode = Theme::defaultThemeManager().currentMode() == ThemeModeNight ? "night" : "day";
  auto& page = exercise.isMainWebViewAsCurrent() ? *exercise.webView() : *exercise.cachedWebView();
  ASSERT_TRUE(waitFor([&] { return page.invokeJSfunction("document.body.className") == mode; }));
}

void RoadTest::lookDayAndNight(const std::string& name,
                               const std::function<void(const ScreenCapture&, bool night)>& check) {
  // Screens without a theme menu of their own get the mode set directly on the theme manager.
  lookDayAndNight(name, check, [](bool night) {
    Theme::defaultThemeManager().changeThemeWithMode(night ? ThemeModeNight : ThemeModeDay);
  });
}

void RoadTest::lookDayAndNight(const std::string& name,
                               const std::function<void(const ScreenCapture&, bool night)>& check,
                               const std::function<void(bool night)>& switchTheme) {
  for (const bool night : {false, true}) {
    // Started by day, the first round switches nothing; started by night, it goes to day first.
    // The second round always switches to night.
    if (night || Theme::defaultThemeManager().currentMode() == ThemeModeNight) switchTheme(night);
    loop().advance(1);
    // Pages follow the theme through their script.
    waitFor([] { return platform::HttpClient::shared().pendingCount() == 0; });
    updateUI();
    check(screenshot(name + (night ? "-night" : "-day")), night);
  }
  // Back to day for the steps that follow. A fatal assertion in check leaves only that callback,
  // so this still runs.
  switchTheme(false);
  loop().advance(1);
}

void RoadTest::lookAtExerciseDayAndNight(const std::string& name, BaseExerciseController& exercise,
                                         const std::function<void(const ScreenCapture&, bool night)>& check) {
  lookDayAndNight(
      name,
      [&](const ScreenCapture& shot, bool night) {
        const std::string suffix = night ? "_night" : "_day";
        auto pen = shot.image("navigation_pen_button" + suffix);
        std::string drawn;
        for (const auto& image : shot.images()) drawn += (image.image ? image.image->name() : "?") + " ";
        // The pen's centre has to lie in the bar from y = 20 to 64; the names of all drawn images
        // go into the message to show what was there instead.
        EXPECT_TRUE(pen && platform::CGRect({0, 20}, {375, 44}).contains(pen->frame.center())) << "no icon row: " << drawn;
        const auto page = shot.pixelAt({187, 650});
        if (night) {
          EXPECT_LT(page.r, 80);
        } else {
          EXPECT_GT(page.r, 200);
        }
        // The caller's own check is optional and runs after the common ones.
        if (check) check(shot, night);
      },
      [&](bool night) {
        const bool shown = Theme::defaultThemeManager().currentMode() == ThemeModeNight;
        // The menu entry only toggles, so using it when the wanted mode is already on would turn
        // it the wrong way.
        if (shown != night) switchExerciseTheme(exercise);
      });
}

}  // namespace zelvo::testing
