#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace zelvo::platform {

using Duration = std::chrono::nanoseconds;
using WallTime = std::chrono::system_clock::time_point;

// Seconds as the app counts them (delays, intervals), turned into a Duration.
Duration seconds(double value);
double toSeconds(Duration value);
// A wall time as seconds since 1970, as files and replies keep it, and back.
double toSeconds1970(WallTime time);
WallTime fromSeconds1970(double seconds);

// The source of time for everything the app does: the monotonic time timers run on, the wall
// clock, and the time zone and locale that dates are shown in.
class Clock {
 public:
  virtual ~Clock() = default;
  // Time since an arbitrary origin, never going back.
  virtual Duration monotonicNow() const = 0;
  virtual WallTime wallNow() const = 0;
  // An ICU/Olson time-zone id such as "Asia/Shanghai".
  virtual std::string timeZoneId() const = 0;
  // An ICU locale id such as "zh_CN".
  virtual std::string localeId() const = 0;
  virtual bool isManual() const { return false; }

  double wallNowSeconds() const;
  std::uint64_t wallNowMilliseconds() const;
};

// The machine's clocks, the time zone of TZ (or the system's) and the locale of LANG.
class SystemClock : public Clock {
 public:
  Duration monotonicNow() const override;
  WallTime wallNow() const override;
  std::string timeZoneId() const override;
  std::string localeId() const override;
};

// A clock that stands still until a test moves it. RunLoop::advance moves it while it runs
// the blocks that fall due.
class ManualClock : public Clock {
 public:
  ManualClock();
  Duration monotonicNow() const override { return monotonic_; }
  WallTime wallNow() const override { return wall_; }
  std::string timeZoneId() const override { return timeZone_; }
  std::string localeId() const override { return locale_; }
  bool isManual() const override { return true; }

  void advance(Duration by);
  void setWallTime(WallTime time) { wall_ = time; }
  void setWallSeconds(double secondsSince1970);
  void setTimeZoneId(std::string id) { timeZone_ = std::move(id); }
  void setLocaleId(std::string id) { locale_ = std::move(id); }

 private:
  Duration monotonic_{};
  WallTime wall_;
  std::string timeZone_ = "Asia/Shanghai";
  std::string locale_ = "zh_CN";
};

// The process's clock: the system clock unless a test installed another.
Clock& clock();
void setClock(std::shared_ptr<Clock> clock);
// The installed clock as a manual one, or nullptr when the system clock runs.
ManualClock* manualClock();

}  // namespace zelvo::platform
