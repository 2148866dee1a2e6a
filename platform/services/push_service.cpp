/*
 * Writes push requests to the outbox and answers them on a later turn of the main loop. They go
 * through send(), which looks up a scripted answer by the request's name; an opened notification
 * is only logged and gets no answer.
 */
#include "platform/services/push_service.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"
#include "platform/services/outbox.h"

namespace zelvo::platform {

namespace {
constexpr const char* kOutbox = "push";
}

PushService& PushService::sharedInstance() {
  static SharedInstance<PushService> shared;
  return shared.get();
}

void PushService::registerWithDelegate(std::weak_ptr<PushServiceDelegate> delegate) {
  delegate_ = std::move(delegate);
  registered_ = true;
  send("registerApp", {{"type", "register"}});
  // Runs within this call, before the queued answer to the registration reaches the delegate.
  if (tokenRequest_) tokenRequest_();
}

void PushService::unregister() {
  // The delegate is kept, so it still hears how this request ended.
  registered_ = false;
  send("unregisterApp", {{"type", "unregister"}});
}

void PushService::bindDeviceToken(const std::vector<std::uint8_t>& token) {
  // An empty token clears the flag, yet the request is still sent; the token's bytes stay out of
  // the record.
  hasDeviceToken_ = !token.empty();
  send("bindDeviceToken", {{"type", "bind_device_token"}});
}

void PushService::subscribe(const std::string& topic) {
  // A topic is listed once, though a repeated subscription is still sent and answered.
  if (std::find(topics_.begin(), topics_.end(), topic) == topics_.end()) topics_.push_back(topic);
  send("subscribe", {{"type", "subscribe"}, {"topic", topic}});
}

void PushService::setAlias(const std::string& alias) {
  alias_ = alias;
  send("setAlias", {{"type", "set_alias"}, {"alias", alias}});
}

void PushService::handleReceiveRemoteNotification(const std::optional<std::string>& notificationId) {
  Outbox::append(kOutbox, {{"type", "opened"},
                           {"id", notificationId ? nlohmann::json(*notificationId) : nlohmann::json()}});
}

void PushService::send(const std::string& request, nlohmann::json record) {
  Outbox::append(kOutbox, record);
  auto found = answers_.find(request);
  Answer answer = found == answers_.end() ? Answer{} : found->second;
  // Delegate and answer are fixed at sending: a later registration or script affects later
  // requests only. The weak pointer lets the delegate go away before its answer.
  RunLoop::main().dispatchAsync([delegate = delegate_, request, answer = std::move(answer)] {
    auto target = delegate.lock();
    if (!target) return;
    if (answer.succeeded) {
      target->pushRequestSucceeded(request, answer.data);
    } else {
      target->pushRequestFailed(request, answer.data);
    }
  });
}

}  // namespace zelvo::platform
