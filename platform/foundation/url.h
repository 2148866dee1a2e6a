#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo::platform {

// The parts of an absolute address "scheme://[user@]host[:port][/path][?query][#fragment]".
// Scheme and host are lower-cased; the other parts are kept as written (still escaped).
struct URLParts {
  std::string scheme;
  std::string userInfo;  // empty when the address carries none
  bool hasUserInfo = false;
  std::string host;  // an IPv6 literal keeps its brackets
  std::optional<int> port;
  std::string path;  // "" when the address ends after the authority
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  // The port, or the scheme's default port (80 for http, 443 for https, nullopt otherwise).
  std::optional<int> effectivePort() const;
};

// Splits an absolute address; nullopt when it has no scheme, no "//" authority, an empty host or
// a port that is not a number from 0 to 65535.
std::optional<URLParts> parseURL(std::string_view text);

std::optional<int> defaultPort(std::string_view scheme);

// Whether a host is an IP address (a dotted IPv4 address or a bracketed IPv6 one), which cookies
// match only exactly.
bool isIPAddress(const std::string& host);

}  // namespace zelvo::platform
