/*
 * Locates the resource and art folders and reads Info.json from the first of them. An empty
 * ZELVO_RESOURCES counts as unset, and the variable is read on every call.
 */
#include "platform/foundation/app_info.h"

#include <cstdlib>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/shared_instance.h"
#include "zelvo/build_paths.h"

namespace zelvo::platform {

std::filesystem::path resourcesDirectory() {
  const char* overridden = std::getenv("ZELVO_RESOURCES");
  if (overridden && *overridden) return overridden;
  return ZELVO_RESOURCES_DIR;
}

std::filesystem::path builtResourcesDirectory() { return ZELVO_RESOURCES_DIR; }

std::filesystem::path artDirectory() { return ZELVO_ART_DIR; }

AppInfo& AppInfo::main() {
  static SharedInstance<AppInfo> shared;
  return shared.get();
}

// The parse is told not to throw: bad JSON gives a discarded value, which like a missing file or a
// top-level array is replaced by an empty object, so infoDictionary() is an object either way.
AppInfo::AppInfo() {
  if (auto text = readFile(resourcesDirectory() / "Info.json")) {
    info_ = nlohmann::json::parse(*text, nullptr, false);
  }
  if (!info_.is_object()) info_ = nlohmann::json::object();
}

std::string AppInfo::stringForKey(const std::string& key) const {
  auto it = info_.find(key);
  return it != info_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string AppInfo::channelName() const {
  auto it = info_.find("ZelvoChannelName");
  return it != info_.end() && it->is_string() ? it->get<std::string>() : "appstore";
}

}  // namespace zelvo::platform
