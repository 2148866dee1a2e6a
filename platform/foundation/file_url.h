#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::platform {

// "file://" and the absolute path, escaped as a browser writes it.
std::string fileURLForPath(const std::filesystem::path& path);
// The path of a "file:///..." address (no host, or "localhost"), unescaped; nothing for any
// other address or a path that does not decode.
std::optional<std::filesystem::path> pathForFileURL(std::string_view url);

}  // namespace zelvo::platform
