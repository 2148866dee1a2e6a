/*
 * Builds the notification that brings up the plan reminder each day and returns it unscheduled, so
 * scheduling is left to the caller.
 */
#include "src/frame/plan_reminder_notification.h"

#include "platform/foundation/clock.h"
#include "src/core/model/plan_reminder.h"
#include "src/core/model/system_tool.h"

namespace zelvo {

namespace {
// Notification titles came with system 8.2.
constexpr double kFirstVersionWithTitles = 8.2;
}  // namespace

std::shared_ptr<platform::UILocalNotification> makePlanReminderNotification() {
  auto reminder = std::make_shared<platform::UILocalNotification>();
  reminder->setFireDate(PlanReminder::nextFireDate(platform::clock().wallNow()));
  reminder->setTimeZone(platform::clock().timeZoneId());
  reminder->setRepeatInterval(platform::NSCalendarUnit::Day);
  // On systems before 8.2 the title is left out and the body carries the message alone; 8.2 itself
  // already gets the title.
  if (SystemTool::getIOSVersion() >= kFirstVersionWithTitles) reminder->setAlertTitle(PlanReminder::kTitle);
  reminder->setAlertBody(PlanReminder::kBody);
  reminder->setUserInfo({{"uid", "plan_notification"}});
  return reminder;
}

}  // namespace zelvo
