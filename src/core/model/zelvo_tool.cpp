/*
 * Turns JSON text into values and back, and builds query strings from JSON objects. Parsing
 * reports bad text as an empty optional instead of throwing, and writing first walks the whole
 * value to refuse what JSON cannot express. Nothing is kept between calls.
 */
#include "src/core/model/zelvo_tool.h"

#include <cmath>

#include "platform/foundation/json_values.h"

namespace zelvo {

namespace {

// Checks a value together with all that is nested in it, so one bad leaf, such as the NaN in
// {"a":[1,NaN]}, rejects the whole tree. The library's own dump would write that NaN as null and
// lose it silently.
bool hasJSONForm(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::number_float:
      return std::isfinite(platform::doubleValue(value));
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
      return false;
    case nlohmann::json::value_t::object:
    case nlohmann::json::value_t::array:
      for (const auto& element : value) {
        if (!hasJSONForm(element)) return false;
      }
      return true;
    default:
      return true;
  }
}

// Everything but the unreserved characters is escaped, so a key or value holding "&", "=" or
// "#" cannot add parameters or cut the URL short.
std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a UTF-8 byte of 0x80 or more could be negative as a plain char, and
  // c >> 4 would then index outside kHex. The byte 0xE6 gives "%E6", and a space gives "%20".
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string paramText(const nlohmann::json& value) {
  if (value.is_string()) return platform::stringValue(value).value_or("");
  return platform::jsonText(value);
}

}  // namespace

std::optional<nlohmann::json> ZelvoTool::parseJSONStringToDict(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  // The last argument turns exceptions off, so a syntax error comes back as a discarded value,
  // caught by the next check. The text "null" is valid and returns a JSON null inside a filled
  // optional.
  auto value = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<nlohmann::json> ZelvoTool::parseJSONStringToArray(std::optional<std::string_view> text) {
  return parseJSONStringToDict(text);
}

std::optional<std::string> ZelvoTool::parseObjectToJSONString(const nlohmann::json& object) {
  if (!(object.is_object() || object.is_array()) || !hasJSONForm(object)) return std::nullopt;
  return platform::jsonText(object);
}

std::string ZelvoTool::addParams(const nlohmann::json& params, std::string_view url) {
  std::string result(url);
  if (!params.is_object() || params.empty()) return result;
  result.push_back('?');
  for (const auto& [key, value] : params.items()) {
    result += percentEncode(key);
    result.push_back('=');
    result += percentEncode(paramText(value));
    result.push_back('&');
  }
  // Each entry ends in "&", so one is left over. The early return for empty params ensures that
  // the character removed is that "&": {"a":"x&y","b":1} ends as "?a=x%26y&b=1".
  result.pop_back();
  return result;
}

std::optional<nlohmann::json> ZelvoTool::parseParamsFromURL(std::string_view) { return std::nullopt; }

}  // namespace zelvo
