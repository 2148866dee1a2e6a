#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::sample {

// The server's readings of JSON it did not build itself: request bodies, the state file and
// the content (which --content may point anywhere). A value of another type reads as absent,
// and nothing throws; every read of such JSON goes through these. They stand on the platform's
// readings (platform/foundation/json_values.h) and are stricter: a number is not a text here.

// The field of an object; nullptr when the value is not an object or has no such field.
const nlohmann::json* fieldOf(const nlohmann::json& object, std::string_view key);
// The text of a string value; "" for any other value.
std::string textOf(const nlohmann::json& value);
// A string field's text; "" when absent or not a string.
std::string textAt(const nlohmann::json& object, std::string_view key);
// An integer value (a number without a fraction that fits); nothing for any other value.
std::optional<std::int64_t> integerOf(const nlohmann::json& value);
// An integer field; the fallback when absent or not an integer.
std::int64_t integerAt(const nlohmann::json& object, std::string_view key, std::int64_t fallback = 0);
// An array or object field; an empty one when absent or of another type.
const nlohmann::json& arrayAt(const nlohmann::json& object, std::string_view key);
const nlohmann::json& objectAt(const nlohmann::json& object, std::string_view key);
// The field of an object made an object first, for writing into; a value of another type
// there is replaced.
nlohmann::json& objectSlot(nlohmann::json& object, const std::string& key);

}  // namespace zelvo::sample
