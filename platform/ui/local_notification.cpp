/*
 * Finds when a notification next fires and converts one to and from JSON. nextFireDate() turns the
 * repeat interval into an ICU calendar field and steps a calendar from the fire date until it
 * reaches the asked moment. toJSON() and fromJSON() share one set of keys, so a key changed in one
 * must change in the other or saved schedules lose that value.
 */
#include "platform/ui/local_notification.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/foundation/clock.h"
#include "platform/foundation/icu_date_support.h"
#include "platform/foundation/json_values.h"

namespace zelvo::platform {

namespace {

// A number that matches no enumerator, which the cast in fromJSON() can let in, ends as nullopt
// like None, so nextFireDate() treats it as not repeating.
std::optional<UCalendarDateFields> calendarField(NSCalendarUnit unit) {
  switch (unit) {
    case NSCalendarUnit::Year:
      return UCAL_YEAR;
    case NSCalendarUnit::Month:
      return UCAL_MONTH;
    case NSCalendarUnit::Day:
      return UCAL_DATE;
    case NSCalendarUnit::Hour:
      return UCAL_HOUR_OF_DAY;
    case NSCalendarUnit::Minute:
      return UCAL_MINUTE;
    case NSCalendarUnit::WeekOfYear:
      return UCAL_WEEK_OF_YEAR;
    case NSCalendarUnit::None:
      break;
  }
  return std::nullopt;
}

nlohmann::json optionalText(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json();
}

}  // namespace

std::optional<WallTime> UILocalNotification::nextFireDate(WallTime from) const {
  if (!fireDate_) return std::nullopt;
  // The bound is inclusive: a fire date equal to `from` counts, and the interval plays no part
  // yet.
  if (*fireDate_ >= from) return fireDate_;
  const auto field = calendarField(repeatInterval_);
  if (!field) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  auto* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone_.value_or("GMT")));
  // The calendar takes ownership of `zone`, so it is not deleted here.
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone, detail::gregorianLocale(), status));
  if (U_FAILURE(status)) return std::nullopt;
  // Each repeat counts from the first date, so a monthly one on the 31st keeps coming back to
  // the 31st where a month has one.
  auto previous = *fireDate_;
  // Monthly from 31 January, step 1 gives 28 February (29 in a leap year) and step 2 gives 31
  // March, because the calendar is set back to the first date on each pass.
  for (std::int32_t steps = 1;; ++steps) {
    calendar->setTime(detail::toUDate(*fireDate_), status);
    calendar->add(*field, steps, status);
    const auto next = detail::fromUDate(calendar->getTime(status));
    // A step that fails or does not move forward ends the search, since the loop has no other
    // bound.
    if (U_FAILURE(status) || next <= previous) return std::nullopt;
    if (next >= from) return next;
    previous = next;
  }
}

nlohmann::json UILocalNotification::toJSON() const {
  // Each inner pair starts with a string, so the list becomes a JSON object. An unset date is
  // written as null.
  return {{"fire_date", fireDate_ ? nlohmann::json(toSeconds1970(*fireDate_)) : nlohmann::json()},
          {"time_zone", optionalText(timeZone_)},
          {"repeat_interval", static_cast<std::uint64_t>(repeatInterval_)},
          {"alert_title", optionalText(alertTitle_)},
          {"alert_body", optionalText(alertBody_)},
          {"sound_name", optionalText(soundName_)},
          {"user_info", userInfo_}};
}

// Anything but an object gives a default notification, and an absent key leaves its field at a
// fallback.
UILocalNotification UILocalNotification::fromJSON(const nlohmann::json& json) {
  UILocalNotification notification;
  if (!json.is_object()) return notification;
  // The type check lets the null that toJSON() writes for an unset date pass as no date, where
  // get<double>() would throw.
  if (auto date = json.find("fire_date"); date != json.end() && date->is_number()) {
    notification.fireDate_ = fromSeconds1970(date->get<double>());
  }
  notification.timeZone_ = stringValue(json.value("time_zone", nlohmann::json()));
  notification.repeatInterval_ = static_cast<NSCalendarUnit>(unsignedLongLongValue(json.value("repeat_interval", 0)));
  notification.alertTitle_ = stringValue(json.value("alert_title", nlohmann::json()));
  notification.alertBody_ = stringValue(json.value("alert_body", nlohmann::json()));
  notification.soundName_ = stringValue(json.value("sound_name", nlohmann::json()));
  notification.userInfo_ = json.value("user_info", nlohmann::json());
  return notification;
}

}  // namespace zelvo::platform
