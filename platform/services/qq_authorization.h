#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/clock.h"

namespace zelvo::platform {

// How a QQ login ended. All optional.
class QQLoginDelegate {
 public:
  virtual ~QQLoginDelegate() = default;
  virtual void qqDidLogin() {}
  virtual void qqDidNotLogin(bool cancelled) {}
  virtual void qqDidNotReachNetwork() {}
};

// Stand-in of the QQ client's authorisation object: the app id, the login delegate, and after a
// login the access token, the open id and the token's expiry. A login is handed to the QQ app
// (SocialClient::qq(); none is installed unless a test installs one), which answers through the
// test: the delegate hears of the outcome a run-loop turn later. The app id and the token never
// reach the outbox. Main thread only.
class QQAuthorization {
 public:
  QQAuthorization(std::string appId, std::weak_ptr<QQLoginDelegate> delegate);

  const std::string& appId() const { return appId_; }
  std::shared_ptr<QQLoginDelegate> delegate() const { return delegate_.lock(); }
  const std::optional<std::string>& accessToken() const { return accessToken_; }
  const std::optional<std::string>& openId() const { return openId_; }
  const std::optional<WallTime>& expirationDate() const { return expirationDate_; }

  // Where the QQ app returns a login: the address registered for the app.
  const std::string& redirectURI() const { return redirectURI_; }
  void setRedirectURI(std::string uri) { redirectURI_ = std::move(uri); }

  // Asks the QQ app for a login with those permissions, inside the QQ app unless `inBrowser`;
  // false when it is not installed.
  bool authorize(const std::vector<std::string>& permissions, bool inBrowser = false);
  // Takes the QQ app's answer to the waiting login: {"login": "success", "access_token",
  // "openid", "expires_in" (seconds)}, "cancel", "failure" or "network"; the delegate hears of
  // it as the test calls below. Any other address, a replayed answer among them, is declined.
  bool handleOpenURL(const std::string& url);

  // Tests, as the QQ app: the login succeeded, failed (cancelled by the user or not) or found
  // no network.
  void completeLogin(std::string accessToken, std::string openId, WallTime expirationDate);
  void failLogin(bool cancelled);
  void failWithoutNetwork();

 private:
  void tell(void (QQLoginDelegate::*call)());

  std::string appId_;
  std::weak_ptr<QQLoginDelegate> delegate_;
  std::string redirectURI_;
  std::optional<std::string> loginMark_;
  std::optional<std::string> accessToken_;
  std::optional<std::string> openId_;
  std::optional<WallTime> expirationDate_;
};

}  // namespace zelvo::platform
