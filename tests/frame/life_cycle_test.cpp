/*
 * Takes the application delegate through launch, interruptions, background and return, and checks
 * the daily counters, the theme, the tab bar, the URL cache, QQ login results and the daily
 * reminder. The fixture builds the delegate and its window, launch() attaches the tab root and
 * activates the app, and AppEvents then plays the system's part. State passes through
 * ZelvoUserDefaults and the shared clock, so tests plant values there and read them back after an
 * event. advanceTo runs the loop, so work due on the way is carried out.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/foundation/calendar.h"
#include "platform/foundation/subscription.h"
#include "platform/services/qq_authorization.h"
#include "platform/ui/application.h"
#include "platform/ui/local_notification.h"
#include "platform/web/url_cache.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/frame/zelvo_app_delegate.h"
#include "tests/frame/screen_fixture.h"
#include "tests/support/screens/screen_stand_ins.h"
#include "tests/support/ui/app_events.h"

namespace zelvo {
namespace {

using platform::UIApplication;
using platform::WallTime;
using testkit::AppEvents;
using namespace std::chrono_literals;

// The tests write this entry directly, so it has to be the very key the delegate looks up.
constexpr const char* kToggleTime = "last_theme_change_time";

// A type of its own, so that pageOnTop can tell the plan page from other recording screens by a
// cast.
class PlanPage : public testkit::RecordingScreen {};

// The application delegate launched on a window showing the tab root, its study tab a screen
// of the newer family, at 10:00 on 6 June.
class LifeCycleTest : public testkit::ScreenFixture {
 protected:
  // Declared before the delegate and the window, so it is destroyed after them and the
  // replacements last as long as they do.
  testkit::ScreenStandIns standIns;

  LifeCycleTest() {
    // The replacements are in place before launch() builds the tabs, so the tabs get plain
    // recording screens.
    for (const char* name : {"StudyController", "PersonalCenterController"}) {
      standIns.replace(name, [] { return std::make_shared<testkit::RecordingScreen>(); });
    }
    standIns.replace("NotificationPlanController", [] { return std::make_shared<PlanPage>(); });
    ZelvoUserDefaults::setPlanTargetAnswerCount(20);
    // Deliberately not what a reset gives: with a target of 20 a reset leaves 0 and 20, so 5 and 3
    // show that none has happened yet.
    setCounters(5, 3);
    delegate = std::make_shared<ZelvoAppDelegate>();
    appWindow = std::make_shared<ZVSlidingMenuWindow>();
    appWindow->makeKeyAndVisible();
    delegate->setWindow(appWindow);
  }
  // Terminates while the delegate and window still exist, then takes the screens down and clears
  // the application's delegate, so that later events do not reach this test's objects.
  ~LifeCycleTest() override {
    AppEvents::terminate();
    appWindow->setRootViewController(nullptr);
    appWindow->setHidden(true);
    UIApplication::sharedApplication().setDelegate(nullptr);
  }

  // Every test calls this first. The root is attached before the launch event, so the first
  // activation already has a tab bar to paint.
  void launch() {
    delegate->buildTabRoot();
    appWindow->setRootViewController(delegate->rootController());
    AppEvents::launch(delegate);
    settle();
  }
  static void setCounters(std::int64_t answered, std::int64_t unanswered) {
    ZelvoUserDefaults::setPlanAnswerCount(answered);
    ZelvoUserDefaults::setPlanUnanswerCount(unanswered);
  }
  using Counters = std::pair<std::int64_t, std::int64_t>;
  static Counters counters() {
    return {ZelvoUserDefaults::getPlanAnswerCount(), ZelvoUserDefaults::getPlanUnanswerCount()};
  }
  static WallTime local(int year, int month, int day, int hour, int minute = 0) {
    return platform::dateFromComponents({.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
  }
  // Runs the clock on to that local time.
  void advanceTo(WallTime time) { loop().advance(std::chrono::duration_cast<platform::Duration>(time - clock().wallNow())); }

  std::shared_ptr<ZelvoAppDelegate> delegate;
  std::shared_ptr<ZVSlidingMenuWindow> appWindow;
};

TEST_F(LifeCycleTest, TheFirstActivationEverStartsTheCountersAfresh) {
  launch();
  // No earlier day is on record, so the first activation counts as a new one: nothing answered,
  // and the full target of 20 left.
  EXPECT_EQ(counters(), Counters(0, 20));
}

TEST_F(LifeCycleTest, ActivationsOfOneDayResetTheCountersOnceAndOneAfterMidnightAgain) {
  launch();
  setCounters(7, 13);
  advanceTo(local(2026, 6, 6, 11));
  // Resigns and regains active state within the same day, which must leave 7 and 13 alone.
  AppEvents::interrupt();
  standAt(2026, 6, 6, 15);
  AppEvents::endInterruption();
  EXPECT_EQ(counters(), Counters(7, 13));

  AppEvents::pressHome();
  // The time is stored as whole seconds since 1970.
  EXPECT_EQ(ZelvoUserDefaults::getLastEnterBackgroundTime(),
            std::chrono::duration_cast<std::chrono::seconds>(local(2026, 6, 6, 15).time_since_epoch()).count());
  // Only nine hours and five minutes after leaving. The change of calendar date triggers the
  // reset, not a full day gone by.
  standAt(2026, 6, 7, 0, 5);
  AppEvents::returnToApp();
  EXPECT_EQ(counters(), Counters(0, 20));
}

TEST_F(LifeCycleTest, AnAppActiveAcrossMidnightStartsTheNewDayAtMidnight) {
  launch();
  advanceTo(local(2026, 6, 6, 23, 50));
  setCounters(9, 11);
  // A minute early nothing may have changed. No event is sent between here and midnight, so the
  // reset has to come from a timer.
  advanceTo(local(2026, 6, 6, 23, 59));
  EXPECT_EQ(counters(), Counters(9, 11));
  advanceTo(local(2026, 6, 7, 0, 0));
  EXPECT_EQ(counters(), Counters(0, 20));

  // Answers after midnight count for the new day and survive a resign and return that day.
  setCounters(2, 18);
  advanceTo(local(2026, 6, 7, 0, 10));
  // The midnight reset must also have marked the new day as started; otherwise this activation
  // would reset again and wipe out 2 and 18.
  AppEvents::interrupt();
  AppEvents::endInterruption();
  EXPECT_EQ(counters(), Counters(2, 18));

  // Re-armed: the next midnight, at the end of the month, resets again.
  standAt(2026, 6, 30, 23, 0);
  // Returning arms the timer for the midnight after the new time. 30 June is followed by 1 July,
  // so the day number cannot simply be raised by one.
  AppEvents::interrupt();
  AppEvents::endInterruption();
  // Set after the return, because that activation finds a new day and resets the counters itself.
  setCounters(4, 16);
  advanceTo(local(2026, 7, 1, 0, 0));
  EXPECT_EQ(counters(), Counters(0, 20));
}

TEST_F(LifeCycleTest, NoMidnightResetWhileNotActive) {
  launch();
  advanceTo(local(2026, 6, 6, 23, 50));
  AppEvents::pressHome();
  // Half an hour past midnight these are still in place, so the midnight reset does not run in the
  // background.
  setCounters(9, 11);
  advanceTo(local(2026, 6, 7, 0, 30));
  EXPECT_EQ(counters(), Counters(9, 11));
  // The activation itself finds the new day.
  AppEvents::returnToApp();
  EXPECT_EQ(counters(), Counters(0, 20));
}

TEST_F(LifeCycleTest, TheThemeReturnsToAutomaticADayAfterAToggleAndALaterChoiceSurvives) {
  launch();
  struct Case {
    const char* name;
    double hoursAgo;
    std::int64_t theme;
    bool toggleKept;
  };
  // The limit lies between the two cases. At 23 hours the night theme and its toggle time both
  // stay; at 25 hours the theme becomes 2 and the toggle time is removed.
  for (const Case& c : {Case{"23 hours", 23, ThemeModeNight, true}, Case{"25 hours", 25, 2, false}}) {
    SCOPED_TRACE(c.name);
    ZelvoUserDefaults::setTheme(ThemeModeNight);
    // Dates the toggle back in seconds: 25 hours is 90000 seconds before now.
    ZelvoUserDefaults::insertValue(clock().wallNowSeconds() - c.hoursAgo * 3600, kToggleTime);
    AppEvents::interrupt();
    AppEvents::endInterruption();
    EXPECT_EQ(ZelvoUserDefaults::getTheme(), c.theme);
    // The null default tells a removed entry from one that is still stored.
    EXPECT_EQ(!ZelvoUserDefaults::getValue(kToggleTime, nullptr).is_null(), c.toggleKept);
  }
  // A day choice made afterwards in the personal centre (no toggle time) stays.
  ZelvoUserDefaults::setTheme(ThemeModeDay);
  advanceTo(local(2026, 6, 9, 10));
  AppEvents::pressHome();
  AppEvents::returnToApp();
  EXPECT_EQ(ZelvoUserDefaults::getTheme(), ThemeModeDay);
}

TEST_F(LifeCycleTest, TheTabBarFollowsTheThemeOnlyWhileInFront) {
  launch();
  auto& bar = *delegate->rootController()->tabBar();
  auto& theme = Theme::defaultThemeManager();
  // Looks the colour up on each call, so it follows the mode in force at that moment.
  const auto category0 = [&] {
    return ColorTool::colorToInt(*theme.currentThemeRes()->getGlobalColor(ThemeColor::Panel));
  };
  // Activation paints it at full opacity.
  EXPECT_EQ(ColorTool::colorToInt(*bar.backgroundColor()), category0());

  AppEvents::pressHome();
  // Taken once the app has left the front, to show that the change of mode below does not touch
  // the bar.
  const auto before = ColorTool::colorToInt(*bar.layer().backgroundColor());
  theme.changeThemeWithMode(ThemeModeNight);
  EXPECT_EQ(ColorTool::colorToInt(*bar.layer().backgroundColor()), before);

  AppEvents::returnToApp();
  EXPECT_EQ(ColorTool::colorToInt(*bar.backgroundColor()), category0());
  theme.changeThemeWithMode(ThemeModeDay);
  // A change while in front paints the panel colour at 0.94 opacity, whereas an activation paints
  // it at full opacity, so category0() does not serve here.
  EXPECT_EQ(ColorTool::colorToInt(*bar.layer().backgroundColor()),
            ColorTool::colorToInt(
                theme.currentThemeRes()->getGlobalColor(ThemeColor::Panel)->colorWithAlphaComponent(0.94)));
}

// Stands in for the browser's cache, which these tests never start.
class CountingURLCache : public platform::NSURLCache {
 public:
  // Only counts and does not call the base, so no real cache is touched.
  void removeAllCachedResponses() override { ++emptied; }
  int emptied = 0;
};

TEST_F(LifeCycleTest, AMemoryWarningEmptiesTheSharedURLCache) {
  launch();
  // The shared cache belongs to the whole process, so the old one is kept and put back once the
  // warnings have been sent.
  const auto previous = platform::NSURLCache::sharedURLCache();
  auto cache = std::make_shared<CountingURLCache>();
  platform::NSURLCache::setSharedURLCache(cache);
  AppEvents::receiveMemoryWarning();
  AppEvents::receiveMemoryWarning();
  platform::NSURLCache::setSharedURLCache(previous);
  EXPECT_EQ(cache->emptied, 2);
}

TEST_F(LifeCycleTest, AQQLoginPostsHowItEndedAsTheBindStatus) {
  launch();
  // Holds the delegate weakly, since the delegate is given this object in turn and two strong
  // pointers would keep each other alive.
  auto oauth =
      std::make_shared<platform::QQAuthorization>("qq-id", std::weak_ptr<platform::QQLoginDelegate>(delegate));
  delegate->setTencentOAuth(oauth);
  std::vector<nlohmann::json> posted;
  // The callback writes to posted by reference; posted is declared before the handle and so
  // outlives it.
  auto seen = platform::observeNotification(
      "ZelvoDidBindWithQQ", [&](const platform::NSNotification& notification) { posted.push_back(notification.object); });
  oauth->completeLogin("token-1", "open-1", local(2026, 9, 4, 10));
  // Each outcome gets a moment to be delivered before the next, which keeps the posts in order.
  loop().advance(0.1);
  oauth->failLogin(false);
  loop().advance(0.1);
  oauth->failLogin(true);
  loop().advance(0.1);
  oauth->failWithoutNetwork();
  loop().advance(0.1);
  // A completed login gives 1, failLogin(false) 2, failLogin(true) 3 and a missing network 4; only
  // the first carries the login's details. The expiry is written in UTC, so 10:00 local time
  // appears as 02:00.
  EXPECT_EQ(posted, (std::vector<nlohmann::json>{
                        {{"bind_status", 1},
                         {"token", "token-1"},
                         {"open_id", "open-1"},
                         {"exipre_time", "2026-09-04 02:00:00 +0000"}},
                        {{"bind_status", 2}},
                        {{"bind_status", 3}},
                        {{"bind_status", 4}},
                    }));
}

class ReminderTest : public LifeCycleTest {
 protected:
  // The daily reminder as the plan screen schedules it, due at 12:30 that day; it fires while
  // the app is in the background and is shown.
  std::shared_ptr<platform::UILocalNotification> showReminderOn(int year, int month, int day) {
    // The app has to be in the background first, because a reminder that falls due while it is in
    // use is not shown.
    AppEvents::pressHome();
    standAt(year, month, day, 12, 0);
    auto& application = UIApplication::sharedApplication();
    // Clears what an earlier round scheduled, so that exactly one notification can be shown.
    application.cancelAllLocalNotifications();
    platform::UILocalNotification reminder;
    reminder.setFireDate(local(year, month, day, 12, 30));
    reminder.setRepeatInterval(platform::NSCalendarUnit::Day);
    reminder.setAlertBody("继续来刷题吧");
    application.scheduleLocalNotification(std::make_shared<platform::UILocalNotification>(reminder));
    advanceTo(local(year, month, day, 12, 31));
    auto shown = AppEvents::shownNotifications();
    EXPECT_EQ(shown.size(), 1u);
    // A failed EXPECT does not leave the function, so null is returned instead of calling back()
    // on an empty list.
    return shown.empty() ? nullptr : shown.back();
  }
  // Looks at a page presented over the top screen first, then at the top screen itself, so it
  // finds the page however it was opened. Null means that neither is the plan page.
  std::shared_ptr<PlanPage> pageOnTop() {
    auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(
        delegate->rootController()->selectedViewController());
    auto top = navigation->topViewController();
    if (auto presented = top->presentedViewController()) return std::dynamic_pointer_cast<PlanPage>(presented);
    return std::dynamic_pointer_cast<PlanPage>(top);
  }
};

TEST_F(ReminderTest, OpeningTheReminderSchedulesTheNextOneAndOpensThePage) {
  launch();
  // day is the June day on which the reminder was shown, and it may lie before the day on which it
  // is opened.
  struct Case {
    const char* name;
    int day;
    WallTime opened;
    WallTime next;
  };
  // The next reminder is the first 12:30 after opening. At 09:00 that is still the same day, at
  // 12:45 or 13:10 it is the next day, and from 30 June it is 1 July.
  const Case cases[] = {
      {"09:00", 5, local(2026, 6, 6, 9, 0), local(2026, 6, 6, 12, 30)},
      {"12:45", 6, local(2026, 6, 6, 12, 45), local(2026, 6, 7, 12, 30)},
      {"13:10", 6, local(2026, 6, 6, 13, 10), local(2026, 6, 7, 12, 30)},
      {"15:00 on a month's last day", 30, local(2026, 6, 30, 15, 0), local(2026, 7, 1, 12, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto shown = showReminderOn(2026, 6, c.day);
    ASSERT_TRUE(shown);
    advanceTo(c.opened);
    ASSERT_TRUE(AppEvents::openNotification(shown));
    settle();

    auto scheduled = UIApplication::sharedApplication().scheduledLocalNotifications();
    // Exactly one: the old repeating reminder has to be replaced, or two would fire every day.
    ASSERT_EQ(scheduled.size(), 1u);
    const auto& next = *scheduled[0];
    EXPECT_EQ(next.fireDate(), c.next);
    EXPECT_EQ(next.repeatInterval(), platform::NSCalendarUnit::Day);
    EXPECT_EQ(next.timeZone(), "Asia/Shanghai");
    EXPECT_EQ(next.alertTitle(), "泽沃鸡血模式开启");
    EXPECT_EQ(next.alertBody(), "继续来刷题吧");
    // The study tab is of the newer family: the page is presented over it.
    auto page = pageOnTop();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->presentingViewController());
    // All rounds share one launch, so the page is closed to let the next round start from the
    // study tab.
    page->dismissViewControllerAnimated(false);
    settle();
  }
}

TEST_F(ReminderTest, AnOlderScreenOnTopPushesThePage) {
  launch();
  auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(
      delegate->rootController()->selectedViewController());
  // The delegate opens the page according to the screen on top, so one of the older family is
  // placed there.
  navigation->pushViewController(std::make_shared<BaseThemeController>(), false);
  settle();
  auto shown = showReminderOn(2026, 6, 6);
  ASSERT_TRUE(AppEvents::openNotification(shown));
  settle();
  auto page = pageOnTop();
  ASSERT_TRUE(page);
  // Three screens: the study tab's root, the older screen and the page, which was pushed and
  // therefore has no presenter.
  EXPECT_EQ(navigation->viewControllers().size(), 3u);
  EXPECT_FALSE(page->presentingViewController());
}

TEST_F(ReminderTest, ADueReminderWhileInUseDoesNothing) {
  launch();
  auto& application = UIApplication::sharedApplication();
  platform::UILocalNotification reminder;
  reminder.setFireDate(local(2026, 6, 6, 12, 30));
  reminder.setRepeatInterval(platform::NSCalendarUnit::Day);
  reminder.setAlertBody("继续来刷题吧");
  application.scheduleLocalNotification(std::make_shared<platform::UILocalNotification>(reminder));
  // Runs past 12:30 with the app active throughout, since it was launched at 10:00 and never sent
  // to the background.
  advanceTo(local(2026, 6, 6, 12, 31));
  settle();
  auto scheduled = application.scheduledLocalNotifications();
  ASSERT_EQ(scheduled.size(), 1u);
  // Compared by value: the fire date is still 12:30 on 6 June, so the reminder was neither moved
  // on nor replaced.
  EXPECT_EQ(*scheduled[0], reminder);
  EXPECT_TRUE(AppEvents::shownNotifications().empty());
  EXPECT_FALSE(pageOnTop());
}

}  // namespace
}  // namespace zelvo
