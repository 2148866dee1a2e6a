#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/url.h"

namespace zelvo::platform {

struct NSHTTPCookie {
  std::string name;
  std::string value;
  std::string domain;  // lower case, no leading dot
  std::string path = "/";
  bool hostOnly = true;  // sent to `domain` itself only, not to its subdomains
  bool secure = false;
  bool httpOnly = false;
  std::optional<WallTime> expiresDate;  // none: the cookie ends with the process

  bool isSessionOnly() const { return !expiresDate.has_value(); }
  bool operator==(const NSHTTPCookie&) const = default;
};

// Posted by the store, as sender, whenever its cookies change.
inline constexpr const char* NSHTTPCookieManagerCookiesChangedNotification =
    "NSHTTPCookieManagerCookiesChangedNotification";

// The one cookie store of the process, shared by every HTTP request and the web views. Cookies a
// reply sets are sent with later requests to the hosts and paths they name. Cookies with an
// expiry date persist in the data root (Library/Cookies/Cookies.json, mode 0600); session cookies
// last as long as the process. Main thread only.
class NSHTTPCookieStorage {
 public:
  static NSHTTPCookieStorage& sharedHTTPCookieStorage();

  NSHTTPCookieStorage();  // loads the persisted cookies

  // Every cookie that has not expired.
  std::vector<NSHTTPCookie> cookies() const;
  // The cookies a request to the address carries, in sending order (longer paths first).
  std::vector<NSHTTPCookie> cookiesForURL(std::string_view url) const;
  // The cookies a request to the host would carry on any path, secure or not.
  std::vector<NSHTTPCookie> cookiesForHost(std::string_view host) const;
  // "a=1; b=2" for a request to the address, "" when it carries none.
  std::string cookieHeaderForURL(std::string_view url) const;

  // Stores the cookie, replacing one of the same name, domain and path; an expired one removes it.
  void setCookie(NSHTTPCookie cookie);
  void deleteCookie(const NSHTTPCookie& cookie);
  // Removes every cookie cookiesForHost would give.
  void deleteCookiesForHost(std::string_view host);

  // Takes the Set-Cookie header values of a reply from the address.
  void setCookiesFromHeaders(const std::vector<std::string>& setCookieValues, std::string_view url);

  // One Set-Cookie header value read against the address it came from (RFC 6265); nullopt when
  // it is malformed or names a domain the address does not belong to.
  static std::optional<NSHTTPCookie> parseSetCookie(std::string_view header, const URLParts& from,
                                                    WallTime now);

 private:
  void removeExpired() const;
  void save() const;
  void changed() const;

  std::filesystem::path file_;
  mutable std::vector<NSHTTPCookie> cookies_;  // in order of creation
};

}  // namespace zelvo::platform
