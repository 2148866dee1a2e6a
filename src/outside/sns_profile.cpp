#include "src/outside/sns_profile.h"

namespace zelvo {

std::optional<std::string> profileText(const nlohmann::json& reply, const char* field) {
  auto value = reply.find(field);
  if (value == reply.end() || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

nlohmann::json profileExtra(const nlohmann::json& reply,
                            std::initializer_list<std::pair<const char*, const char*>> fields) {
  auto extra = nlohmann::json::object();
  for (const auto& [key, field] : fields) {
    auto value = reply.find(field);
    if (value != reply.end() && !value->is_null()) extra[key] = *value;
  }
  return extra;
}

}  // namespace zelvo
