#include "platform/foundation/date_format.h"

#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/icu_date_support.h"

namespace zelvo::platform {

namespace {

std::unique_ptr<icu::SimpleDateFormat> makeFormat(std::string_view pattern) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(
      icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), pattern.size())),
      detail::gregorianLocale(), status);
  if (U_FAILURE(status)) return nullptr;
  return format;
}

// Parses the whole text, or gives nothing.
std::optional<UDate> parseWhole(const icu::SimpleDateFormat& format,
                                const icu::UnicodeString& text) {
  icu::ParsePosition position(0);
  UDate millis = format.parse(text, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != text.length()) return std::nullopt;
  return millis;
}

// A formatter is costly to make (locale data, the pattern, a calendar) and the app formats and
// parses with a handful of patterns, so the ones made are kept by use, pattern, time zone and
// locale. One cache under a lock rather than one per thread: a thread's first thread-local
// object with a destructor waits for any library being loaded, and formatting is quick.
enum class FormatUse {
  Write,       // in the clock's zone
  CheckFields, // strictly, in UTC, which skips no local time
  Read,        // in the clock's zone, a skipped local time read as the next valid one
};

struct FormatCache {
  struct Entry {
    FormatUse use;
    std::string pattern;
    std::string timeZone;
    std::string locale;
    std::unique_ptr<icu::SimpleDateFormat> format;
  };
  std::mutex mutex;
  std::vector<Entry> entries;
};

FormatCache& formatCache() {
  static FormatCache shared;
  return shared;
}

std::unique_ptr<icu::SimpleDateFormat> makeFormatFor(FormatUse use, std::string_view pattern) {
  auto format = makeFormat(pattern);
  if (!format) return nullptr;
  switch (use) {
    case FormatUse::Write:
      format->adoptTimeZone(detail::clockTimeZone().release());
      break;
    case FormatUse::CheckFields:
      format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
      format->setCalendarLenient(false);
      break;
    case FormatUse::Read: {
      auto local = detail::clockCalendar();
      if (!local) return nullptr;
      local->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
      format->adoptCalendar(local.release());
      break;
    }
  }
  return format;
}

// Call with the cache's mutex held; the formatter is the caller's until it lets go of it.
icu::SimpleDateFormat* cachedFormat(FormatCache& cache, FormatUse use, std::string_view pattern) {
  constexpr std::size_t kMaxEntries = 24;
  auto& entries = cache.entries;
  const Clock& current = clock();
  std::string timeZone = current.timeZoneId();
  std::string locale = current.localeId();
  for (auto& entry : entries) {
    if (entry.use == use && entry.pattern == pattern && entry.timeZone == timeZone &&
        entry.locale == locale) {
      return entry.format.get();
    }
  }
  auto format = makeFormatFor(use, pattern);
  if (!format) return nullptr;
  if (entries.size() == kMaxEntries) entries.erase(entries.begin());
  entries.push_back({use, std::string(pattern), std::move(timeZone), std::move(locale), std::move(format)});
  return entries.back().format.get();
}

}  // namespace

std::string formatDate(WallTime time, std::string_view pattern) {
  FormatCache& cache = formatCache();
  std::lock_guard lock(cache.mutex);
  icu::SimpleDateFormat* format = cachedFormat(cache, FormatUse::Write, pattern);
  if (!format) return {};
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text;
  format->format(detail::toUDate(time), text, nullptr, status);
  if (U_FAILURE(status)) return {};
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::optional<double> parseDate(std::string_view text, std::string_view pattern) {
  if (text.empty()) return std::nullopt;
  const auto input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  FormatCache& cache = formatCache();
  std::lock_guard lock(cache.mutex);
  // A strict calendar refuses impossible fields, but it also refuses local times that a
  // daylight-saving change skips, such as midnight on some days in some zones. So the fields
  // are checked in UTC, which skips nothing, and the time is then read in the clock's zone.
  icu::SimpleDateFormat* check = cachedFormat(cache, FormatUse::CheckFields, pattern);
  if (!check || !parseWhole(*check, input)) return std::nullopt;
  icu::SimpleDateFormat* read = cachedFormat(cache, FormatUse::Read, pattern);
  if (!read) return std::nullopt;
  auto millis = parseWhole(*read, input);
  if (!millis) return std::nullopt;
  return *millis / 1000.0;
}

std::string dateDescription(WallTime time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::floor<std::chrono::seconds>(time));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &utc);
  return text;
}

}  // namespace zelvo::platform
