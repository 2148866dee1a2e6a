/*
 * Cuts an absolute address into its parts from left to right: scheme, authority, then the tail.
 * The authority gives up its user info first, then its port, and what remains is the host; the
 * tail gives up its fragment, then its query, and what remains is the path. A step that fails
 * returns nullopt at once, so callers get no half-filled parts.
 */
#include "platform/foundation/url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "platform/foundation/ascii_text.h"

namespace zelvo::platform {

namespace {

bool validScheme(std::string_view scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  return std::all_of(scheme.begin(), scheme.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

}  // namespace

// Lower-cases its argument, so it also works on a scheme that has not been through parseURL.
std::optional<int> defaultPort(std::string_view scheme) {
  auto name = lowercased(scheme);
  if (name == "http") return 80;
  if (name == "https") return 443;
  return std::nullopt;
}

std::optional<int> URLParts::effectivePort() const { return port ? port : defaultPort(scheme); }

std::optional<URLParts> parseURL(std::string_view text) {
  auto colon = text.find(':');
  if (colon == std::string_view::npos || !validScheme(text.substr(0, colon))) return std::nullopt;
  URLParts parts;
  parts.scheme = lowercased(text.substr(0, colon));
  auto rest = text.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return std::nullopt;
  rest.remove_prefix(2);

  // The authority is cut off before '@' and ':' are looked for, since both may occur later too: in
  // h/a:b@c the host is h, with no port.
  auto authorityEnd = rest.find_first_of("/?#");
  auto authority = rest.substr(0, authorityEnd);
  rest = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

  // The last '@' splits, so a@b@h has the user info a@b. The flag tells an empty user info, as in
  // @h, from none.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    parts.hasUserInfo = true;
    parts.userInfo = std::string(authority.substr(0, at));
    authority.remove_prefix(at + 1);
  }
  std::string_view hostText = authority;
  std::string_view portText;
  bool hasPort = false;
  // Colons inside the brackets belong to the address, so only one straight after ']' starts a
  // port: [::1]:80 gives host [::1] and port 80.
  if (!authority.empty() && authority[0] == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    hostText = authority.substr(0, close + 1);
    auto after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      hasPort = true;
      portText = after.substr(1);
    }
  } else if (auto portColon = authority.rfind(':'); portColon != std::string_view::npos) {
    hostText = authority.substr(0, portColon);
    hasPort = true;
    portText = authority.substr(portColon + 1);
  }
  if (hostText.empty()) return std::nullopt;
  parts.host = lowercased(hostText);
  // An empty port, as in h:/, leaves port unset. At most five digits keep stoi within int: 99999
  // converts, then fails the range check.
  if (hasPort && !portText.empty()) {
    if (portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(), [](unsigned char c) { return std::isdigit(c); })) {
      return std::nullopt;
    }
    int port = std::stoi(std::string(portText));
    if (port > 65535) return std::nullopt;
    parts.port = port;
  }

  // The fragment goes first because it may hold a '?': /p#a?b has the fragment a?b and no query.
  auto fragmentStart = rest.find('#');
  if (fragmentStart != std::string_view::npos) {
    parts.fragment = std::string(rest.substr(fragmentStart + 1));
    rest = rest.substr(0, fragmentStart);
  }
  auto queryStart = rest.find('?');
  if (queryStart != std::string_view::npos) {
    parts.query = std::string(rest.substr(queryStart + 1));
    rest = rest.substr(0, queryStart);
  }
  parts.path = std::string(rest);
  return parts;
}

bool isIPAddress(const std::string& host) {
  if (!host.empty() && host.front() == '[') return true;
  in_addr v4;
  return inet_pton(AF_INET, host.c_str(), &v4) == 1;
}

}  // namespace zelvo::platform
