#include "platform/foundation/icu_date_support.h"

#include <unicode/unistr.h>

#include <chrono>

namespace zelvo::platform::detail {

icu::Locale gregorianLocale() {
  icu::Locale locale(clock().localeId().c_str());
  UErrorCode status = U_ZERO_ERROR;
  locale.setKeywordValue("calendar", "gregorian", status);
  return locale;
}

std::unique_ptr<icu::TimeZone> clockTimeZone() {
  return std::unique_ptr<icu::TimeZone>(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(clock().timeZoneId())));
}

std::unique_ptr<icu::Calendar> clockCalendar() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(
      icu::Calendar::createInstance(clockTimeZone().release(), gregorianLocale(), status));
  if (U_FAILURE(status)) return nullptr;
  return calendar;
}

UDate toUDate(WallTime time) {
  return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

WallTime fromUDate(UDate millis) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(
      std::chrono::duration<double, std::milli>(millis)));
}

}  // namespace zelvo::platform::detail
