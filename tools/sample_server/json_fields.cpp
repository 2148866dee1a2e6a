/*
 * Narrows JSON of unknown shape to the type a caller wants. The readers ending in "At" look the
 * field up with platform::fieldOf and pass the result to a type check, so a missing field and a
 * wrong type end in the same default. objectSlot alone changes what it is given.
 */
#include "tools/sample_server/json_fields.h"

#include "platform/foundation/json_values.h"

namespace zelvo::sample {

using nlohmann::json;

const json* fieldOf(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::string textOf(const json& value) {
  return value.is_string() ? platform::stringValue(value).value_or("") : std::string();
}

std::string textAt(const json& object, std::string_view key) { return textOf(platform::fieldOf(object, key)); }

std::optional<std::int64_t> integerOf(const json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  // The parser stores non-negative integers as unsigned, so a plain 5 comes through here;
  // 9223372036854775808, one past INT64_MAX, gives nothing.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(number);
  }
  return std::nullopt;
}

std::int64_t integerAt(const json& object, std::string_view key, std::int64_t fallback) {
  return integerOf(platform::fieldOf(object, key)).value_or(fallback);
}

const json& arrayAt(const json& object, std::string_view key) {
  return platform::arrayValue(platform::fieldOf(object, key));
}

const json& objectAt(const json& object, std::string_view key) {
  return platform::objectValue(platform::fieldOf(object, key));
}

json& objectSlot(json& object, const std::string& key) {
  if (!object.is_object()) object = json::object();
  // operator[] adds a missing key as null, which the next test turns into an empty object.
  json& slot = object[key];
  if (!slot.is_object()) slot = json::object();
  return slot;
}

}  // namespace zelvo::sample
