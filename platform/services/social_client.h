#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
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
  // What the app sends back with the address it opens this app with; nothing sends nothing.
  virtual std::optional<SocialMessage> messageFor(const std::string& url) { return std::nullopt; }
};

// Stand-in of a social platform's client (QQ, WeChat, Weibo): registration with the app's key,
// requests handed to the platform's app, and what that app sends back through an opened
// address. Registration and requests go to the platform's outbox (never the key). Main thread
// only.
class SocialClient {
 public:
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

  // Hands the request to the platform's app; false when it is not installed.
  bool sendRequest(const nlohmann::json& request);
  // Takes an address the platform's app opened this app with: true when the app is installed
  // and the address starts with "<platform>:"; what the app sends back reaches the delegate a
  // run-loop turn later.
  bool handleOpenURL(const std::string& url, std::weak_ptr<SocialClientDelegate> delegate);

 private:
  std::string platform_;
  std::string appKey_;
  std::shared_ptr<SocialApp> app_;
};

}  // namespace zelvo::platform
