/*
 * Works the page where a student sets an answer target and a daily reminder, and checks what it
 * stores, schedules and hands back. The target goes from the user defaults to the label and the
 * slider when the page opens, and back to the defaults and the opener on confirming. The reminder
 * switch acts at once, without confirming, on both its stored flag and the app's scheduled
 * notifications. Stored values and the clock are therefore set before the page opens or the switch
 * is flipped.
 */
#include "src/practice/screens/making_plan_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/date_format.h"
#include "platform/ui/application.h"
#include "platform/ui/local_notification.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "tests/practice/screens/practice_screen_test.h"

namespace zelvo {
namespace {

using platform::UIApplication;
using testkit::tap;

class MakingPlanTest : public testkit::PracticeScreenTest {
 protected:
  // Builds a new page each time, so it takes up the values stored just before and its slider
  // starts afresh.
  void openPage() {
    page = MakingPlanController::newInstance();
    open(page);
  }
  std::string label() const { return textOf(page->currentCell()->answerCountLabel()); }
  void confirm() {
    tap(*page->buttonBar()->titleButtonViews().front());
    settle();
  }
  void flipSwitch() {
    tap(*page->currentCell()->alarmSwitch());
    settle();
  }
  // Lists the notifications of the whole application, not of one page, so reminders from an
  // earlier page count here too.
  static std::vector<std::shared_ptr<platform::UILocalNotification>> scheduled() {
    return UIApplication::sharedApplication().scheduledLocalNotifications();
  }
  // A missing time becomes "none", which matches no expected time, so the check fails readably and
  // no empty optional is dereferenced.
  static std::string local(const std::optional<platform::WallTime>& time) {
    return time ? platform::formatDate(*time, "yyyy-MM-dd HH:mm:ss") : "none";
  }

