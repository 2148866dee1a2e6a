/*
 * Reads optional fields of a platform's reply without converting them: text only from a string,
 * extras with their JSON type kept.
 */
#include "src/outside/sns_profile.h"

#include "platform/foundation/json_values.h"

namespace zelvo {

std::optional<std::string> profileText(const nlohmann::json& reply, const char* field) {
  const auto& value = platform::fieldOf(reply, field);
  return value.is_string() ? platform::stringValue(value) : std::nullopt;
}

nlohmann::json profileExtra(const nlohmann::json& reply,
                            std::initializer_list<std::pair<const char*, const char*>> fields) {
  auto extra = nlohmann::json::object();
  for (const auto& [key, field] : fields) {
    // On a reply that is no object, find also gives end(), so the result is an empty object.
    auto value = reply.find(field);
    if (value != reply.end() && !value->is_null()) extra[key] = *value;
  }
  return extra;
}

}  // namespace zelvo
