#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/clock.h"

namespace zelvo {

// Dates as the app shows and compares them: patterns, the relative times of lists
// ("刚刚", "5分钟前", "昨天"), day arithmetic for "today" and "the last n days", and the current
// and exam years. Everything is in the clock's time zone and locale.
class DateTool {
 public:
  using Date = platform::WallTime;

  // No pattern means "yyyy-MM-dd hh:mm:ss": the 12-hour clock with no morning/afternoon mark.
  static std::string getTimeString(Date date,
                                   const std::optional<std::string>& format = std::nullopt);
  // Seconds since 1970, or 0 when the text does not parse.
  static double getTimeFromString(const std::string& text, const std::string& format);
  static std::string getSimpleDateString(Date date);
  static std::string getSimpleDateStringFromMS(int64_t milliseconds);
  static Date getNDaysFromNow(int32_t n);
  // Local midnight at the start of the day n days back.
  static Date getNDaysAtBeginning(int32_t n);
  // Takes whole seconds since 1970, despite the name; every caller passes seconds.
  static std::string getFormatterDateByMS(int64_t seconds, const std::string& format);
  // "yyyy-MM-dd 00:00:00" of the day n days back.
  static std::string getNDaysAtBeginningString(int32_t n);
  static std::string relativeDateFromTime(uint64_t milliseconds);
  static std::optional<std::string> relativeDateFromString(const std::string& text,
                                                           const std::string& format);
  static std::string relativeDateFromDate(Date date);
  static int64_t getCurrentYearInt();
  static int64_t getCurrentMonthInt();
  // The year of the coming college entrance exam, held in early June: next year from 8 July on.
  static int64_t getCurrentYearForCEE();
};

}  // namespace zelvo
