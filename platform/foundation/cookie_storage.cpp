/*
 * Keeps cookies in memory, mirrors the persistent ones to a JSON file and picks those that belong
 * to a request. Reply headers go through parseSetCookie() to setCookie(), which adds, replaces or
 * removes an entry, then saves if needed and posts the change. In the other direction
 * cookieHeaderForURL() joins what cookiesForURL() selects by host, path and scheme. Name, domain
 * and path together identify a cookie. Expired entries are dropped when the list is read, against
 * the time of platform::clock().
 */
#include "platform/foundation/cookie_storage.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/curl_library.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/shared_instance.h"
#include "platform/foundation/url.h"

namespace zelvo::platform {

namespace {

// The dot check keeps the match on a label boundary: for domain "example.com", "a.example.com"
// matches but "badexample.com" does not. An IP address matches only itself, since its parts are
// not subdomains. Both texts must already be in lower case.
bool domainMatches(const std::string& host, const std::string& domain) {
  if (host == domain) return true;
  if (isIPAddress(host) || host.size() <= domain.size()) return false;
  return host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

bool cookieMatchesHost(const NSHTTPCookie& cookie, const std::string& host) {
  return cookie.hostOnly ? host == cookie.domain : domainMatches(host, cookie.domain);
}

// The cookie path must not be empty. "/a" covers "/a" and "/a/b" but not "/ab"; a cookie path
// ending in "/" already ends at a boundary.
bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
  if (requestPath == cookiePath) return true;
  if (requestPath.compare(0, cookiePath.size(), cookiePath) != 0) return false;
  return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

// The folder of the request path, without its last slash: "/a/b" gives "/a", while "/a" gives "/".
std::string defaultPath(const std::string& requestPath) {
  if (requestPath.empty() || requestPath.front() != '/') return "/";
  auto slash = requestPath.rfind('/');
  return slash == 0 ? "/" : requestPath.substr(0, slash);
}

bool sameCookie(const NSHTTPCookie& a, const NSHTTPCookie& b) {
  return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

double toEpochSeconds(WallTime time) {
  return std::chrono::duration<double>(time.time_since_epoch()).count();
}

WallTime fromEpochSeconds(double seconds) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(seconds)));
}

// The cookie must have an expiry date, as it is dereferenced here; save() leaves session cookies
// out first.
nlohmann::json toJSON(const NSHTTPCookie& cookie) {
  return {{"name", cookie.name},          {"value", cookie.value},
          {"domain", cookie.domain},      {"path", cookie.path},
          {"host_only", cookie.hostOnly}, {"secure", cookie.secure},
          {"http_only", cookie.httpOnly}, {"expires", toEpochSeconds(*cookie.expiresDate)}};
}

// A missing key or a wrong type throws inside the try and rejects this entry alone, so the
// constructor still loads the others. Empty names, domains and paths are rejected too;
// pathMatches() relies on a path that is not empty.
std::optional<NSHTTPCookie> fromJSON(const nlohmann::json& item) {
  if (!item.is_object()) return std::nullopt;
  NSHTTPCookie cookie;
  try {
    cookie.name = item.at("name").get<std::string>();
    cookie.value = item.at("value").get<std::string>();
    cookie.domain = item.at("domain").get<std::string>();
    cookie.path = item.at("path").get<std::string>();
    cookie.hostOnly = item.at("host_only").get<bool>();
    cookie.secure = item.at("secure").get<bool>();
    cookie.httpOnly = item.at("http_only").get<bool>();
    cookie.expiresDate = fromEpochSeconds(item.at("expires").get<double>());
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  if (cookie.name.empty() || cookie.domain.empty() || cookie.path.empty()) return std::nullopt;
  return cookie;
}

}  // namespace

NSHTTPCookieStorage& NSHTTPCookieStorage::sharedHTTPCookieStorage() {
  static SharedInstance<NSHTTPCookieStorage> shared;
  return shared.get();
}

NSHTTPCookieStorage::NSHTTPCookieStorage() {
  auto folder = FileLocations::dataRoot() / "Library/Cookies";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // Cookies can carry logins, so the folder is limited to its owner. Failures here are ignored,
  // and the storage then still works in memory.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
  file_ = folder / "Cookies.json";
  auto text = readFile(file_);
  if (!text) return;
  auto stored = nlohmann::json::parse(*text, nullptr, false);
  if (!stored.is_array()) return;
  for (auto& item : stored) {
    if (auto cookie = fromJSON(item)) cookies_.push_back(std::move(*cookie));
  }
  removeExpired();
}

// A cookie whose expiry equals the present moment is already expired. This neither saves nor posts
// a change: expired entries stay in the file until the next save, and loading filters them out
// again.
void NSHTTPCookieStorage::removeExpired() const {
  auto now = clock().wallNow();
  std::erase_if(cookies_, [now](const NSHTTPCookie& c) { return c.expiresDate && *c.expiresDate <= now; });
}

void NSHTTPCookieStorage::save() const {
  auto list = nlohmann::json::array();
  for (auto& cookie : cookies_) {
    if (!cookie.isSessionOnly()) list.push_back(toJSON(cookie));
  }
  writeFileAtomically(file_, jsonText(list),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

std::vector<NSHTTPCookie> NSHTTPCookieStorage::cookies() const {
  removeExpired();
  return cookies_;
}

std::vector<NSHTTPCookie> NSHTTPCookieStorage::cookiesForURL(std::string_view url) const {
  std::vector<NSHTTPCookie> found;
  if (cookies_.empty()) return found;  // spares every request of a cookie-less session the URL parse
  auto parts = parseURL(url);
  if (!parts || (parts->scheme != "http" && parts->scheme != "https")) return found;
  auto path = parts->path.empty() ? std::string("/") : parts->path;
  removeExpired();
  for (auto& cookie : cookies_) {
    if (!cookieMatchesHost(cookie, parts->host) || !pathMatches(path, cookie.path)) continue;
    if (cookie.secure && parts->scheme != "https") continue;
    found.push_back(cookie);
  }
  // Longer paths go first, so the more specific cookie leads in the header. The stable sort keeps
  // the stored order among paths of equal length.
  std::stable_sort(found.begin(), found.end(), [](const NSHTTPCookie& a, const NSHTTPCookie& b) {
    return a.path.size() > b.path.size();
  });
  return found;
}

// Unlike cookiesForURL(), this ignores path and scheme, so secure cookies are included.
std::vector<NSHTTPCookie> NSHTTPCookieStorage::cookiesForHost(std::string_view host) const {
  std::vector<NSHTTPCookie> found;
  auto name = lowercased(host);
  removeExpired();
  for (auto& cookie : cookies_) {
    if (cookieMatchesHost(cookie, name)) found.push_back(cookie);
  }
  return found;
}

std::string NSHTTPCookieStorage::cookieHeaderForURL(std::string_view url) const {
  std::string header;
  for (auto& cookie : cookiesForURL(url)) {
    if (!header.empty()) header += "; ";
    header += cookie.name + "=" + cookie.value;
  }
  return header;
}

// A cookie that has already expired is a request to delete the stored one with the same identity.
void NSHTTPCookieStorage::setCookie(NSHTTPCookie cookie) {
  bool expired = cookie.expiresDate && *cookie.expiresDate <= clock().wallNow();
  bool persistent = !expired && !cookie.isSessionOnly();
  auto existing = std::find_if(cookies_.begin(), cookies_.end(),
                               [&](const NSHTTPCookie& c) { return sameCookie(c, cookie); });
  bool found = existing != cookies_.end();
  // Nothing to do when the cookie to delete is not there or the same cookie is already stored;
  // this avoids a needless write and notification.
  if (expired ? !found : found && *existing == cookie) return;
  // Read before the entry is erased or overwritten. When a session cookie replaces a persistent
  // one, the file must still be written, or the old one would return at the next start.
  bool wasPersistent = found && !existing->isSessionOnly();
  if (expired) {
    cookies_.erase(existing);
  } else if (found) {
    *existing = std::move(cookie);
  } else {
    cookies_.push_back(std::move(cookie));
  }
  // Session cookies never reach the file, so only a change among the persistent ones writes it.
  if (wasPersistent || persistent) save();
  changed();
}

// The value plays no part in the match, so a cookie with an outdated value still deletes the
// stored one.
void NSHTTPCookieStorage::deleteCookie(const NSHTTPCookie& cookie) {
  auto before = cookies_.size();
  std::erase_if(cookies_, [&](const NSHTTPCookie& c) { return sameCookie(c, cookie); });
  if (cookies_.size() == before) return;
  save();
  changed();
}

// This removes every cookie the host would receive, including those shared with its siblings: for
// "a.example.com", a cookie of domain "example.com" goes too, and "b.example.com" loses it.
void NSHTTPCookieStorage::deleteCookiesForHost(std::string_view host) {
  auto name = lowercased(host);
  auto before = cookies_.size();
  std::erase_if(cookies_, [&](const NSHTTPCookie& c) { return cookieMatchesHost(c, name); });
  if (cookies_.size() == before) return;
  save();
  changed();
}

// Called after the list, and the file where needed, are updated, so observers that read the
// storage find the new state.
void NSHTTPCookieStorage::changed() const {
  NSNotificationCenter::defaultCenter().postNotificationName(
      NSHTTPCookieManagerCookiesChangedNotification, nullptr, nullptr, this);
}

void NSHTTPCookieStorage::setCookiesFromHeaders(const std::vector<std::string>& setCookieValues,
                                                std::string_view url) {
  if (setCookieValues.empty()) return;
  auto parts = parseURL(url);
  if (!parts) return;
  // One moment serves all headers of the reply. They are applied in order, so a later header
  // replaces an earlier one with the same identity.
  auto now = clock().wallNow();
  for (auto& header : setCookieValues) {
    if (auto cookie = parseSetCookie(header, *parts, now)) setCookie(std::move(*cookie));
  }
}

// Splits the header at semicolons: first the name and value, then attributes in any order. Unknown
// attributes are skipped, and a repeated one overrides the earlier. Nothing is returned without a
// "=" in the first part, with an empty name, or with a domain that does not cover the sender.
std::optional<NSHTTPCookie> NSHTTPCookieStorage::parseSetCookie(std::string_view header, const URLParts& from,
                                                                WallTime now) {
  auto semicolon = header.find(';');
  auto pair = header.substr(0, semicolon);
  // Only the first "=" separates, so "a=b=c" gives the name "a" and the value "b=c".
  auto equals = pair.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  NSHTTPCookie cookie;
  cookie.name = std::string(trimmed(pair.substr(0, equals)));
  cookie.value = std::string(trimmed(pair.substr(equals + 1)));
  if (cookie.name.empty()) return std::nullopt;

  std::optional<std::string> domain;
  std::optional<WallTime> expires;
  std::optional<WallTime> maxAge;
  std::string path;
  auto rest = semicolon == std::string_view::npos ? std::string_view{} : header.substr(semicolon + 1);
  while (!rest.empty()) {
    auto end = rest.find(';');
    auto attribute = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    auto eq = attribute.find('=');
    auto key = lowercased(trimmed(attribute.substr(0, eq)));
    auto value = eq == std::string_view::npos ? std::string_view{} : trimmed(attribute.substr(eq + 1));
    if (key == "expires") {
      std::string text(value);
      auto seconds = CurlLibrary::get().getdate(text.c_str(), nullptr);
      // The parser returns -1 for a date it cannot read; the attribute is then ignored.
      if (seconds != -1) expires = std::chrono::system_clock::from_time_t(seconds);
    } else if (key == "max-age") {
      std::string text(value);
      bool negative = !text.empty() && text.front() == '-';
      auto digits = negative ? text.substr(1) : text;
      if (digits.empty() ||
          !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
        // A malformed number drops only this attribute, so an Expires date can still apply.
        continue;
      }
      long long delta = digits.size() > 12 ? 999999999999LL : std::stoll(digits);
      // Zero or a negative age becomes the 1970 epoch, which setCookie() sees as expired and
      // treats as a deletion.
      maxAge = negative || delta == 0 ? WallTime{} : now + std::chrono::seconds(delta);
    } else if (key == "domain") {
      auto name = lowercased(value);
      if (!name.empty() && name.front() == '.') name.erase(0, 1);
      if (!name.empty()) domain = name;
    } else if (key == "path") {
      path = std::string(value);
    } else if (key == "secure") {
      cookie.secure = true;
    } else if (key == "httponly") {
      cookie.httpOnly = true;
    }
  }

  if (domain) {
    // A host may set cookies only for itself or a parent domain: "a.example.com" may name
    // "example.com" but not "b.example.com".
    if (!domainMatches(from.host, *domain)) return std::nullopt;
    cookie.domain = *domain;
    cookie.hostOnly = false;
  } else {
    cookie.domain = from.host;
    cookie.hostOnly = true;
  }
  cookie.path = !path.empty() && path.front() == '/' ? path : defaultPath(from.path);
  // Max-Age wins over Expires whichever came first. With neither, the date stays empty.
  cookie.expiresDate = maxAge ? maxAge : expires;
  return cookie;
}

}  // namespace zelvo::platform
