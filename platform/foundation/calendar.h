#pragma once

#include "platform/foundation/clock.h"

namespace zelvo::platform {

// Calendar fields of a moment, or the parts of a calendar difference. Months and days count
// from 1 as written; a difference holds 0 in every unit that was not asked for.
struct DateComponents {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const DateComponents&) const = default;
};

enum class CalendarUnit : unsigned {
  year = 1u << 0,
  month = 1u << 1,
  day = 1u << 2,
  hour = 1u << 3,
  minute = 1u << 4,
  second = 1u << 5,
};

constexpr CalendarUnit operator|(CalendarUnit a, CalendarUnit b) {
  return static_cast<CalendarUnit>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool contains(CalendarUnit units, CalendarUnit unit) {
  return (static_cast<unsigned>(units) & static_cast<unsigned>(unit)) != 0;
}

// All in the Gregorian calendar, in the time zone and locale of platform::clock().

DateComponents dateComponents(WallTime time);

// The moment the local fields name. Fields out of range carry over as calendar arithmetic does
// (month 13 is January of the next year); a wall time skipped by a daylight-saving change
// becomes the first valid one after it.
WallTime dateFromComponents(const DateComponents& components);

// The calendar difference from `from` to `to` in the chosen units, largest first, each unit
// holding what the larger ones leave over (years 1, days 3: "a year and three days").
// Negative throughout when `to` is earlier than `from`.
DateComponents calendarDifference(WallTime from, WallTime to, CalendarUnit units);

}  // namespace zelvo::platform
