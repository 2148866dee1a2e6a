#include "src/curriculum/resource_json.h"

#include <string>

#include "platform/foundation/app_info.h"
#include "platform/foundation/file_locations.h"

namespace zelvo {

std::optional<nlohmann::json> readJsonResource(std::string_view name) {
  auto text = platform::readFile(platform::resourcesDirectory() / (std::string(name) + ".json"));
  if (!text) {
    return std::nullopt;
  }
  auto value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> stringMember(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    return std::nullopt;
  }
  return it->get<std::string>();
}

}  // namespace zelvo
