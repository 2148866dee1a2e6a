#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

namespace zelvo::platform {

// A request or a response as a social platform's client passes it to the app: the platform it
// comes from ("qq", "wechat", "weibo") and what it says.
struct SocialMessage {
  enum class Kind { Request, Response };
  Kind kind = Kind::Response;
  std::string platform;
  nlohmann::json body;
};

// Where a client hands what the platform's app sent back. Both optional.
class SocialClientDelegate {
 public:
  virtual ~SocialClientDelegate() = default;
  virtual void onRequest(const SocialMessage& request) {}
  virtual void onResponse(const SocialMessage& response) {}
};

// The platform's own app on the phone. No such app exists here: a test installs a fake that
// records what the client hands it and says what it sends back.
class SocialApp {
 public:
  virtual ~SocialApp() = default;
  // A login or share request the client hands over.
  virtual void receive(const nlohmann::json& request) = 0;
  // The app's result number for a send (0 unless a test says otherwise).
  virtual std::int64_t resultFor(const nlohmann::json& request) { return 0; }
  // What the app sends back with the address it opens this app with; nothing sends nothing.
  virtual std::optional<SocialMessage> messageFor(const std::string& url) { return std::nullopt; }

  // The address an answer opens this app with: the scheme, a path and the request's mark.
  static std::string answerURL(const std::string& scheme, const std::string& path, const nlohmann::json& request);
};

// Stand-in of a social platform's client (QQ, WeChat, Weibo): registration with the app's key,
// requests handed to the platform's app, and what that app sends back through an opened
// address. Each request gets a fresh mark that its answer must carry back; an address without
// the mark of a waiting request (forged, replayed, unasked) is declined. Registration and
// requests go to the platform's outbox, never the key, a mark or a state. Main thread only.
class SocialClient {
 public:
  // The query field of an answer's address that names its request.
  static constexpr const char* kMark = "mark";

  static SocialClient& qq();
  static SocialClient& weChat();
  static SocialClient& weibo();

  explicit SocialClient(std::string platform);

  const std::string& platform() const { return platform_; }
  // Keeps the key; true once registered.
  bool registerApp(const std::string& appKey);
  bool isRegistered() const { return !appKey_.empty(); }
  const std::string& appKey() const { return appKey_; }

  bool isAppInstalled() const { return app_ != nullptr; }
  // Tests: the platform's app, or nullptr for none.
  void installApp(std::shared_ptr<SocialApp> app) { app_ = std::move(app); }
  const std::shared_ptr<SocialApp>& app() const { return app_; }

  // Hands the request to the platform's app with its mark under "mark"; the mark, or nothing
  // when the app is not installed.
  std::optional<std::string> sendRequest(const nlohmann::json& request);
  // As sendRequest, answered with the app's result number (QQ's: 0 sent, 7 sent through the
  // app, which answers later, 10001 QZone takes no image, others refusals); kNotInstalled
  // without the app.
  static constexpr std::int64_t kNotInstalled = -1;
  std::int64_t send(const nlohmann::json& request);
  // The mark in an address's query, if any.
  static std::optional<std::string> markOf(const std::string& url);
  // The app's answer to the address, when the address carries the mark of a waiting request;
  // that request then waits no more.
  std::optional<SocialMessage> takeAnswer(const std::string& url);
  // Takes an address the platform's app opened this app with, as takeAnswer does; what the app
  // sends back reaches the delegate a run-loop turn later.
  bool handleOpenURL(const std::string& url, std::weak_ptr<SocialClientDelegate> delegate);

 private:
  std::string platform_;
  std::string appKey_;
  std::shared_ptr<SocialApp> app_;
  std::set<std::string> waiting_;
};

}  // namespace zelvo::platform
