/*
 * Ties each request to its answer through a random mark. sendRequest logs the request, remembers a
 * new mark and hands the marked copy to the installed app; takeAnswer later gives up that mark in
 * exchange for the app's message, and handleOpenURL passes the message on to a delegate. Every
 * platform has its own client, with its own app and waiting marks.
 */
#include "platform/services/social_client.h"

#include "platform/foundation/random_text.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"
#include "platform/services/outbox.h"

namespace zelvo::platform {

std::optional<std::string> SocialClient::markOf(const std::string& url) {
  const auto query = url.find('?');
  if (query == std::string::npos) return std::nullopt;
  const std::string field = std::string(kMark) + "=";
  std::size_t start = query + 1;
  while (start <= url.size()) {
    auto end = url.find_first_of("&#", start);
    if (end == std::string::npos) end = url.size();
    if (url.compare(start, field.size(), field) == 0) return url.substr(start + field.size(), end - start - field.size());
    if (end >= url.size() || url[end] == '#') break;
    start = end + 1;
  }
  return std::nullopt;
}

namespace {

// The holder belongs to the calling accessor, so the platforms do not share a client; the function
// passed to it supplies the platform name the constructor needs.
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

std::optional<std::string> SocialClient::sendRequest(const nlohmann::json& request) {
  if (!app_) return std::nullopt;
  auto sent = request;
  // The state ties the answer to this request as the mark does: neither is the outbox's.
  sent.erase("state");
  Outbox::append(platform_, {{"type", "request"}, {"request", sent}});
  // Copied from the original request, so the app still gets the state left out of the outbox.
  auto marked = request;
  const auto mark = randomHex(16);
  marked[kMark] = mark;
  // Must come before receive, so that an app answering from within that call finds its mark
  // waiting.
  waiting_.insert(mark);
  app_->receive(marked);
  return mark;
}

std::int64_t SocialClient::send(const nlohmann::json& request) {
  if (!app_) return kNotInstalled;
  // This copy keeps the app alive for resultFor even if receive leads to another app, or none,
  // being installed.
  auto app = app_;
  sendRequest(request);
  return app->resultFor(request);
}

std::optional<SocialMessage> SocialClient::takeAnswer(const std::string& url) {
  if (!app_) return std::nullopt;
  auto mark = markOf(url);
  // Erasing is both the check and the use: it removes nothing for an unknown mark, and a second
  // opening of the same address fails here.
  if (!mark || !waiting_.erase(*mark)) return std::nullopt;
  auto message = app_->messageFor(url);
  // An app with nothing to say still yields a message, with a null body, so the caller can tell an
  // accepted address from a declined one.
  return message ? message : SocialMessage{SocialMessage::Kind::Response, platform_, nullptr};
}

bool SocialClient::handleOpenURL(const std::string& url, std::weak_ptr<SocialClientDelegate> delegate) {
  auto message = takeAnswer(url);
  if (!message) return false;
  // The address was accepted, but there is nothing to tell the delegate.
  if (message->body.is_null()) return true;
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

std::string SocialApp::answerURL(const std::string& scheme, const std::string& path, const nlohmann::json& request) {
  return scheme + path + "?" + SocialClient::kMark + "=" + request.value(SocialClient::kMark, "");
}

}  // namespace zelvo::platform
