/*
 * Keeps text values in the default object cache and reads them back as text or as an int. Writes
 * and reads both build the cache key through getStoredKey, so they meet at the same entry.
 */
#include "src/core/db_proxy.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/foundation/object_cache.h"

namespace zelvo {

using platform::ObjectCache;

namespace {

// The platform's reading of text as an int: leading whitespace, an optional sign, digits up to
// the first non-digit, 0 when there are none, clamped on overflow.
std::int32_t textIntValue(std::string_view text) {
  // For example, "  -12ab" gives -12, and "ab" gives 0.
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // One more than the largest int, the magnitude of the smallest. Clamping to it at each digit
  // keeps value * 10 far inside 64 bits, and the positive return takes one off again.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = std::min(value * 10 + (text[i] - '0'), limit);
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, limit - 1));
}

std::optional<std::string> storedKey(std::optional<std::string_view> key) {
  if (!key) return std::nullopt;
  return DBProxy::getStoredKey(*key);
}

}  // namespace

// The key "a" is stored as "dbproxy_a"; with another prefix, values already stored would no longer
// be found.
std::string DBProxy::getStoredKey(std::string_view key) {
  return "dbproxy_" + std::string(key);
}

// A missing value leaves the stored one in place; it does not clear it.
void DBProxy::update_data_withKey(std::optional<std::string_view> key,
                                  std::optional<std::string_view> value) {
  if (!key || !value) return;
  ObjectCache::defaultCache().setObject(getStoredKey(*key), value);
}

void DBProxy::insert_key(std::optional<std::string_view> key, std::optional<std::string_view> value) {
  update_data_withKey(key, value);
}

std::optional<std::string> DBProxy::get_string_withKey(std::optional<std::string_view> key) {
  return ObjectCache::defaultCache().objectForKey(storedKey(key));
}

// A result of 0 can mean no entry, text without a leading number, or a stored 0.
std::int32_t DBProxy::get_int_withKey(std::optional<std::string_view> key) {
  auto value = get_string_withKey(key);
  return value ? textIntValue(*value) : 0;
}

}  // namespace zelvo
