#include "platform/foundation/json_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace zelvo::platform {

namespace {

using json = nlohmann::json;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipSpace(std::string_view text, std::size_t i = 0) {
  while (i < text.size() && isSpace(text[i])) ++i;
  return i;
}

// The leading whole number of a text, clamped to [min, max].
template <class T>
T leadingInteger(std::string_view text) {
  std::size_t i = skipSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // A minus sign settles an unsigned reading at 0 whatever digits follow, so the negative branch
  // in the loop only ever runs for signed types.
  if constexpr (std::is_unsigned_v<T>) {
    if (negative) return 0;
  }
  constexpr T max = std::numeric_limits<T>::max();
  constexpr T min = std::numeric_limits<T>::min();
  T value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    int digit = text[i] - '0';
    // A negative number is built downwards from 0, because the lowest signed value has no positive
    // counterpart: "-2147483648" could not be read as a positive int32 and then negated.
    if (negative) {
      if (value < (min + digit) / 10) return min;
      value = value * 10 - digit;
    } else {
      // The test comes before the multiplication, as signed overflow is undefined. For int32 at
      // 214748364, a next digit 7 gives the bound 214748364 and passes, reaching 2147483647; a
      // digit 8 gives the bound 214748363, so the result clamps to max.
      if (value > (max - digit) / 10) return max;
      value = value * 10 + digit;
    }
  }
  return value;
}

// The leading decimal number of a text: sign, digits, fraction, exponent.
double leadingDouble(std::string_view text) {
  std::size_t start = skipSpace(text);
  std::size_t i = start;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::size_t numberStart = i;
  bool digits = false;
  while (i < text.size() && isDigit(text[i])) ++i, digits = true;
  // Digits may stand on either side of the point, so "5." and ".5" both read, while "." alone
  // leaves digits false and gives 0.
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, digits = true;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent is scanned with its own index, and i moves on only once a digit is found. "2em"
    // therefore reads as 2 and "3e-2x" as 0.03.
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (e < text.size() && isDigit(text[e])) {
      i = e;
      while (i < text.size() && isDigit(text[i])) ++i;
    }
  }
  double value = 0;
  // from_chars rejects a leading plus, so the range starts after the sign and the minus is applied
  // at the end. It also ignores the locale: the decimal mark is a point everywhere.
  auto [end, error] = std::from_chars(text.data() + numberStart, text.data() + i, value,
                                      std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone: tell overflow from underflow by the exponent's sign.
    bool tiny = false;
    auto e = text.substr(numberStart, i - numberStart).find_first_of("eE");
    if (e != std::string_view::npos) tiny = text[numberStart + e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

template <class T>
T clampDouble(double value) {
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<T>::min())) {
    return std::numeric_limits<T>::min();
  }
  // max() of a 64-bit type is not exact as a double; >= catches the rounded-up value.
  if (value >= static_cast<double>(std::numeric_limits<T>::max())) {
    return std::numeric_limits<T>::max();
  }
  // Only values strictly inside the range get here, and the cast drops the fraction: 3.9 gives 3
  // and -3.9 gives -3.
  return static_cast<T>(value);
}

template <class T>
T clampInteger(const json& value) {
  // The library stores unsigned integers apart from signed ones. One above the int64 maximum would
  // turn negative if fetched as int64, so it is compared as uint64 first.
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    return v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())
               ? std::numeric_limits<T>::max()
               : static_cast<T>(v);
  }
  auto v = value.get<std::int64_t>();
  if constexpr (std::is_unsigned_v<T>) {
    return v < 0 ? 0 : static_cast<T>(v);
  } else {
    if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
  }
}

template <class T>
T integerReading(const json& value) {
  if (value.is_string()) {
    return leadingInteger<T>(value.get_ref<const std::string&>());
  }
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  // is_number() is true for floats as well, so they have to be picked out before the integer case.
  if (value.is_number_float()) return clampDouble<T>(value.get<double>());
  if (value.is_number()) return clampInteger<T>(value);
  return 0;
}

}  // namespace

std::int32_t intValue(std::string_view text) { return leadingInteger<std::int32_t>(text); }
std::int64_t integerValue(std::string_view text) { return leadingInteger<std::int64_t>(text); }
std::int64_t longLongValue(std::string_view text) { return leadingInteger<std::int64_t>(text); }
std::uint64_t unsignedLongLongValue(std::string_view text) {
  return leadingInteger<std::uint64_t>(text);
}
double doubleValue(std::string_view text) { return leadingDouble(text); }
float floatValue(std::string_view text) { return static_cast<float>(leadingDouble(text)); }

bool boolValue(std::string_view text) {
  std::size_t i = skipSpace(text);
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  // Nothing is left after the sign and zeros: "", "-" and "000" are all false.
  if (i >= text.size()) return false;
  char c = text[i];
  // The first character after the zeros decides. "007" is true through its 7; "0.5" stops at the
  // point and is false, although the JSON number 0.5 is true.
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::int32_t intValue(const json& value) { return integerReading<std::int32_t>(value); }
std::int64_t integerValue(const json& value) { return integerReading<std::int64_t>(value); }
std::int64_t longLongValue(const json& value) { return integerReading<std::int64_t>(value); }
std::uint64_t unsignedLongLongValue(const json& value) {
  return integerReading<std::uint64_t>(value);
}

double doubleValue(const json& value) {
  if (value.is_string()) return leadingDouble(value.get_ref<const std::string&>());
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number()) return value.get<double>();
  return 0;
}

float floatValue(const json& value) { return static_cast<float>(doubleValue(value)); }

bool boolValue(const json& value) {
  if (value.is_string()) return boolValue(std::string_view(value.get_ref<const std::string&>()));
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_float()) return value.get<double>() != 0;
  if (value.is_number()) return value != 0;
  return false;
}

const json& fieldOf(const json& object, std::string_view key) {
  // Static because a reference to it is returned and has to outlive the call.
  static const json absent;
  if (!object.is_object()) return absent;
  auto found = object.find(key);
  // The result points into the object, so it is good only as long as the object lives and keeps
  // that field.
  return found == object.end() ? absent : *found;
}

const json& elementOf(const json& array, std::size_t index) {
  static const json absent;
  // The bounds test is needed because operator[] on a const array does not check the index.
  return array.is_array() && index < array.size() ? array[index] : absent;
}

const json& arrayValue(const json& value) {
  static const json empty = json::array();
  return value.is_array() ? value : empty;
}

const json& objectValue(const json& value) {
  static const json empty = json::object();
  return value.is_object() ? value : empty;
}

std::optional<std::string> stringValue(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
  // Floats are kept away from jsonText, which would write 1.0 as "1.0"; to_chars gives "1".
  if (value.is_number_float()) {
    // The shortest text that reads back as the same number, as "0.1" rather than "0.1000…1".
    char buffer[32];
    // The longest shortest-form double takes 24 characters, so the buffer always suffices and the
    // error needs no check.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
    return std::string(buffer, end);
  }
  if (value.is_number()) return jsonText(value);
  return std::nullopt;
}

std::string jsonText(const json& value, int indent) {
  return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

}  // namespace zelvo::platform
