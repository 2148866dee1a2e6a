/*
 * Converts between moments and calendar fields through an ICU calendar set up by the detail
 * helpers. When no calendar can be had or ICU reports an error, the results are default values:
 * the 1970 epoch for a moment, zeros for a difference.
 */
#include "platform/foundation/calendar.h"

#include "platform/foundation/icu_date_support.h"

namespace zelvo::platform {

DateComponents dateComponents(WallTime time) { return detail::clockDateComponents(time); }

WallTime dateFromComponents(const DateComponents& c) {
  auto calendar = detail::clockCalendar();
  if (!calendar) return WallTime{};
  // Clearing drops the fields the calendar already held; otherwise its milliseconds would remain
  // in the result. ICU counts months from 0, so month 13 is passed as 12 and carries into January.
  calendar->clear();
  calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
  calendar->set(c.year, c.month - 1, c.day, c.hour, c.minute, c.second);
  UErrorCode status = U_ZERO_ERROR;
  UDate millis = calendar->getTime(status);
  return U_SUCCESS(status) ? detail::fromUDate(millis) : WallTime{};
}

DateComponents calendarDifference(WallTime from, WallTime to, CalendarUnit units) {
  auto calendar = detail::clockCalendar();
  if (!calendar) return {};
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(detail::toUDate(from), status);
  const UDate target = detail::toUDate(to);

  // fieldDifference moves the calendar on by what it counted, so each smaller unit gets the rest.
  DateComponents out;
  const struct {
    CalendarUnit unit;
    UCalendarDateFields field;
    int DateComponents::*member;
  } steps[] = {
      {CalendarUnit::year, UCAL_YEAR, &DateComponents::year},
      {CalendarUnit::month, UCAL_MONTH, &DateComponents::month},
      {CalendarUnit::day, UCAL_DATE, &DateComponents::day},
      {CalendarUnit::hour, UCAL_HOUR_OF_DAY, &DateComponents::hour},
      {CalendarUnit::minute, UCAL_MINUTE, &DateComponents::minute},
      {CalendarUnit::second, UCAL_SECOND, &DateComponents::second},
  };
  // The steps must run from largest to smallest. From 1 January 2024 to 4 January 2025, year and
  // day give 1 and 3; day alone gives 369.
  for (const auto& step : steps) {
    if (contains(units, step.unit)) {
      out.*step.member = calendar->fieldDifference(target, step.field, status);
    }
  }
  return U_SUCCESS(status) ? out : DateComponents{};
}

}  // namespace zelvo::platform
