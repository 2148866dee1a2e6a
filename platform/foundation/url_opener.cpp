/*
 * Records the URLs the app asks to open and answers whether a scheme is among those the deployment
 * lists. Both questions first pass hasScheme(), but openURL() does not consult canOpenURL(), so a
 * URL with an unlisted scheme is kept too.
 */
#include "platform/foundation/url_opener.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

namespace {

// An absolute URL starts with a scheme: a letter, then letters, digits, "+", "-" or ".", then
// ":" and something after it.
bool hasScheme(const std::string& url) {
  auto colon = url.find(':');
  // Rejects ":x" and "tel:"; "tel:1" passes, as no "//" is needed.
  if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

URLOpener& URLOpener::shared() {
  static SharedInstance<URLOpener> instance;
  return instance.get();
}

bool URLOpener::canOpenURL(const std::string& url) const {
  if (!hasScheme(url)) return false;
  // Only the URL's side is lower-cased here, so a listed scheme must come from urlSchemes() in
  // lower case to match.
  const auto scheme = lowercased(url.substr(0, url.find(':')));
  const auto& schemes = DeploymentSettings::current().urlSchemes();
  return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

bool URLOpener::openURL(const std::string& url) {
  if (!hasScheme(url)) return false;
  opened_.push_back(url);
  return true;
}

}  // namespace zelvo::platform
