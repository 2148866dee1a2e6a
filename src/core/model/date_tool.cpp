/*
 * Formats, parses and compares dates by way of the platform's clock and calendar calls. Inputs in
 * seconds or milliseconds pass through fromSeconds, which bounds them, before they are formatted
 * or measured. The relative texts all end in relativeDateFromDate, and the day arithmetic starts
 * from now(). Nothing is kept between calls.
 */
#include "src/core/model/date_tool.h"

#include <algorithm>
#include <chrono>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date_format.h"

namespace zelvo {

namespace {

constexpr const char* kDefaultPattern = "yyyy-MM-dd hh:mm:ss";
constexpr int64_t kSecondsPerDay = 86400;

// Times come from the server and from stored texts; one far outside what a WallTime holds
// (about the years 1678 to 2261) is pinned to its edge rather than overflowing.
DateTool::Date fromSeconds(double seconds) {
  // 9.0e9 seconds is about 285 years either side of 1970, a few years inside the range named
  // above.
  constexpr double kLimit = 9.0e9;
  const std::chrono::duration<double> clamped(std::clamp(seconds, -kLimit, kLimit));
  return DateTool::Date(std::chrono::duration_cast<DateTool::Date::duration>(clamped));
}

DateTool::Date now() { return platform::clock().wallNow(); }

}  // namespace

std::string DateTool::getTimeString(Date date, const std::optional<std::string>& format) {
  return platform::formatDate(date, format ? *format : kDefaultPattern);
}

// A failed parse and the text for 1970 itself both give 0 here, so a caller that must tell them
// apart needs platform::parseDate.
double DateTool::getTimeFromString(const std::string& text, const std::string& format) {
  return platform::parseDate(text, format).value_or(0.0);
}

std::string DateTool::getSimpleDateString(Date date) {
  return platform::formatDate(date, "yyyy-MM-dd");
}

std::string DateTool::getSimpleDateStringFromMS(int64_t milliseconds) {
  // The division drops the milliseconds towards zero: 1999 becomes 1.
  return getSimpleDateString(fromSeconds(static_cast<double>(milliseconds / 1000)));
}

DateTool::Date DateTool::getNDaysFromNow(int32_t n) {
  // Subtracts, so a positive n lies in the past and a negative one ahead. n is widened before the
  // multiplication because 30000 days is already 2592000000 seconds, more than 32 bits signed can
  // hold.
  return now() - std::chrono::seconds(int64_t{n} * kSecondsPerDay);
}

DateTool::Date DateTool::getNDaysAtBeginning(int32_t n) {
  // Goes through text, so the string built by getNDaysAtBeginningString must keep the shape of
  // kDefaultPattern; if it does not parse, the result is 1970.
  return fromSeconds(getTimeFromString(getNDaysAtBeginningString(n), kDefaultPattern));
}

std::string DateTool::getFormatterDateByMS(int64_t seconds, const std::string& format) {
  return platform::formatDate(fromSeconds(static_cast<double>(seconds)), format);
}

std::string DateTool::getNDaysAtBeginningString(int32_t n) {
  return getSimpleDateString(getNDaysFromNow(n)) + " 00:00:00";
}

std::string DateTool::relativeDateFromTime(uint64_t milliseconds) {
  return relativeDateFromDate(fromSeconds(static_cast<double>(milliseconds / 1000)));
}

std::optional<std::string> DateTool::relativeDateFromString(const std::string& text,
                                                            const std::string& format) {
  // Parses directly rather than through getTimeFromString, whose 0 would turn unreadable text into
  // a date in 1970.
  auto seconds = platform::parseDate(text, format);
  if (!seconds) return std::nullopt;
  return relativeDateFromDate(fromSeconds(*seconds));
}

std::string DateTool::relativeDateFromDate(Date date) {
  using platform::CalendarUnit;
  const Date current = now();
  // The day rules count every day of the interval; whole years only choose how an old date is
  // written, so a date a year and three days back is not "3天前".
  const auto span = platform::calendarDifference(
      date, current,
      CalendarUnit::day | CalendarUnit::hour | CalendarUnit::minute | CalendarUnit::second);
  // The tests run from the largest unit down and the first match wins: 1 day 5 hours is "昨天", 5
  // hours 20 minutes is "5小时前".
  if (span.day >= 26) {
    const int years = platform::calendarDifference(date, current, CalendarUnit::year).year;
    return platform::formatDate(date, years < 2 ? "MM-dd" : "yyyy-MM-dd");
  }
  if (span.day >= 3) return std::to_string(span.day) + "天前";
  if (span.day == 2) return "前天";
  if (span.day == 1) return "昨天";
  if (span.hour >= 1) return std::to_string(span.hour) + "小时前";
  if (span.minute >= 1) return std::to_string(span.minute) + "分钟前";
  return "刚刚";
}

int64_t DateTool::getCurrentYearInt() { return platform::dateComponents(now()).year; }

int64_t DateTool::getCurrentMonthInt() { return platform::dateComponents(now()).month; }

int64_t DateTool::getCurrentYearForCEE() {
  const auto today = platform::dateComponents(now());
  // 7 July 2024 gives 2024 and 8 July 2024 gives 2025; from August on the day no longer matters.
  const bool pastThisYearsExam = today.month > 7 || (today.month == 7 && today.day >= 8);
  return today.year + (pastThisYearsExam ? 1 : 0);
}

}  // namespace zelvo
