#include "platform/foundation/icu_date_support.h"

#include <unicode/unistr.h>

#include <chrono>
#include <mutex>
#include <optional>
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
  // The components of the last whole second asked for: the theme asks for the hour on nearly
  // every colour it hands out.
  std::optional<std::int64_t> componentsSecond;
  DateComponents components;
  // A copy of the calendar that reads them, so the prototype's copies never carry its time.
  std::unique_ptr<icu::Calendar> componentsCalendar;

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
    if (!calendar) {
      componentsSecond.reset();
      componentsCalendar = nullptr;
    }
  }

  // Call with the mutex held, after update().
  icu::Calendar* prototypeCalendar() {
    if (!calendar) {
      UErrorCode status = U_ZERO_ERROR;
      calendar.reset(icu::Calendar::createInstance(zone->clone(), gregorianLocale(), status));
      if (U_FAILURE(status)) calendar = nullptr;
    }
    return calendar.get();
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
  icu::Calendar* calendar = cached.prototypeCalendar();
  return calendar ? std::unique_ptr<icu::Calendar>(calendar->clone()) : nullptr;
}

DateComponents clockDateComponents(WallTime time) {
  const auto second = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
  Prototypes& cached = prototypes();
  std::lock_guard lock(cached.mutex);
  cached.update();
  if (cached.componentsSecond == second) return cached.components;
  if (!cached.componentsCalendar) {
    icu::Calendar* prototype = cached.prototypeCalendar();
    if (!prototype) return {};
    cached.componentsCalendar.reset(prototype->clone());
  }
  icu::Calendar* calendar = cached.componentsCalendar.get();
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(toUDate(time), status);
  DateComponents out;
  out.year = calendar->get(UCAL_YEAR, status);
  out.month = calendar->get(UCAL_MONTH, status) + 1;
  out.day = calendar->get(UCAL_DATE, status);
  out.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
  out.minute = calendar->get(UCAL_MINUTE, status);
  out.second = calendar->get(UCAL_SECOND, status);
  if (U_FAILURE(status)) return {};
  cached.componentsSecond = second;
  cached.components = out;
  return out;
}

UDate toUDate(WallTime time) {
  return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

WallTime fromUDate(UDate millis) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(
      std::chrono::duration<double, std::milli>(millis)));
}

}  // namespace zelvo::platform::detail
