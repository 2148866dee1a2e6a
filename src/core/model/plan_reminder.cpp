#include "src/core/model/plan_reminder.h"

#include "platform/foundation/calendar.h"

namespace zelvo {

platform::WallTime PlanReminder::nextFireDate(platform::WallTime now) {
  auto day = platform::dateComponents(now);
  auto fireOn = [&](int dayOfMonth) {
    return platform::dateFromComponents(
        {.year = day.year, .month = day.month, .day = dayOfMonth, .hour = kHour, .minute = kMinute});
  };
  const auto today = fireOn(day.day);
  // A day past the month's end carries over into the next month.
  return today > now ? today : fireOn(day.day + 1);
}

}  // namespace zelvo
