#pragma once

#include <memory>

#include "platform/ui/local_notification.h"

namespace zelvo {

// The daily plan reminder as the plan setting schedules it and the reminder's answer schedules
// it again: first at PlanReminder::nextFireDate, then every calendar day in the local zone.
std::shared_ptr<platform::UILocalNotification> makePlanReminderNotification();

}  // namespace zelvo
