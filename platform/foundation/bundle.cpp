#include "platform/foundation/bundle.h"

#include <system_error>

#include "platform/foundation/app_info.h"

namespace zelvo::platform {

std::shared_ptr<NSBundle> NSBundle::mainBundle() { return std::make_shared<NSBundle>(resourcesDirectory()); }

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_directory(path, error)) return nullptr;
  return std::make_shared<NSBundle>(path);
}

std::optional<std::filesystem::path> NSBundle::pathForResource(const std::string& name, const std::string& type) const {
  if (name.empty() || name == ".." || name.find('/') != std::string::npos || type.find('/') != std::string::npos) {
    return std::nullopt;
  }
  auto file = path_ / (type.empty() ? name : name + "." + type);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  return file;
}

}  // namespace zelvo::platform
