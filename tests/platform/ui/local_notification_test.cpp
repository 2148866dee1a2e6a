/*
 * Drives local notifications from scheduling to delivery: a delegate records what reaches the app,
 * an outbox file holds what was shown as a notice, and the test clock decides when anything falls
 * due. With the app in use a due notification goes to the delegate; otherwise it becomes a JSON
 * line and waits to be opened. Tests schedule first and then move time with loop().advance(), with
 * restartProcess() in between where the point is what the data root keeps. The last test asks for
 * fire dates directly, without the loop.
 */
#include "platform/ui/local_notification.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/calendar.h"
#include "platform/services/outbox.h"
#include "platform/ui/application.h"
#include "tests/support/app_test.h"
#include "tests/support/ui/app_events.h"

namespace zelvo::platform {
namespace {

using testkit::AppEvents;

class ReminderDelegate : public UIApplicationDelegate {
 public:
  struct Received {
    DateComponents at;
    UIApplicationState state;
    std::string body;
  };
  bool applicationDidFinishLaunchingWithOptions(UIApplication&, const UIApplicationLaunchOptions& options) override {
    launchedWith = options.localNotification;
    return true;
  }
  void applicationDidReceiveLocalNotification(UIApplication& app,
                                              const std::shared_ptr<UILocalNotification>& notification) override {
    // Time and state are taken during the call because the state moves on afterwards: an opened
    // notice arrives while Inactive, and the app is Active once openNotification() returns.
    received.push_back({dateComponents(clock().wallNow()), app.applicationState(), notification->alertBody().value_or("")});
  }
  std::vector<Received> received;
  std::shared_ptr<UILocalNotification> launchedWith;
};

class LocalNotificationTest : public testkit::AppTest {
 protected:
  // The daily reminder as the plan screen makes it: 12:30 local, the clock's zone, every day.
  std::shared_ptr<UILocalNotification> dailyAt1230(int year, int month, int day) {
    auto reminder = std::make_shared<UILocalNotification>();
    reminder->setFireDate(dateFromComponents({year, month, day, 12, 30, 0}));
    reminder->setTimeZone(clock().timeZoneId());
    reminder->setRepeatInterval(NSCalendarUnit::Day);
    reminder->setAlertTitle("泽沃鸡血模式开启");
    reminder->setAlertBody("继续来刷题吧");
    reminder->setSoundName(UILocalNotificationDefaultSoundName);
    reminder->setUserInfo({{"uid", "plan_notification"}});
    return reminder;
  }
  // Reads the outbox afresh on each call, one JSON object per line. If the file cannot be opened
  // the loop never runs and the result is empty, which is how a test sees that nothing was shown.
  std::vector<nlohmann::json> shownLines() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(Outbox::path("notifications"));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // Looked up on each call, so no test holds a reference to the application across
  // restartProcess().
  UIApplication& app() { return UIApplication::sharedApplication(); }
};

TEST_F(LocalNotificationTest, TheScheduleIsKeptInTheDataRootAndCancelledByValue) {
  auto reminder = dailyAt1230(2026, 6, 6);
  auto once = std::make_shared<UILocalNotification>();
  once->setFireDate(clock().wallNow() + std::chrono::hours(5));
  once->setAlertBody("一次");
  app().scheduleLocalNotification(reminder);
  app().scheduleLocalNotification(once);
  // Scheduling copies: changing the object afterwards changes nothing scheduled.
  reminder->setAlertBody("改了");

  restartProcess();
  auto kept = app().scheduledLocalNotifications();
  ASSERT_EQ(kept.size(), 2u);
  // The expected reminder is built anew because the local one now has the changed body; the
  // comparison is by value, not by pointer.
  EXPECT_EQ(*kept[0], *dailyAt1230(2026, 6, 6));
  EXPECT_EQ(*kept[1], *once);

  // The object read back after the restart is passed here, not the one first scheduled, so the
  // match has to be by value.
  app().cancelLocalNotification(kept[1]);
  restartProcess();
  ASSERT_EQ(app().scheduledLocalNotifications().size(), 1u);
  EXPECT_EQ(app().scheduledLocalNotifications()[0]->alertBody(), "继续来刷题吧");
  app().cancelAllLocalNotifications();
  restartProcess();
  EXPECT_TRUE(app().scheduledLocalNotifications().empty());
}

TEST_F(LocalNotificationTest, ADailyReminderFiresAt1230ThreeDaysInARowToTheActiveAppOrAsANotice) {
  auto delegate = std::make_shared<ReminderDelegate>();
  AppEvents::launch(delegate);
  app().scheduleLocalNotification(dailyAt1230(2026, 6, 6));

  // The clock starts at 10:00 here: 149 minutes reach 12:29, and one more reaches 12:30.
  loop().advance(std::chrono::minutes(149));
  EXPECT_TRUE(delegate->received.empty());
  loop().advance(std::chrono::minutes(1));
  ASSERT_EQ(delegate->received.size(), 1u);
  EXPECT_EQ(delegate->received[0].at, (DateComponents{2026, 6, 6, 12, 30, 0}));
  EXPECT_EQ(delegate->received[0].state, UIApplicationState::Active);
  EXPECT_TRUE(shownLines().empty());

  // In the background the next two are shown, one notice line each, and reach no delegate.
  AppEvents::pressHome();
  // From 12:30 on 6 June, 48 hours end exactly at 12:30 on 8 June, so a notice due at the very end
  // of the advance counts too.
  loop().advance(std::chrono::hours(48));
  EXPECT_EQ(delegate->received.size(), 1u);
  auto lines = shownLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["alert_body"], "继续来刷题吧");
  EXPECT_EQ(lines[0]["alert_title"], "泽沃鸡血模式开启");
  EXPECT_EQ(lines[1]["shown_at"].get<double>() - lines[0]["shown_at"].get<double>(), 86400);
  auto shown = AppEvents::shownNotifications();
  ASSERT_EQ(shown.size(), 2u);

