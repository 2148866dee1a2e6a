#include "platform/services/social_client.h"

#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"
#include "platform/services/outbox.h"

namespace zelvo::platform {

namespace {
SocialClient& client(SharedInstance<SocialClient>& shared, const char* platform) {
  return shared.get([platform] { return std::make_shared<SocialClient>(platform); });
}
}  // namespace

SocialClient& SocialClient::qq() {
  static SharedInstance<SocialClient> shared;
  return client(shared, "qq");
}

SocialClient& SocialClient::weChat() {
  static SharedInstance<SocialClient> shared;
  return client(shared, "wechat");
}

SocialClient& SocialClient::weibo() {
  static SharedInstance<SocialClient> shared;
  return client(shared, "weibo");
}

SocialClient::SocialClient(std::string platform) : platform_(std::move(platform)) {}

bool SocialClient::registerApp(const std::string& appKey) {
  if (appKey.empty()) return false;
  appKey_ = appKey;
  Outbox::append(platform_, {{"type", "register"}});
  return true;
}

bool SocialClient::sendRequest(const nlohmann::json& request) {
  if (!app_) return false;
  Outbox::append(platform_, {{"type", "request"}, {"request", request}});
  app_->receive(request);
  return true;
}

bool SocialClient::handleOpenURL(const std::string& url, std::weak_ptr<SocialClientDelegate> delegate) {
  if (!app_ || url.compare(0, platform_.size() + 1, platform_ + ":") != 0) return false;
  auto message = app_->messageFor(url);
  if (!message) return true;
  RunLoop::main().dispatchAsync([delegate = std::move(delegate), message = std::move(*message)] {
    auto target = delegate.lock();
    if (!target) return;
    if (message.kind == SocialMessage::Kind::Request) {
      target->onRequest(message);
    } else {
      target->onResponse(message);
    }
  });
  return true;
}

}  // namespace zelvo::platform
