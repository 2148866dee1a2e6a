#include "platform/foundation/icu_date_support.h"

#include <unicode/unistr.h>

#include <chrono>
#include <mutex>
#include <string>

namespace zelvo::platform::detail {

icu::Locale gregorianLocale() {
  icu::Locale locale(clock().localeId().c_str());
  UErrorCode status = U_ZERO_ERROR;
  locale.setKeywordValue("calendar", "gregorian", status);
  return locale;
}

namespace {

// Making a zone or a calendar loads ICU data each time, and the app asks for one on nearly every
// date it reads, so the last ones made for the clock's zone and locale are kept and copies handed
// out. Shared under a lock rather than kept per thread: a thread's first thread-local object with
// a destructor waits for any library being loaded.
struct Prototypes {
  std::mutex mutex;
  std::string timeZoneId;
  std::string localeId;
  std::unique_ptr<icu::TimeZone> zone;
  std::unique_ptr<icu::Calendar> calendar;

  // Call with the mutex held.
  void update() {
    const Clock& current = clock();
    std::string zoneNow = current.timeZoneId();
    std::string localeNow = current.localeId();
    if (timeZoneId != zoneNow || !zone) {
      zone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneNow)));
      timeZoneId = std::move(zoneNow);
      calendar = nullptr;
    }
    if (localeId != localeNow) {
      localeId = std::move(localeNow);
      calendar = nullptr;
    }
  }
};

Prototypes& prototypes() {
  static Prototypes shared;
  return shared;
}

}  // namespace

std::unique_ptr<icu::TimeZone> clockTimeZone() {
  Prototypes& cached = prototypes();
  std::lock_guard lock(cached.mutex);
  cached.update();
  return std::unique_ptr<icu::TimeZone>(cached.zone->clone());
}

std::unique_ptr<icu::Calendar> clockCalendar() {
  Prototypes& cached = prototypes();
  std::lock_guard lock(cached.mutex);
  cached.update();
  if (!cached.calendar) {
    UErrorCode status = U_ZERO_ERROR;
    cached.calendar.reset(icu::Calendar::createInstance(cached.zone->clone(), gregorianLocale(), status));
    if (U_FAILURE(status)) cached.calendar = nullptr;
    if (!cached.calendar) return nullptr;
  }
  return std::unique_ptr<icu::Calendar>(cached.calendar->clone());
}

UDate toUDate(WallTime time) {
  return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

WallTime fromUDate(UDate millis) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(
      std::chrono::duration<double, std::milli>(millis)));
}

}  // namespace zelvo::platform::detail
