#include "tools/sample_server/json_fields.h"

namespace zelvo::sample {

using nlohmann::json;

const json* fieldOf(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::string textOf(const json& value) {
  return value.is_string() ? value.get_ref<const std::string&>() : std::string();
}

std::string textAt(const json& object, std::string_view key) {
  const json* field = fieldOf(object, key);
  return field ? textOf(*field) : std::string();
}

std::optional<std::int64_t> integerOf(const json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(number);
  }
  return std::nullopt;
}

std::int64_t integerAt(const json& object, std::string_view key, std::int64_t fallback) {
  const json* field = fieldOf(object, key);
  if (!field) return fallback;
  return integerOf(*field).value_or(fallback);
}

const json& arrayAt(const json& object, std::string_view key) {
  static const json empty = json::array();
  const json* field = fieldOf(object, key);
  return field && field->is_array() ? *field : empty;
}

const json& objectAt(const json& object, std::string_view key) {
  static const json empty = json::object();
  const json* field = fieldOf(object, key);
  return field && field->is_object() ? *field : empty;
}

json& objectSlot(json& object, const std::string& key) {
  if (!object.is_object()) object = json::object();
  json& slot = object[key];
  if (!slot.is_object()) slot = json::object();
  return slot;
}

}  // namespace zelvo::sample
