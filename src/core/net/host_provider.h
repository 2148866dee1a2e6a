#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// The server base URL every own address starts from, and the test of whether an address is the
// own server's.
class HostProvider {
 public:
  // Scheme and host of the own server, no trailing slash.
  static std::string globalHost();
  // Always nothing: nothing calls for a separate exercise host.
  static std::optional<std::string> globalExerHost();
  // Whether the address lies on the global host or the second remote host: the same scheme and
  // host (either case) and the same port (a scheme's default port counting as none), with
  // nothing but a path, query or fragment after them. A prefix test would also pass
  // "https://<host>.attacker.example" or "https://<host>@attacker.example".
  static bool containsRemoteHost(std::string_view address);
};

}  // namespace zelvo
