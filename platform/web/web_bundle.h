#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::platform {

// The folder of our own pages: "web.bundle" in the resources folder.
std::filesystem::path webBundleDirectory();

// "file://" and the absolute path, escaped as a browser writes it.
std::string fileURLForPath(const std::filesystem::path& path);
// The path of a "file:///..." address (no host, or "localhost"), unescaped; nothing for any
// other address or a path that does not decode.
std::optional<std::filesystem::path> pathForFileURL(std::string_view url);

// Whether the address is a file inside the web bundle: the only documents the page bridge
// answers.
bool isWebBundleURL(std::string_view url);

}  // namespace zelvo::platform
