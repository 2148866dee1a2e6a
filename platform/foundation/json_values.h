#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelvo::platform {

// The platform's readings of a loosely typed value, one set for the whole app.
//
// A text is read as its leading number: leading whitespace is skipped, then an optional sign
// and digits (and, for the floating readings, a fraction and an exponent); reading stops at the
// first character that does not fit, and a text without digits reads as 0. A number converts;
// a JSON boolean is 1 or 0; anything else (null, arrays, objects) reads as 0 or NO. A value
// outside the result's range clamps to the nearest end (a negative value reads as 0 unsigned).
std::int32_t intValue(const nlohmann::json& value);
std::int64_t integerValue(const nlohmann::json& value);
std::int64_t longLongValue(const nlohmann::json& value);
std::uint64_t unsignedLongLongValue(const nlohmann::json& value);
double doubleValue(const nlohmann::json& value);
float floatValue(const nlohmann::json& value);
// A text is YES when, after whitespace, an optional sign and leading zeros, it starts with
// Y, y, T, t or a digit 1 to 9. A number is YES when it is not 0.
bool boolValue(const nlohmann::json& value);

// The text of a string, or of a number (a boolean gives "1" or "0"); nothing for any other
// value.
std::optional<std::string> stringValue(const nlohmann::json& value);

// The parts of a value of unknown shape. A value of another shape reads as absent: a field or an
// element is then a null value, a container an empty one. Nothing is copied.
const nlohmann::json& fieldOf(const nlohmann::json& object, std::string_view key);
const nlohmann::json& elementOf(const nlohmann::json& array, std::size_t index);
const nlohmann::json& arrayValue(const nlohmann::json& value);
const nlohmann::json& objectValue(const nlohmann::json& value);

// The JSON text of a value, compact, or indented by `indent` spaces. The one way the app writes
// JSON: it never throws, because bytes of a text that are not UTF-8 are written as U+FFFD; a
// value whose texts are all UTF-8 is written exactly as nlohmann-json writes it.
std::string jsonText(const nlohmann::json& value, int indent = -1);

// The same readings of a plain text.
std::int32_t intValue(std::string_view text);
std::int64_t integerValue(std::string_view text);
std::int64_t longLongValue(std::string_view text);
std::uint64_t unsignedLongLongValue(std::string_view text);
double doubleValue(std::string_view text);
float floatValue(std::string_view text);
bool boolValue(std::string_view text);

// A std::string or a literal would otherwise fit both the JSON and the text readings.
inline std::int32_t intValue(const std::string& text) { return intValue(std::string_view(text)); }
inline std::int32_t intValue(const char* text) { return intValue(std::string_view(text)); }
inline std::int64_t integerValue(const std::string& text) {
  return integerValue(std::string_view(text));
}
inline std::int64_t integerValue(const char* text) { return integerValue(std::string_view(text)); }
inline std::int64_t longLongValue(const std::string& text) {
  return longLongValue(std::string_view(text));
}
inline std::int64_t longLongValue(const char* text) {
  return longLongValue(std::string_view(text));
}
inline std::uint64_t unsignedLongLongValue(const std::string& text) {
  return unsignedLongLongValue(std::string_view(text));
}
inline std::uint64_t unsignedLongLongValue(const char* text) {
  return unsignedLongLongValue(std::string_view(text));
}
inline double doubleValue(const std::string& text) { return doubleValue(std::string_view(text)); }
inline double doubleValue(const char* text) { return doubleValue(std::string_view(text)); }
inline float floatValue(const std::string& text) { return floatValue(std::string_view(text)); }
inline float floatValue(const char* text) { return floatValue(std::string_view(text)); }
inline bool boolValue(const std::string& text) { return boolValue(std::string_view(text)); }
inline bool boolValue(const char* text) { return boolValue(std::string_view(text)); }

}  // namespace zelvo::platform
