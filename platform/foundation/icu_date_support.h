#pragma once

// ICU pieces shared by the date formatter and the calendar helpers; not for app code.

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

#include "platform/foundation/calendar.h"
#include "platform/foundation/clock.h"

namespace zelvo::platform::detail {

// The clock's locale with the Gregorian calendar forced, so a locale whose own calendar is
// another (Buddhist, Japanese) still counts years the way the app and the server do.
icu::Locale gregorianLocale();
std::unique_ptr<icu::TimeZone> clockTimeZone();
// A lenient Gregorian calendar in the clock's time zone and locale.
std::unique_ptr<icu::Calendar> clockCalendar();
// The date and time of day of `time` in the clock's calendar.
DateComponents clockDateComponents(WallTime time);

UDate toUDate(WallTime time);
WallTime fromUDate(UDate millis);

}  // namespace zelvo::platform::detail