  // Opening one brings the app forward; it gets the reminder while inactive, once.
  EXPECT_TRUE(AppEvents::openNotification(shown.back()));
  ASSERT_EQ(delegate->received.size(), 2u);
  EXPECT_EQ(delegate->received[1].state, UIApplicationState::Inactive);
  EXPECT_EQ(delegate->received[1].at, (DateComponents{2026, 6, 8, 12, 30, 0}));
  EXPECT_EQ(app().applicationState(), UIApplicationState::Active);
  EXPECT_FALSE(AppEvents::openNotification(shown.back()));
  // Opening a notice uses up that notice only; the daily reminder itself stays scheduled.
  EXPECT_EQ(app().scheduledLocalNotifications().size(), 1u);
}

TEST_F(LocalNotificationTest, TheDailyRepeatKeepsItsWallClockTimeAcrossADaylightSavingChange) {
  clock().setTimeZoneId("America/New_York");
  standAt(2026, 3, 7, 9, 0);  // the clocks go forward at 02:00 on 8 March
  auto delegate = std::make_shared<ReminderDelegate>();
  AppEvents::launch(delegate);
  app().scheduleLocalNotification(dailyAt1230(2026, 3, 7));
  // One hour is skipped, so 72 hours from 09:00 on 7 March end at 10:00 on 10 March, and just the
  // 7th, 8th and 9th fire. Plain 24-hour steps would come at 13:30 on the 8th.
  loop().advance(std::chrono::hours(24 * 3));
  ASSERT_EQ(delegate->received.size(), 3u);
  for (int day = 0; day < 3; ++day) {
    EXPECT_EQ(delegate->received[day].at, (DateComponents{2026, 3, 7 + day, 12, 30, 0})) << day;
  }
}

TEST_F(LocalNotificationTest, ANoticeShownWhileTheAppIsNotRunningOpensItThroughTheLaunchOptions) {
  auto once = std::make_shared<UILocalNotification>();
  once->setFireDate(clock().wallNow() + std::chrono::minutes(10));
  once->setAlertBody("该复习了");
  app().scheduleLocalNotification(once);
  restartProcess();

  AppEvents::startNotices();
  loop().advance(std::chrono::minutes(10));
  ASSERT_EQ(shownLines().size(), 1u);
  auto shown = AppEvents::shownNotifications();
  ASSERT_EQ(shown.size(), 1u);
  // A single notification leaves the schedule once it is shown.
  EXPECT_TRUE(app().scheduledLocalNotifications().empty());

  auto delegate = std::make_shared<ReminderDelegate>();
  UIApplicationLaunchOptions options;
  options.localNotification = shown[0];
  AppEvents::launch(delegate, options);
  ASSERT_TRUE(delegate->launchedWith);
  EXPECT_EQ(delegate->launchedWith->alertBody(), "该复习了");
  // The launch options are the one way in here; the delegate must not get the same notification a
  // second time through the receive call.
  EXPECT_TRUE(delegate->received.empty());
}

TEST_F(LocalNotificationTest, NextFireDates) {
  const auto start = dateFromComponents({2026, 1, 31, 12, 30, 0});
  // Each case asks for the first fire date at or after `from`, with nullopt when none is left. The
  // monthly case guards against drift: counted from 31 January, March gives the 31st, even though
  // February has no such day.
  struct Case {
    const char* what;
    NSCalendarUnit repeat;
    DateComponents from;
    std::optional<DateComponents> next;
  } cases[] = {
      {"a single date still to come", NSCalendarUnit::None, {2026, 1, 31, 12, 0, 0}, DateComponents{2026, 1, 31, 12, 30, 0}},
      {"a single date passed", NSCalendarUnit::None, {2026, 1, 31, 13, 0, 0}, std::nullopt},
      {"daily, later the same day", NSCalendarUnit::Day, {2026, 1, 31, 12, 31, 0}, DateComponents{2026, 2, 1, 12, 30, 0}},
      {"daily, at the very time", NSCalendarUnit::Day, {2026, 2, 3, 12, 30, 0}, DateComponents{2026, 2, 3, 12, 30, 0}},
      {"daily, over the year's end", NSCalendarUnit::Day, {2026, 12, 31, 13, 0, 0}, DateComponents{2027, 1, 1, 12, 30, 0}},
      {"monthly from the 31st", NSCalendarUnit::Month, {2026, 3, 1, 0, 0, 0}, DateComponents{2026, 3, 31, 12, 30, 0}},
      {"weekly", NSCalendarUnit::WeekOfYear, {2026, 2, 1, 0, 0, 0}, DateComponents{2026, 2, 7, 12, 30, 0}},
  };
  for (const auto& c : cases) {
    UILocalNotification notification;
    notification.setFireDate(start);
    notification.setTimeZone(clock().timeZoneId());
    notification.setRepeatInterval(c.repeat);
    auto next = notification.nextFireDate(dateFromComponents(c.from));
    // Stops the test on a mismatch, so that c.next is known to hold a value wherever `next` does.
    ASSERT_EQ(next.has_value(), c.next.has_value()) << c.what;
    if (next) {
      EXPECT_EQ(dateComponents(*next), *c.next) << c.what;
    }
  }
}

}  // namespace
}  // namespace zelvo::platform
