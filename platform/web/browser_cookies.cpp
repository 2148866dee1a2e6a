/*
 * Keeps one browser context's cookies and the app's shared cookie store in step, in both
 * directions. agreed_ remembers what both sides last held, so a difference can be blamed on the
 * side that moved. A store change calls setNeedsSync, which schedules run; run fetches the
 * browser's cookies, reconcile updates the store and returns what to push, and finish starts
 * another pass or releases the waiting blocks. Browser changes are noticed only when a pass runs.
 */
#include "platform/web/browser_cookies.h"

#include <set>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/url.h"

namespace zelvo::platform {

namespace {

// The browser rounds expiry dates; a second either way is the same date.
constexpr std::chrono::seconds kExpirySlack{1};

std::string keyOf(const NSHTTPCookie& cookie) {
  // The separator keeps name "ab" with domain "c" apart from "a" with "bc". hostOnly is not in the
  // key, so a host-only cookie and a domain cookie can share one.
  return cookie.name + '\n' + cookie.domain + '\n' + cookie.path;
}

// How far the browser's clock (the machine's) is ahead of the app's.
WallTime::duration browserClockAhead() {
  // With the machine at 12:05 and the app at 12:00 this is five minutes: an app expiry of 13:00 is
  // sent as 13:05, and subtracted again on the way back.
  return std::chrono::system_clock::now() - clock().wallNow();
}

NSHTTPCookie shifted(NSHTTPCookie cookie, WallTime::duration by) {
  if (cookie.expiresDate) cookie.expiresDate = *cookie.expiresDate + by;
  return cookie;
}

// The cookie as the browser will report it once set: an address keeps a cookie to itself.
NSHTTPCookie asBrowserHolds(NSHTTPCookie cookie, WallTime::duration ahead) {
  if (isIPAddress(cookie.domain)) cookie.hostOnly = true;
  return shifted(std::move(cookie), ahead);
}

NSHTTPCookie fromBrowser(const nlohmann::json& item) {
  NSHTTPCookie cookie;
  cookie.name = item.value("name", "");
  cookie.value = item.value("value", "");
  auto domain = lowercased(item.value("domain", ""));
  // A leading dot marks a domain cookie: ".example.com" becomes "example.com" with hostOnly false.
  // The empty test comes first because front() needs a character.
  cookie.hostOnly = domain.empty() || domain.front() != '.';
  if (!cookie.hostOnly) domain.erase(0, 1);
  cookie.domain = domain;
  cookie.path = item.value("path", "/");
  cookie.secure = item.value("secure", false);
  cookie.httpOnly = item.value("httpOnly", false);
  // An item without the session field counts as a session cookie and gets no expiry date.
  if (!item.value("session", true))
    cookie.expiresDate = WallTime(seconds(item.value("expires", 0.0)));
  return cookie;
}

nlohmann::json toBrowser(const NSHTTPCookie& cookie) {
  nlohmann::json param{{"name", cookie.name},
                       {"value", cookie.value},
                       {"domain", cookie.hostOnly ? cookie.domain : "." + cookie.domain},
                       {"path", cookie.path},
                       {"secure", cookie.secure},
                       {"httpOnly", cookie.httpOnly}};
  if (cookie.expiresDate) param["expires"] = toSeconds(cookie.expiresDate->time_since_epoch());
  return param;
}

// Setting a cookie that expired long ago removes the browser's one.
nlohmann::json deletionFor(const NSHTTPCookie& cookie) {
  // Name, domain and path must stay as they were, or the browser would expire some other cookie.
  auto param = toBrowser(cookie);
  param["value"] = "";
  param["expires"] = 1;
  return param;
}

bool sameInBrowser(const NSHTTPCookie& a, const NSHTTPCookie& b) {
  if (a.name != b.name || a.value != b.value || a.domain != b.domain || a.path != b.path ||
      a.hostOnly != b.hostOnly || a.secure != b.secure || a.httpOnly != b.httpOnly ||
      a.expiresDate.has_value() != b.expiresDate.has_value()) {
    return false;
  }
  if (!a.expiresDate) return true;
  // The smaller date is taken from the larger, so the order of the arguments does not matter: 0.6
  // seconds apart is the same, 2 seconds is not.
  auto apart = *a.expiresDate > *b.expiresDate ? *a.expiresDate - *b.expiresDate
                                               : *b.expiresDate - *a.expiresDate;
  return apart <= kExpirySlack;
}

}  // namespace

std::shared_ptr<BrowserCookies> BrowserCookies::make(std::weak_ptr<DevToolsConnection> connection,
                                                     std::string contextId) {
  std::shared_ptr<BrowserCookies> cookies(
      new BrowserCookies(std::move(connection), std::move(contextId)));
  // The observer is registered here because weak_from_this does not work in the constructor. It
  // holds a weak pointer so that the subscription does not keep the object alive.
  std::weak_ptr<BrowserCookies> weak = cookies;
  auto storeChanged = [weak](const NSNotification&) {
    auto self = weak.lock();
    // Changes that reconcile itself makes to the store must not ask for another pass.
    if (self && !self->applying_) self->setNeedsSync();
  };
  NSNotificationCenter::defaultCenter().addObserver(
      cookies->observer_, NSHTTPCookieManagerCookiesChangedNotification, storeChanged);
  cookies->setNeedsSync();
  return cookies;
}

BrowserCookies::BrowserCookies(std::weak_ptr<DevToolsConnection> connection, std::string contextId)
    : connection_(std::move(connection)), contextId_(std::move(contextId)) {}

void BrowserCookies::setNeedsSync() {
  // A pass under way may have read the store already, so the request is remembered for finish.
  // Requests made while one is scheduled merge into it.
  if (state_ == State::Running) {
    again_ = true;
    return;
  }
  if (state_ == State::Scheduled) return;
  state_ = State::Scheduled;
  std::weak_ptr<BrowserCookies> weak = weak_from_this();
  RunLoop::main().dispatchAsync([weak] {
    if (auto self = weak.lock()) self->run();
  });
}

void BrowserCookies::whenSynced(Block block) {
  if (state_ == State::Idle) {
    block();
    return;
  }
  waiting_.push_back(std::move(block));
}

void BrowserCookies::run() {
  state_ = State::Running;
  // Cleared at the start, so any change from here on earns another pass.
  again_ = false;
  auto connection = connection_.lock();
  if (!connection || !connection->isConnected()) {
    // Without a connection nothing is compared, yet the waiting blocks are still released.
    finish();
    return;
  }
  std::weak_ptr<BrowserCookies> weak = weak_from_this();
  connection->send(
      "Storage.getCookies", {{"browserContextId", contextId_}}, {},
      [weak, connection](const DevToolsResponse& response) {
        auto self = weak.lock();
        if (!self) return;
        if (!response.ok()) {
          self->finish();
          return;
        }
        auto push = self->reconcile(response.result.value("cookies", nlohmann::json::array()));
        if (push.empty()) {
          self->finish();
          return;
        }
        // One command a cookie, so a cookie the browser refuses holds up no other.
        auto left = std::make_shared<std::size_t>(push.size());
        for (auto& [key, param] : push.items()) {
          connection->send(
              "Storage.setCookies",
              {{"browserContextId", self->contextId_}, {"cookies", nlohmann::json::array({param})}},
              {}, [weak, key = std::string(key), left](const DevToolsResponse& response) {
                auto self = weak.lock();
                if (!self) return;
                // Not in the browser after all: the store's copy goes again on the next pass.
                if (!response.ok()) self->agreed_.erase(key);
                if (--*left == 0) self->finish();
              });
        }
      });
}

nlohmann::json BrowserCookies::reconcile(const nlohmann::json& browserCookies) {
  std::map<std::string, NSHTTPCookie> browser;
  for (const auto& item : browserCookies) {
    if (!item.is_object()) continue;
    auto cookie = fromBrowser(item);
    if (!cookie.name.empty() && !cookie.domain.empty()) browser[keyOf(cookie)] = cookie;
  }
  auto& storage = NSHTTPCookieStorage::sharedHTTPCookieStorage();
  std::map<std::string, NSHTTPCookie> store;
  for (auto& cookie : storage.cookies()) store[keyOf(cookie)] = cookie;

  std::set<std::string> keys;
  for (auto* side : {&browser, &store}) {
    for (auto& entry : *side) keys.insert(entry.first);
  }
  // Includes cookies now gone from both sides, so their agreed entries are cleared.
  for (auto& entry : agreed_) keys.insert(entry.first);

  auto ahead = browserClockAhead();
  auto push = nlohmann::json::object();  // by key
  applying_ = true;
  for (const auto& key : keys) {
    auto agreed = agreed_.find(key);
    auto inBrowser = browser.find(key);
    auto inStore = store.find(key);
    bool hasBrowser = inBrowser != browser.end();
    bool hasStore = inStore != store.end();
    // If both sides agreed on 1 and the browser now has 2, the store takes 2. If the store has
    // also moved to 3, this test comes first and 3 is pushed. A cookie never agreed on counts as
    // changed wherever it exists, so the store wins there too.
    bool storeChanged =
        agreed == agreed_.end() ? hasStore : !hasStore || inStore->second != agreed->second.store;
    bool browserChanged =
        agreed == agreed_.end()
            ? hasBrowser
            : !hasBrowser || !sameInBrowser(inBrowser->second, agreed->second.browser);
    if (storeChanged) {
      if (hasStore) {
        auto held = asBrowserHolds(inStore->second, ahead);
        push[key] = toBrowser(held);
        // Recorded before the browser answers, in the form it should report back, so the next pass
        // sees no change. A refused push takes the entry out again.
        agreed_[key] = Agreed{inStore->second, held};
      } else {
        if (hasBrowser) push[key] = deletionFor(inBrowser->second);
        agreed_.erase(key);
      }
    } else if (browserChanged) {
      if (hasBrowser) {
        auto kept = shifted(inBrowser->second, -ahead);
        storage.setCookie(kept);
        agreed_[key] = Agreed{kept, inBrowser->second};
      } else {
        // agreed is a valid iterator here: without an agreed entry, browserChanged is true only if
        // the browser has the cookie.
        storage.deleteCookie(agreed->second.store);
        agreed_.erase(agreed);
      }
    }
  }
  applying_ = false;
  return push;
}

void BrowserCookies::finish() {
  if (again_) {
    // The state stays Running between passes, so waiting blocks are held until a pass ends with
    // nothing new requested.
    run();
    return;
  }
  state_ = State::Idle;
  // Moved out after the state is Idle, because a block may call setNeedsSync or whenSynced and add
  // to waiting_ during the loop.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& block : waiting) block();
}

}  // namespace zelvo::platform
