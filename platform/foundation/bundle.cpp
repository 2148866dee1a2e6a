/*
 * Finds resource files in a folder and, when that folder lies inside the resources folder, in the
 * matching folder of the rendered art. The constructor works out the art folder once, so a later
 * change of $ZELVO_RESOURCES does not move an existing bundle. Lookups only build and test paths;
 * no file is opened.
 */
#include "platform/foundation/bundle.h"

#include <system_error>

#include "platform/foundation/app_info.h"

namespace zelvo::platform {

namespace {

// The place of `path` inside `root`, when it is there.
std::optional<std::filesystem::path> relativeInside(const std::filesystem::path& path,
                                                    const std::filesystem::path& root) {
  // The comparison is of path text alone, without resolving symbolic links. Against "/r", "/r/x"
  // gives "x", while "/s" gives "../s" and counts as outside.
  auto relative = path.lexically_normal().lexically_relative(root.lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return relative;
}

}  // namespace

NSBundle::NSBundle(std::filesystem::path path) : path_(std::move(path)) {
  if (auto relative = relativeInside(path_, resourcesDirectory())) art_ = (artDirectory() / *relative).lexically_normal();
}

std::shared_ptr<NSBundle> NSBundle::mainBundle() { return std::make_shared<NSBundle>(resourcesDirectory()); }

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_directory(path, error)) return nullptr;
  return std::make_shared<NSBundle>(path);
}

std::optional<std::filesystem::path> NSBundle::pathForResource(const std::string& name, const std::string& type) const {
  return pathForResource(name, type, {});
}

std::optional<std::filesystem::path> NSBundle::pathForResource(const std::string& name, const std::string& type,
                                                               const std::filesystem::path& directory) const {
  // Joining a path with an absolute one drops the left side, so a rooted folder would replace the
  // bundle's path.
  if (directory.is_absolute() || directory.has_root_path()) return std::nullopt;
  for (const auto& part : directory) {
    if (part == "..") return std::nullopt;
  }
  if (name.empty() || name == ".." || name.find('/') != std::string::npos || type.find('/') != std::string::npos) {
    return std::nullopt;
  }
  const std::string file = type.empty() ? name : name + "." + type;
  std::error_code error;
  // The bundle's own file wins over a rendered one of the same name. With the error code, a failed
  // check counts as not found and does not throw.
  if (std::filesystem::exists(path_ / directory / file, error)) return path_ / directory / file;
  if (art_ && std::filesystem::exists(*art_ / directory / file, error)) return *art_ / directory / file;
  return std::nullopt;
}

}  // namespace zelvo::platform
