#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/clock.h"

namespace zelvo::platform {

// Dates as text with ICU patterns ("yyyy-MM-dd HH:mm:ss"; "hh" is the 12-hour clock), in the
// Gregorian calendar and the time zone and locale of platform::clock().

// Empty when the pattern holds a letter ICU does not know.
std::string formatDate(WallTime time, std::string_view pattern);

// Seconds since 1970 of the text read with the pattern, or nullopt unless the whole text reads
// as a real date: out-of-range fields ("2026-02-30", "25:00") and trailing text are refused,
// while a local time skipped by a daylight-saving change reads as the first valid one after it
// (so the start of such a day still parses).
std::optional<double> parseDate(std::string_view text, std::string_view pattern);

// A date as a "%@" of it reads: "yyyy-MM-dd HH:mm:ss +0000", in UTC whatever the clock's zone.
std::string dateDescription(WallTime time);

}  // namespace zelvo::platform
