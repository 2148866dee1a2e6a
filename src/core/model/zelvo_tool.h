#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelvo {

// JSON text to values and back, for every store that keeps JSON as text.
class ZelvoTool {
 public:
  // The value the text parses to, whatever its top-level kind; nothing for a missing text or one
  // that is not valid JSON (invalid UTF-8 included).
  static std::optional<nlohmann::json> parseJSONStringToDict(std::optional<std::string_view> text);
  static std::optional<nlohmann::json> parseJSONStringToArray(std::optional<std::string_view> text);

  // Compact UTF-8 JSON text of an object or array (bytes that are not UTF-8 become U+FFFD);
  // nothing for any other value or one that has no JSON form (a non-finite number, binary data).
  static std::optional<std::string> parseObjectToJSONString(const nlohmann::json& object);

  // The URL with "?key=value&..." appended for each entry of the params object, in key order,
  // keys and values percent-encoded. Text values go in as they are, others as their JSON text.
  // An empty or non-object params gives the URL unchanged.
  static std::string addParams(const nlohmann::json& params, std::string_view url);

  // Never reads anything: always nothing.
  static std::optional<nlohmann::json> parseParamsFromURL(std::string_view url);
};

}  // namespace zelvo
