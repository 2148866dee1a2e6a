/*
 * Reads shipped JSON files by name, either afresh on each call or through a cache shared by the
 * whole process, and picks string members out of them. The cache reloads a file when its stamp
 * changes; values already handed out stay valid, because callers share ownership.
 */
#include "src/curriculum/resource_json.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/foundation/app_info.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/json_values.h"

namespace zelvo {

namespace {

std::filesystem::path resourcePath(std::string_view name) {
  return platform::resourcesDirectory() / (std::string(name) + ".json");
}

}  // namespace

std::optional<nlohmann::json> readJsonResource(std::string_view name) {
  auto text = platform::readFile(resourcePath(name));
  if (!text) {
    return std::nullopt;
  }
  auto value = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    return std::nullopt;
  }
  return value;
}

std::shared_ptr<const nlohmann::json> keptJsonResource(std::string_view name) {
  struct Kept {
    platform::FileStamp stamp;
    std::shared_ptr<const nlohmann::json> value;
  };
  static std::mutex mutex;
  static std::map<std::filesystem::path, Kept> kept;
  const auto path = resourcePath(name);
  // Taken before the read, so a file whose stamp changes in between is read again on the next
  // call.
  const auto stamp = platform::fileStamp(path);
  if (!stamp) return nullptr;
  std::lock_guard lock(mutex);
  auto& entry = kept[path];
  // A file that failed to parse leaves a null value, so each later call tries it again.
  if (!entry.value || entry.stamp != *stamp) {
    auto value = readJsonResource(name);
    entry = {*stamp, value ? std::make_shared<const nlohmann::json>(std::move(*value)) : nullptr};
  }
  return entry.value;
}

std::optional<std::string> stringMember(const nlohmann::json& object, const char* key) {
  const auto& member = platform::fieldOf(object, key);
  return member.is_string() ? platform::stringValue(member) : std::nullopt;
}

}  // namespace zelvo
