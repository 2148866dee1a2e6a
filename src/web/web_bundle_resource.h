#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zelvo {

// The file of the web bundle an address names: the name and type of the last part of its path,
// in the bundle's folder of the path before it (a file address's path, or an HTTP address's
// path below its host). A path with a ".." part names no file, so nothing outside the bundle is
// reached.
std::optional<std::filesystem::path> webBundleResourceForURL(std::string_view url);

}  // namespace zelvo
