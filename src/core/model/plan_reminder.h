#pragma once

#include "platform/foundation/clock.h"

namespace zelvo {

// The daily study-plan reminder: at 12:30:00 local time every day. The plan screen's switch
// schedules it and opening the app from it schedules it again; both take its first fire date
// from here.
class PlanReminder {
 public:
  static constexpr const char* kTitle = "泽沃鸡血模式开启";
  static constexpr const char* kBody = "继续来刷题吧";
  static constexpr int kHour = 12;
  static constexpr int kMinute = 30;

  // 12:30:00 today while that is still to come, else 12:30:00 of the next calendar day.
  static platform::WallTime nextFireDate(platform::WallTime now);
};

}  // namespace zelvo
