#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/file_url.h"

namespace zelvo::platform {

// The folder of our own pages: "web.bundle" in the resources folder.
std::filesystem::path webBundleDirectory();

// Whether the address is a file inside the web bundle: the only documents the page bridge
// answers.
bool isWebBundleURL(std::string_view url);

}  // namespace zelvo::platform
