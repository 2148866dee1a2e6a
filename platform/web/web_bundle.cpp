/*
 * Finds the web bundle folder and tells whether a file address lies inside it, bringing both paths
 * to the same normal form before comparing them.
 */
#include "platform/web/web_bundle.h"

#include "platform/foundation/app_info.h"

namespace zelvo::platform {

namespace {

// The path with "." and ".." resolved lexically and without a trailing separator.
std::filesystem::path normal(const std::filesystem::path& path) {
  auto result = path.lexically_normal();
  // "/a/web.bundle/" has an empty file name, so its parent "/a/web.bundle" is taken; a root stays
  // as it is.
  if (!result.has_filename() && result.has_parent_path() && result != result.root_path()) {
    result = result.parent_path();
  }
  return result;
}

}  // namespace

std::filesystem::path webBundleDirectory() {
  std::error_code error;
  auto directory = resourcesDirectory() / "web.bundle";
  auto absolute = std::filesystem::absolute(directory, error);
  return normal(error ? directory : absolute);
}

bool isWebBundleURL(std::string_view url) {
  auto path = pathForFileURL(url);
  if (!path) return false;
  auto file = normal(*path);
  auto bundle = webBundleDirectory();
  auto relative = file.lexically_relative(bundle);
  if (relative.empty() || relative == ".") return false;
  // Compared by path element, so a sibling "web.bundle2/x" gives "../web.bundle2/x" and is
  // outside.
  return *relative.begin() != "..";
}

}  // namespace zelvo::platform
