#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/clock.h"

namespace zelvo::platform {

// How often a local notification repeats, with the platform's numbers; zero fires once.
enum class NSCalendarUnit : std::uint64_t {
  None = 0,
  Year = 1 << 2,
  Month = 1 << 3,
  Day = 1 << 4,
  Hour = 1 << 5,
  Minute = 1 << 6,
  WeekOfYear = 1 << 13,
};

inline constexpr const char* UILocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";

// A notice the app asks the system to show at a moment, maybe again and again. Repeats count
// in the notification's time zone, so each falls at the fire date's wall-clock time there
// (12:30 stays 12:30 across a daylight-saving change); without a zone they count in GMT.
// Scheduling copies it.
class UILocalNotification {
 public:
  const std::optional<WallTime>& fireDate() const { return fireDate_; }
  void setFireDate(std::optional<WallTime> date) { fireDate_ = date; }
  // An ICU/Olson zone id such as "Asia/Shanghai".
  const std::optional<std::string>& timeZone() const { return timeZone_; }
  void setTimeZone(std::optional<std::string> zone) { timeZone_ = std::move(zone); }
  NSCalendarUnit repeatInterval() const { return repeatInterval_; }
  void setRepeatInterval(NSCalendarUnit unit) { repeatInterval_ = unit; }
  const std::optional<std::string>& alertTitle() const { return alertTitle_; }
  void setAlertTitle(std::optional<std::string> title) { alertTitle_ = std::move(title); }
  const std::optional<std::string>& alertBody() const { return alertBody_; }
  void setAlertBody(std::optional<std::string> body) { alertBody_ = std::move(body); }
  const std::optional<std::string>& soundName() const { return soundName_; }
  void setSoundName(std::optional<std::string> name) { soundName_ = std::move(name); }
  const nlohmann::json& userInfo() const { return userInfo_; }
  void setUserInfo(nlohmann::json info) { userInfo_ = std::move(info); }

  bool operator==(const UILocalNotification&) const = default;

  // The first time it fires at `from` or later; nothing when it never fires then (no fire
  // date, or a single one already past).
  std::optional<WallTime> nextFireDate(WallTime from) const;

  nlohmann::json toJSON() const;
  static UILocalNotification fromJSON(const nlohmann::json& json);

 private:
  std::optional<WallTime> fireDate_;
  std::optional<std::string> timeZone_;
  NSCalendarUnit repeatInterval_ = NSCalendarUnit::None;
  std::optional<std::string> alertTitle_;
  std::optional<std::string> alertBody_;
  std::optional<std::string> soundName_;
  nlohmann::json userInfo_;
};

}  // namespace zelvo::platform
