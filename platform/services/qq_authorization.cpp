/*
 * Runs a QQ login from request to delegate: authorize keeps the mark of the request it hands over,
 * and handleOpenURL accepts only an address carrying that mark, then turns the answer's body into
 * one of the endings. Each ending is queued on the main run loop, so no callback runs inside the
 * call that caused it, and a delegate that has gone by then is skipped.
 */
#include "platform/services/qq_authorization.h"

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/services/social_client.h"

namespace zelvo::platform {

QQAuthorization::QQAuthorization(std::string appId, std::weak_ptr<QQLoginDelegate> delegate)
    : appId_(std::move(appId)), delegate_(std::move(delegate)) {}

bool QQAuthorization::authorize(const std::vector<std::string>& permissions, bool inBrowser) {
  // A second call replaces the mark, so the answer to the earlier login is then declined.
  loginMark_ = SocialClient::qq().sendRequest(
      {{"type", "authorize"}, {"permissions", permissions}, {"redirect_uri", redirectURI_}, {"in_browser", inBrowser}});
  return loginMark_.has_value();
}

bool QQAuthorization::handleOpenURL(const std::string& url) {
  // Compared before takeAnswer, which would otherwise use up the mark of another request waiting
  // in the same shared client.
  if (!loginMark_ || SocialClient::markOf(url) != loginMark_) return false;
  auto answer = SocialClient::qq().takeAnswer(url);
  if (!answer) return false;
  loginMark_.reset();
  const auto& body = answer->body;
  // A body that is not an object gives an empty outcome and ends as a failure that the user did
  // not cancel.
  const std::string outcome = body.is_object() ? body.value("login", "") : "";
  if (outcome == "success") {
    const auto seconds = body.value("expires_in", std::int64_t{0});
    // The lifetime counts from now: 3600 gives an expiry one hour after this call, a missing field
    // one that is due at once.
    completeLogin(body.value("access_token", ""), body.value("openid", ""),
                  clock().wallNow() + std::chrono::seconds(seconds));
  } else if (outcome == "cancel") {
    failLogin(true);
  } else if (outcome == "network") {
    failWithoutNetwork();
  } else {
    failLogin(false);
  }
  return true;
}

void QQAuthorization::completeLogin(std::string accessToken, std::string openId, WallTime expirationDate) {
  // Stored before the callback is queued, so qqDidLogin can read the new values.
  accessToken_ = std::move(accessToken);
  openId_ = std::move(openId);
  expirationDate_ = expirationDate;
  tell(&QQLoginDelegate::qqDidLogin);
}

void QQAuthorization::failLogin(bool cancelled) {
  RunLoop::main().dispatchAsync([delegate = delegate_, cancelled] {
    if (auto target = delegate.lock()) target->qqDidNotLogin(cancelled);
  });
}

void QQAuthorization::failWithoutNetwork() { tell(&QQLoginDelegate::qqDidNotReachNetwork); }

void QQAuthorization::tell(void (QQLoginDelegate::*call)()) {
  RunLoop::main().dispatchAsync([delegate = delegate_, call] {
    if (auto target = delegate.lock()) ((*target).*call)();
  });
}

}  // namespace zelvo::platform
