#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace zelvo::platform {

// The folder the app's resources ship in: $ZELVO_RESOURCES when set, else the one the build
// names.
std::filesystem::path resourcesDirectory();
// The resources folder of the checkout this program was built from, whatever $ZELVO_RESOURCES
// says.
std::filesystem::path builtResourcesDirectory();
// The pictures the build renders from the art table of the resources (ARCHITECTURE.md §9), laid
// out as the resources are: "images" and the theme bundles. They count as part of the
// resources folder: the main bundle and the bundles inside it find them too.
std::filesystem::path artDirectory();

// The application information of resources/Info.json, read once per process. A missing or
// unreadable file gives empty values.
class AppInfo {
 public:
  static AppInfo& main();

  AppInfo();

  const nlohmann::json& infoDictionary() const { return info_; }
  // The text under a key, empty when the key is missing or not a text.
  std::string stringForKey(const std::string& key) const;

  std::string bundleIdentifier() const { return stringForKey("CFBundleIdentifier"); }
  std::string shortVersionString() const { return stringForKey("CFBundleShortVersionString"); }
  std::string bundleVersion() const { return stringForKey("CFBundleVersion"); }
  std::string displayName() const { return stringForKey("CFBundleDisplayName"); }
  // The distribution channel, "appstore" unless "ZelvoChannelName" names another.
  std::string channelName() const;

 private:
  nlohmann::json info_;
};

}  // namespace zelvo::platform