  std::shared_ptr<MakingPlanController> page;
};

// The label follows the stored number even where the slider has no stop for it: 0 and 40 keep
// their own text with the slider at index 0. The number 1000000 stands for no limit and reads ∞.
TEST_F(MakingPlanTest, ShowsTheStoredTargetOnTheLabelAndTheSlider) {
  struct Case {
    std::int64_t stored;
    const char* label;
    std::int32_t index;
  };
  // 40 is none of the stops: the slider stays where it stood.
  for (const Case& c : {Case{0, "0", 0}, Case{10, "10", 0}, Case{50, "50", 3}, Case{40, "40", 0},
                        Case{1000000, "∞", 4}}) {
    ZelvoUserDefaults::setPlanTargetAnswerCount(c.stored);
    openPage();
    EXPECT_EQ(label(), c.label) << c.stored;
    EXPECT_EQ(page->filterControl()->SelectedIndex(), c.index) << c.stored;
  }
}

// With nothing stored, the untouched slider stands at its first stop, so confirming stores 10 and
// not zero.
TEST_F(MakingPlanTest, ConfirmingUntouchedStoresTenHandsItBackAndCloses) {
  ZelvoUserDefaults::setPlanUnanswerCount(4);
  openPage();
  ASSERT_EQ(topScreen(), page);
  confirm();
  EXPECT_EQ(ZelvoUserDefaults::getPlanTargetAnswerCount(), 10);
  // The plan page recomputes the missing count when it gets the target back.
  EXPECT_EQ(ZelvoUserDefaults::getPlanUnanswerCount(), 4);
  ASSERT_EQ(opener->handedBack.size(), 1u);
  EXPECT_EQ(opener->handedBack[0], (nlohmann::json{{"planTargetCount", 10}}));
  EXPECT_EQ(topScreen(), opener);
}

TEST_F(MakingPlanTest, MovingTheSliderShowsTheStopAndConfirmsIt) {
  openPage();
  auto& slider = *page->filterControl();
  // Aims at the centre of the last stop, halfway down the control, so the tap hits the stop
  // whatever the slider's width.
  tap(slider, platform::CGPoint{slider.getCenterPointForIndex(4).x, slider.bounds().height() / 2});
  EXPECT_EQ(label(), "∞");
  confirm();
  // The sign is for display alone; the number behind it is what gets stored and handed back.
  EXPECT_EQ(ZelvoUserDefaults::getPlanTargetAnswerCount(), 1000000);
  ASSERT_EQ(opener->handedBack.size(), 1u);
  EXPECT_EQ(opener->handedBack[0], (nlohmann::json{{"planTargetCount", 1000000}}));
}

TEST_F(MakingPlanTest, ConfirmingTakesTodaysAnswersOnlyWhenNoneAreCounted) {
  answeredToday(7);
  // A count of 0 is taken as not yet counted and filled with today's 7 answers, while 3 is kept.
  // Each round sets the count itself, because the first leaves 7 behind.
  for (auto [counted, expected] : {std::pair{0, 7}, std::pair{3, 3}}) {
    ZelvoUserDefaults::setPlanAnswerCount(counted);
    openPage();
    confirm();
    EXPECT_EQ(ZelvoUserDefaults::getPlanAnswerCount(), expected) << counted;
  }
}

TEST_F(MakingPlanTest, TheSwitchSchedulesOneDailyReminderAndCancelsIt) {
  // Before half past twelve, so the first reminder is still due on the same day.
  standAt(2026, 6, 6, 9, 15);
  openPage();
  EXPECT_FALSE(page->currentCell()->alarmSwitch()->isOn());
  flipSwitch();
  EXPECT_TRUE(ZelvoUserDefaults::getBool("enable_plan_notification", false));
  auto reminders = scheduled();
  ASSERT_EQ(reminders.size(), 1u);
  const auto& reminder = *reminders[0];
  EXPECT_EQ(local(reminder.fireDate()), "2026-06-06 12:30:00");
  EXPECT_EQ(reminder.alertTitle(), "泽沃鸡血模式开启");
  EXPECT_EQ(reminder.alertBody(), "继续来刷题吧");
  EXPECT_EQ(reminder.userInfo(), (nlohmann::json{{"uid", "plan_notification"}}));
  EXPECT_EQ(reminder.repeatInterval(), platform::NSCalendarUnit::Day);
  // Past the first firing, the daily repeat has to move on by itself: at 13:00, and days later at
  // 12:31, the next one is due on the following day at 12:30.
  standAt(2026, 6, 6, 13, 0);
  EXPECT_EQ(local(reminder.nextFireDate(clock().wallNow())), "2026-06-07 12:30:00");
  standAt(2026, 6, 9, 12, 31);
  EXPECT_EQ(local(reminder.nextFireDate(clock().wallNow())), "2026-06-10 12:30:00");

  flipSwitch();
  EXPECT_FALSE(ZelvoUserDefaults::getBool("enable_plan_notification", false));
  EXPECT_TRUE(scheduled().empty());
  flipSwitch();
  // One and not two, so the cancelled reminder does not come back beside the new one.
  EXPECT_EQ(scheduled().size(), 1u);

  // The switch shows the stored state when the page opens again.
  openPage();
  EXPECT_TRUE(page->currentCell()->alarmSwitch()->isOn());
}

TEST_F(MakingPlanTest, TheFirstReminderIsTheNextHalfPastTwelveOnTheLocalCalendar) {
  struct Case {
    const char* zone;
    int year, month, day, hour, minute;
    const char* fires;
  };
  // Standing at exactly 12:30 already counts as past and gives the next day. The following rows
  // carry that step over the end of a month and of a year.
  const Case cases[] = {
      {"Asia/Shanghai", 2026, 6, 6, 9, 15, "2026-06-06 12:30:00"},
      {"Asia/Shanghai", 2026, 6, 6, 12, 30, "2026-06-07 12:30:00"},
      {"Asia/Shanghai", 2026, 6, 6, 14, 10, "2026-06-07 12:30:00"},
      {"Asia/Shanghai", 2026, 1, 31, 13, 0, "2026-02-01 12:30:00"},
      {"Asia/Shanghai", 2026, 12, 31, 13, 0, "2027-01-01 12:30:00"},
      // The clocks go forward that night: a day of 86400 s would land on the 9th.
      {"America/New_York", 2026, 3, 7, 23, 40, "2026-03-08 12:30:00"},
  };
  for (const Case& c : cases) {
    clock().setTimeZoneId(c.zone);
    standAt(c.year, c.month, c.day, c.hour, c.minute);
    // The previous case left the switch on. Without clearing both the reminder and the flag, the
    // flip below would turn it off and schedule nothing.
    UIApplication::sharedApplication().cancelAllLocalNotifications();
    ZelvoUserDefaults::insertBool(false, "enable_plan_notification");
    openPage();
    flipSwitch();
    auto reminders = scheduled();
    ASSERT_EQ(reminders.size(), 1u) << c.fires;
    EXPECT_EQ(local(reminders[0]->fireDate()), c.fires) << c.zone;
    EXPECT_EQ(reminders[0]->timeZone(), c.zone);
  }
}

TEST_F(MakingPlanTest, LooksLikeASettingOnUnlimited) {
  ZelvoUserDefaults::setPlanTargetAnswerCount(1000000);
  ZelvoUserDefaults::insertBool(true, "enable_plan_notification");
  openPage();
  auto shot = screenshot();
  auto alarm = page->currentCell()->alarmSwitch();
  const auto onScreen = testkit::frameOnScreen(*alarm);
  // The track of a switch that is on is green.
  const auto track = shot.pixelAt({onScreen.minX() + 8, onScreen.midY()});
  // Asks for clearly more green than red and not for an exact colour, so a slightly different
  // shade still passes.
  EXPECT_GT(track.g, track.r + 60);
  auto target = shot.text("∞");
  ASSERT_TRUE(target);
  auto confirmTitle = shot.text("确定计划");
  ASSERT_TRUE(confirmTitle);
  auto reminder = shot.text("每日学习提醒");
  ASSERT_TRUE(reminder);
  // Each text has to end above the top of the next, which gives the order target, reminder,
  // confirm button.
  EXPECT_LT(target->frame.maxY(), reminder->frame.minY());
  EXPECT_LT(reminder->frame.maxY(), confirmTitle->frame.minY());
  EXPECT_GT(confirmTitle->frame.minY(), 540);
}

}  // namespace
}  // namespace zelvo
