#include "src/curriculum/resource_json.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/file_locations.h"

namespace zelvo {

namespace {
std::filesystem::path resourcesDirectory() {
  const char* overridden = std::getenv("ZELVO_RESOURCES");
  return overridden && *overridden ? overridden : ZELVO_RESOURCES_DIR;
}
}  // namespace

std::optional<nlohmann::json> readJsonResource(std::string_view name) {
  auto text = platform::readFile(resourcesDirectory() / (std::string(name) + ".json"));
  if (!text) {
    return std::nullopt;
  }
  auto value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace zelvo
