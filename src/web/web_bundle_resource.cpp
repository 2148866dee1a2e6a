/*
 * Finds the bundle file that a web address stands for. The path is taken from the address, then
 * split into folder, name and type for the bundle's lookup.
 */
#include "src/web/web_bundle_resource.h"

#include <string>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/file_url.h"
#include "platform/foundation/url.h"
#include "src/web/zelvo_web_view.h"

namespace zelvo {

namespace {

std::optional<std::filesystem::path> pathOf(std::string_view url) {
  if (platform::equalsIgnoringCase(url.substr(0, 5), "file:")) return platform::pathForFileURL(url);
  auto parts = platform::parseURL(url);
  if (!parts) return std::nullopt;
  return std::filesystem::path(parts->path);
}

}  // namespace

std::optional<std::filesystem::path> webBundleResourceForURL(std::string_view url) {
  auto path = pathOf(url);
  // A path ending in "/" names a folder, so it gives nothing.
  if (!path || !path->has_filename()) return std::nullopt;
  // The address's root is the bundle's top.
  auto directory = path->parent_path().relative_path();
  auto bundle = ZelvoWebView::getWebBundle();
  if (!bundle) return std::nullopt;
  // "/css/a.min.css" gives the folder "css", the name "a.min" and the type "css".
  auto type = path->extension().string();
  if (!type.empty()) type.erase(0, 1);
  auto found = bundle->pathForResource(path->stem().string(), type, directory);
  // With an error code the check returns false instead of throwing.
  std::error_code error;
  if (!found || !std::filesystem::is_regular_file(*found, error)) return std::nullopt;
  return found;
}

}  // namespace zelvo
