#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/json_values.h"

namespace zelvo {

// The value of a server reply's key when it is present and not null; nullptr otherwise, also
// for a reply that is not an object.
inline const nlohmann::json* presentField(const nlohmann::json& reply, const char* key) {
  if (!reply.is_object()) return nullptr;
  auto found = reply.find(key);
  return found == reply.end() || found->is_null() ? nullptr : &*found;
}

// The text of a present key, a number read as its text.
inline std::optional<std::string> presentText(const nlohmann::json& reply, const char* key) {
  const nlohmann::json* value = presentField(reply, key);
  return value ? platform::stringValue(*value) : std::nullopt;
}

}  // namespace zelvo
