/*
 * Drives the controls around the exercise page, such as swipes, the menu and the icon row, against
 * page hosts that record loads and scripts. Tests act through gestures, taps, page messages or
 * direct handler calls, then compare the screen's state with what reached the web views, the
 * stores and the navigation stack. The star, ask and share actions need a current item, which
 * exists only after nextQuestion() has run. Answer counters, theme and the plan-screen maker
 * outlive a single screen, so tests that depend on them set them before opening one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/clock.h"
#include "platform/foundation/json_values.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/stage.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_store.h"
#include "src/practice/screens/plan_controller.h"
#include "tests/practice/screens/exercise_fixture.h"
#include "tests/support/fake_social_app.h"
#include "tests/support/screens/screen_stand_ins.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::UISwipeGestureRecognizerDirectionLeft;
using platform::UISwipeGestureRecognizerDirectionRight;

constexpr std::int32_t kExerciseControlsMath = 1;
constexpr const char* kExerciseControlsTopic = "集合";

// Searches depth first and returns the first popover met, testing a child before going into it.
// The view passed in is not itself tested, and null means there is none below it.
std::shared_ptr<PopoverView> findPopover(const platform::UIView& view) {
  for (const auto& child : view.subviews()) {
    if (auto popover = std::dynamic_pointer_cast<PopoverView>(child)) return popover;
    if (auto inside = findPopover(*child)) return inside;
  }
  return nullptr;
}

// Looks for the exact text anywhere in the recorded scripts. A match proves that the script ran at
// some point, not that it was the latest. The reference cast throws if the view's host is not a
// scripted one.
bool evaluated(const ZelvoWebView& view, const std::string& script) {
  const auto& scripts = dynamic_cast<platform::ScriptedPageHost&>(view.pageHost()).evaluatedScripts();
  return std::find(scripts.begin(), scripts.end(), script) != scripts.end();
}

class ExerciseControlsTest : public testkit::ExerciseTest {
 protected:
  ExerciseControlsTest() {
    ZelvoUserDefaults::insertBool(false, "first_visit_exercise_page");
    // Filed under the same course, topic and task type that practice() launches with, so the
    // screen finds p1 to p5.
    ItemStore::storeData(kExerciseControlsMath, kExerciseControlsTopic, 287, json{"p1", "p2", "p3", "p4", "p5"});
    // Replaces the plan page by an empty controller and keeps every one made, so a test can count
    // how often the screen asked for it.
    BaseExerciseController::setPlanScreenMaker([this] {
      plans.push_back(std::make_shared<platform::UIViewController>());
      return plans.back();
    });
  }
  // The maker is static and captures this fixture, so it has to be cleared before the fixture is
  // gone. Otherwise a later screen would call into a dead object.
  ~ExerciseControlsTest() override { BaseExerciseController::setPlanScreenMaker(nullptr); }

  static json practice() { return launch(1, 4, {{"tasktype", 287}}, {{"kemu_subject_string", kExerciseControlsTopic}}); }
  // The current position counts from 1, so review(5, 5) stands on the last item.
  static json review(std::int64_t current, std::int64_t total) {
    return launch(3, 1, {{"current", current}, {"total", total}});
  }
  std::shared_ptr<TitleIcon> icon(std::int64_t position) {
    return screen->titleIconView()->getTitleIconByIndex(position);
  }
  // The row holds pen, ask and star at 0, 1 and 2. The image name ends in the theme, so
  // expectations have to include it.
  std::string favoriteIconName() { return icon(2)->icon()->image()->name(); }
  // Swipes over the page and lets the slide end.
  void swipeAndSettle(unsigned direction) {
    testkit::swipe(*screen->view(), direction);
    // One second is more than the slide needs; the first test finds it over after half a second.
    loop().advance(1);
  }

  // In the order of creation, so back() is the page pushed last.
  std::vector<std::shared_ptr<platform::UIViewController>> plans;
};

TEST_F(ExerciseControlsTest, ALeftSwipeSlidesTheNextItemInFromTheHiddenView) {
  auto exercise = open(review(1, 5));
  const double width = exercise->webView()->frame().width();
  // There is nothing before item 1, so the swipe must leave the position alone and the hidden view
  // unloaded.
  swipeAndSettle(UISwipeGestureRecognizerDirectionRight);
  EXPECT_EQ(exercise->currentQuestion(), 1);
  EXPECT_EQ(loadedPage(*exercise->cachedWebView()), "");

  testkit::swipe(*exercise->view(), UISwipeGestureRecognizerDirectionLeft);
  // Position and load change at once, before the animation has moved on. That is why the next page
  // can already be loading while it slides in.
  EXPECT_TRUE(exercise->inSwipeProcess());
  EXPECT_EQ(exercise->configParams()["current"], 2);
  EXPECT_EQ(loadedPage(*exercise->cachedWebView()), "test_light.html");
  // A swipe while the slide runs is ignored.
  exercise->handleSwipeLeftGestureRecognizer();
  // Had the second swipe counted, the position would be 3 by now.
  EXPECT_EQ(exercise->currentQuestion(), 2);
  loop().advance(0.5);
  EXPECT_FALSE(exercise->inSwipeProcess());
  EXPECT_FALSE(exercise->isMainWebViewAsCurrent());
  // The main view is parked one width to the left while the cached one sits at 0. After the swipe
  // back the cached view is parked on the right instead.
  EXPECT_EQ(exercise->webView()->frame().origin.x, -width);
  EXPECT_EQ(exercise->cachedWebView()->frame().origin.x, 0);
  // The new page asks for its config and item through the same handler.
  EXPECT_EQ(json::parse(send(*exercise->cachedWebView(), "getPageConfig").at(0).get<std::string>())["current"], 2);

  // Back: the main view comes in from the left and the other one leaves to the right.
  swipeAndSettle(UISwipeGestureRecognizerDirectionRight);
  EXPECT_TRUE(exercise->isMainWebViewAsCurrent());
  EXPECT_EQ(exercise->currentQuestion(), 1);
  EXPECT_EQ(exercise->webView()->frame().origin.x, 0);
  EXPECT_EQ(exercise->cachedWebView()->frame().origin.x, width);
  // One load on opening and one on coming back: the main view loads its page again instead of
  // keeping the old one.
  EXPECT_EQ(hostOf(*exercise->webView()).loads().size(), 2u);
}

TEST_F(ExerciseControlsTest, SwipesStopAtTheEndsAndOnSingleItems) {
  struct Case {
    const char* name;
    json launch;
    // Without a value the screen is opened with no question list of its own.
    std::optional<std::vector<std::string>> questions;
    unsigned direction;
  };
  // The cases block a swipe for different reasons: the end of the range, a single item, or
  // practice, which has no way back. The single review stands on 2 of 3, so it has a neighbour and
  // only its exercise type holds it.
  const std::vector<Case> cases = {
      {"last of five", review(5, 5), std::nullopt, UISwipeGestureRecognizerDirectionLeft},
      {"first of five", review(1, 5), std::nullopt, UISwipeGestureRecognizerDirectionRight},
      {"daily question forward", launch(1, 2, {{"current", 0}, {"total", 0}}, {{"exercise_type", "single"}}),
       std::nullopt, UISwipeGestureRecognizerDirectionLeft},
      {"single review back", launch(3, 1, {{"current", 2}, {"total", 3}}, {{"exercise_type", "single"}}),
       std::nullopt, UISwipeGestureRecognizerDirectionRight},
      {"one similar item", launch(2, 0, {{"current", 1}}), std::vector<std::string>{"a"},
       UISwipeGestureRecognizerDirectionLeft},
      {"practice back", practice(), std::nullopt, UISwipeGestureRecognizerDirectionRight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto exercise = open(c.launch, c.questions);
    // Read from the screen, as the cases start at different positions.
    const auto position = exercise->currentQuestion();
    swipeAndSettle(c.direction);
    // Repeats the move straight through the handler, so the limit must hold there too and not just
    // in the gesture recogniser.
    if (c.direction == UISwipeGestureRecognizerDirectionLeft) {
      exercise->handleSwipeLeftGestureRecognizer();
    } else {
      exercise->handleSwipeRightGestureRecognizer();
    }
    EXPECT_EQ(exercise->currentQuestion(), position);
    EXPECT_TRUE(exercise->isMainWebViewAsCurrent());
    // No load at all in the hidden view shows that the slide was never begun, not merely undone.
    EXPECT_EQ(hostOf(*exercise->cachedWebView()).loads().size(), 0u);
  }
}

TEST_F(ExerciseControlsTest, EveryFifthCountedAnswerOpensThePlanPageAtTheNextLeftSwipe) {
  struct Step {
    // Answers finished before this step's swipe, while the other number is the total of plan pages
    // after it.
    int finished;
    std::size_t plansAfterSwipe;
  };
  struct Case {
    const char* name;
    json launch;
    std::int64_t target;
    std::vector<Step> steps;
  };
  // In the first case the count reaches 4 without a plan page, then 5 opens one. Two swipes
  // without new answers open no second, and five more answers make 10 and open the next. With a
  // target of 5 the fifth answer leaves nothing to do, so no page comes; a target of 0 and a
  // review open none either.
  const std::vector<Case> cases = {
      {"every fifth once", practice(), 20, {{0, 0}, {4, 0}, {1, 1}, {0, 1}, {0, 1}, {5, 2}}},
      {"nothing missing", practice(), 5, {{5, 0}}},
      {"no target", practice(), 0, {{5, 0}}},
      {"review", review(1, 9), 20, {{5, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plans.clear();
    // These counters live in the user defaults and would carry over from the case before. The
    // number still missing starts equal to the target.
    ZelvoUserDefaults::setPlanTargetAnswerCount(c.target);
    ZelvoUserDefaults::setPlanAnswerCount(0);
    ZelvoUserDefaults::setPlanUnanswerCount(c.target);
    auto exercise = open(c.launch);
    for (const auto& step : c.steps) {
      for (int i = 0; i < step.finished; ++i) send(*exercise->webView(), "finishQuestion");
      // Calling the handler directly keeps the steps going even when a plan page already lies on
      // top of the exercise.
      exercise->handleSwipeLeftGestureRecognizer();
      loop().advance(1);
      EXPECT_EQ(plans.size(), step.plansAfterSwipe) << exercise->currentAnswerCount();
    }
    for (const auto& plan : plans) EXPECT_EQ(plan->title(), "学习状况");
    // Cases that expect no plan page leave the list empty, where back() would be undefined.
    if (!plans.empty()) {
      EXPECT_EQ(navigation->topViewController(), plans.back());
    }
  }
}

TEST_F(ExerciseControlsTest, InTheAppThePushIsThePlanPageInExerciseMode) {
  // Undoes the fixture's replacement, so the screen builds its real plan page.
  BaseExerciseController::setPlanScreenMaker(nullptr);
  ZelvoUserDefaults::setPlanTargetAnswerCount(20);
  ZelvoUserDefaults::setPlanUnanswerCount(20);
  auto exercise = open(practice());
  for (int i = 0; i < 5; ++i) send(*exercise->webView(), "finishQuestion");
  exercise->handleSwipeLeftGestureRecognizer();
  // The loop is not advanced first: the page is on the stack as soon as the handler returns.
  auto plan = std::dynamic_pointer_cast<PlanController>(navigation->topViewController());
  ASSERT_NE(plan, nullptr);
  EXPECT_TRUE(plan->inExerciseMode());
  EXPECT_EQ(plan->title(), "学习状况");
}

TEST_F(ExerciseControlsTest, TheMenuTogglesTheThemeOfBarPagesAndIcons) {
  auto exercise = open(practice());
  settle();
  auto menu = exercise->navigationItem().rightBarButtonItem();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->image()->name(), "navigation_overflow_button_day");
  menu->performAction();
  settle();
  // The search starts at the window and not at the exercise's view, so it finds the popover
  // wherever in the window it was added.
  auto popover = findPopover(*platform::UIApplication::sharedApplication().keyWindow());
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(popover->contentBackgroundColor(), ColorTool::colorFromHex(0x0099FE));
  EXPECT_NE(exercise->dimBackgroundView()->superview(), nullptr);

  // Taken before the choice and later compared for exact equality, which holds only while the test
  // clock stands still in between.
  const double toggledAt = platform::clock().wallNowSeconds();
  // Reports the choice of row 0 as the popover would, without a tap on the row.
  exercise->popoverView(*popover, 0);
  settle();
  EXPECT_EQ(Theme::defaultThemeManager().currentMode(), ThemeModeNight);
  EXPECT_EQ(ZelvoUserDefaults::getTheme(), ThemeModeNight);
  EXPECT_EQ(exercise->view()->backgroundColor(), ColorTool::colorFromHex(0xFF202020));
  EXPECT_EQ(exercise->webView()->backgroundColor(), ColorTool::colorFromHex(0xFF202020));
  EXPECT_EQ(navigation->navigationBar()->backgroundColor(),
            Theme::defaultThemeManager().currentThemeRes()->colors()->mixedMainColor());
  // Both web views have to be told. The hidden one would otherwise slide in later with the old
  // colours.
  EXPECT_TRUE(evaluated(*exercise->webView(), "uiCtrl.switchBackgroundColor(true)"));
  EXPECT_TRUE(evaluated(*exercise->cachedWebView(), "uiCtrl.switchBackgroundColor(true)"));
  EXPECT_EQ(exercise->titleIconView()->iconNames(),
            (std::vector<std::string>{"navigation_pen_button_night", "navigation_ask_button_night",
                                      "navigation_fav_button_normal_night"}));
  EXPECT_EQ(platform::doubleValue(ZelvoUserDefaults::getValue("last_theme_change_time", json())), toggledAt);

  // And back to day from the menu's other entry.
  exercise->navigationItem().rightBarButtonItem()->performAction();
  settle();
  // Looked up again after reopening, since the earlier pointer refers to the menu that was opened
  // by day.
  popover = findPopover(*platform::UIApplication::sharedApplication().keyWindow());
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(popover->contentBackgroundColor(), ColorTool::colorFromHex(0x343434));
  exercise->popoverView(*popover, 0);
  settle();
  EXPECT_EQ(Theme::defaultThemeManager().currentMode(), ThemeModeDay);
  // The earlier script with true is still on record, so the argument false is what proves the
  // switch back.
  EXPECT_TRUE(evaluated(*exercise->webView(), "uiCtrl.switchBackgroundColor(false)"));
}

TEST_F(ExerciseControlsTest, InAutomaticModeTheScreenRepaintsOnceNightComes) {
  // The preference and the mode are both set before the screen opens, as the screen starts its
  // timer while appearing.
  ZelvoUserDefaults::setAutoSwitchThemeMode(true);
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeAuto);
  standAt(2026, 6, 6, 19, 59);
  auto exercise = open(practice());
  settle();
  ASSERT_NE(exercise->themeChangeTimer(), nullptr);
  EXPECT_EQ(exercise->view()->backgroundColor(), ColorTool::colorFromHex(0xFFEEEEEE));
  // At 19:59 the screen still has its day colour, and at 20:00:30 it is night. Moving the clock
  // alone repaints nothing; advancing the loop by 61 seconds lets the timer fire and notice.
  standAt(2026, 6, 6, 20, 0, 30);
  loop().advance(61);
  EXPECT_EQ(exercise->view()->backgroundColor(), ColorTool::colorFromHex(0xFF202020));
  EXPECT_TRUE(evaluated(*exercise->webView(), "uiCtrl.switchBackgroundColor(true)"));

  navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
  settle();
  // A covered screen gives up its timer, so it does not go on checking the hour behind another
  // one.
  EXPECT_EQ(exercise->themeChangeTimer(), nullptr);

  // A day or night choice runs no timer.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeDay);
  navigation->popViewControllerAnimated(false);
  settle();
  // The screen is visible again here, so only the fixed mode explains why there is no timer.
  EXPECT_EQ(exercise->themeChangeTimer(), nullptr);
}

TEST_F(ExerciseControlsTest, TheStarAddsAndRemovesTheFavouriteOfTheItemShown) {
  auto exercise = open(practice());
  settle();
  // No item yet: nothing happens.
  testkit::tap(*icon(2));
  EXPECT_TRUE(toasts().empty());

  // Makes p1 the current item, which the star needs before it can act.
  nextQuestion(*exercise->webView());
  testkit::tap(*icon(2));
  EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, std::int32_t>>{{"亲,你添加了一个收藏", 0}}));
  EXPECT_TRUE(exercise->isFavorited());
  // Screen flag, store and icon are checked separately, because the star is right only when all
  // three agree.
  EXPECT_TRUE(FavoriteProxy::defaultProxy().checkIfFavoritedByQid("p1"));
  EXPECT_EQ(favoriteIconName(), "navigation_fav_button_selected_day");
  // Clears the list, so the next comparison sees only the toast of the next tap.
  dropToasts();

  testkit::tap(*icon(2));
  EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, std::int32_t>>{{"收藏被你删除了啦", 0}}));
  EXPECT_FALSE(exercise->isFavorited());
  EXPECT_FALSE(FavoriteProxy::defaultProxy().checkIfFavoritedByQid("p1"));
  EXPECT_EQ(favoriteIconName(), "navigation_fav_button_normal_day");
  dropToasts();

  // A store that fails changes nothing.
  ZelvoDB::accessDB([](DatabaseHandle& db) { db.executeUpdate("DROP TABLE table_favorite"); });
  // With the table gone the add cannot be stored. The toast carries 1 where the successful ones
  // carry 0, and flag and icon keep their state from before the tap.
  testkit::tap(*icon(2));
  EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, std::int32_t>>{{"添加收藏失败了,亲T_T", 1}}));
  EXPECT_FALSE(exercise->isFavorited());
  EXPECT_EQ(favoriteIconName(), "navigation_fav_button_normal_day");
}

TEST_F(ExerciseControlsTest, TheAskIconOpensTheAskScreenForTheItemShown) {
  // The ask screen belongs to the Q&A subsystem: it is opened by its class name.
  struct Ask : platform::UIViewController {
    json params;
  };
  testkit::ScreenStandIns standIns;
  // The factory keeps the parameters it is given, so the test can see what the exercise passed on.
  standIns.replaceWithParams("AskQuestionController", [](const json& params) {
    auto ask = std::make_shared<Ask>();
    ask->params = params;
    return ask;
  });
  auto exercise = open(practice());
  settle();
  testkit::tap(*icon(1));
  settle();
  // Without a current item the tap pushes nothing, and the exercise stays on top.
  EXPECT_EQ(navigation->topViewController(), exercise);

  nextQuestion(*exercise->webView());
  testkit::tap(*icon(1));
  settle();
  auto ask = std::dynamic_pointer_cast<Ask>(navigation->topViewController());
  ASSERT_NE(ask, nullptr);
  // Compares the whole object, so an extra parameter would fail as well as a wrong id.
  EXPECT_EQ(ask->params, (json{{"currentQid", "p1"}}));
}

TEST_F(ExerciseControlsTest, SharingSendsTheItemsPageWithTheStagesBoast) {
  // The app id is set before the fake client is installed and the screen opened.
  testkit::giveServiceKeys({{"weixin_app_id", "wx-test"}});
  auto weChat = testkit::FakeSocialApp::installOn(platform::SocialClient::weChat());
  auto exercise = open(practice());
  settle();
  nextQuestion(*exercise->webView());
  // Stages 0 and 1 name different exams, 2 has a line of its own, and 3 adds nothing, which leaves
  // the bare opening sentence.
  const std::pair<std::int32_t, const char*> stages[] = {{0, "，征服它中考多10分啊，么么哒"},
                                                         {1, "，征服它高考多10分啊，么么哒"},
                                                         {2, "，我要让它唱征服"},
                                                         {3, ""}};
  for (const auto& [stage, boast] : stages) {
    Stage::defaultStage().setCurrentZelvoStage(stage);
    // Emptied in each round, so the one message found afterwards belongs to this stage.
    weChat->received.clear();
    // No control shows the grid: its choice comes straight to the screen.
    auto grid = std::make_shared<GridLayoutView>(std::vector<RollItem>{}, 3);
    // The grid holds no items; position 0 alone picks the share target.
    exercise->gridLayoutViewDidClickItemAtPosition(*grid, 0);
    ASSERT_EQ(weChat->received.size(), 1u) << stage;
    const auto& sent = weChat->received[0];
    // The link is built from the current item's id, p1, and stays the same while the stage changes
    // only the description.
    EXPECT_EQ(sent["media"]["url"], HostProvider::globalHost() + "/tiku/show/p1") << stage;
    EXPECT_EQ(sent["title"], "分享");
    EXPECT_EQ(sent["description"], std::string("哎哟, 这题目太经典了") + boast) << stage;
  }
  // The outbox is not emptied between rounds, so it holds one message for each of the four stages.
  EXPECT_EQ(testkit::outboxOf("wechat").size(), 4u);
}

}  // namespace
}  // namespace zelvo
