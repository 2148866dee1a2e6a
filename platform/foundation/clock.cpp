/*
 * Converts between chrono times and seconds, and holds the one clock that clock() hands out.
 * Callers reach time through that clock, so installing a ManualClock with setClock() changes what
 * they see without touching them. The system clock takes monotonic and wall time from separate
 * sources, because the wall clock can be set back while timers need a time that does not.
 */
#include "platform/foundation/clock.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdlib>

namespace zelvo::platform {

Duration seconds(double value) {
  // The cast cuts off what is below a nanosecond, towards zero: 0.25 becomes 250,000,000 ns.
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(value));
}

double toSeconds(Duration value) {
  return std::chrono::duration<double>(value).count();
}

// A double near 1.78 billion seconds has steps of about a quarter of a microsecond, so a round
// trip may not return the same time point.
double toSeconds1970(WallTime time) { return std::chrono::duration<double>(time.time_since_epoch()).count(); }

WallTime fromSeconds1970(double seconds) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(seconds)));
}

double Clock::wallNowSeconds() const { return toSeconds1970(wallNow()); }

std::uint64_t Clock::wallNowMilliseconds() const { return static_cast<std::uint64_t>(wallNowSeconds() * 1000.0); }

Duration SystemClock::monotonicNow() const {
  return std::chrono::duration_cast<Duration>(
      std::chrono::steady_clock::now().time_since_epoch());
}

WallTime SystemClock::wallNow() const { return std::chrono::system_clock::now(); }

// ICU settles its default zone and locale at its first use, from TZ and LANG, and nothing here
// changes them afterwards: they are read once.
std::string SystemClock::timeZoneId() const {
  static const std::string id = [] {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString name;
    zone->getID(name);
    std::string text;
    name.toUTF8String(text);
    return text;
  }();
  return id;
}

std::string SystemClock::localeId() const {
  static const std::string id = icu::Locale::getDefault().getName();
  return id;
}

ManualClock::ManualClock() {
  // 2026-06-06 10:00:00 in Shanghai: a fixed, ordinary school day.
  setWallSeconds(1780711200.0);
}

// Both times move by the same amount, whereas setWallTime() and setWallSeconds() leave the
// monotonic time where it is.
void ManualClock::advance(Duration by) {
  monotonic_ += by;
  wall_ += std::chrono::duration_cast<WallTime::duration>(by);
}

void ManualClock::setWallSeconds(double secondsSince1970) { wall_ = fromSeconds1970(secondsSince1970); }

namespace {
std::shared_ptr<Clock>& installedClock() {
  static std::shared_ptr<Clock> current = std::make_shared<SystemClock>();
  return current;
}
}  // namespace

Clock& clock() { return *installedClock(); }

// Null brings back a new system clock. The old clock may be destroyed here, so references from
// clock() and pointers from manualClock() must not be kept across this call.
void setClock(std::shared_ptr<Clock> clock) {
  installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

ManualClock* manualClock() { return dynamic_cast<ManualClock*>(installedClock().get()); }

}  // namespace zelvo::platform
