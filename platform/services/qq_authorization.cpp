#include "platform/services/qq_authorization.h"

#include "platform/foundation/run_loop.h"
#include "platform/services/social_client.h"

namespace zelvo::platform {

QQAuthorization::QQAuthorization(std::string appId, std::weak_ptr<QQLoginDelegate> delegate)
    : appId_(std::move(appId)), delegate_(std::move(delegate)) {}

bool QQAuthorization::authorize(const std::vector<std::string>& permissions) {
  return SocialClient::qq().sendRequest({{"type", "authorize"}, {"permissions", permissions}});
}

void QQAuthorization::completeLogin(std::string accessToken, std::string openId, WallTime expirationDate) {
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
