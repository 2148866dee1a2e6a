#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zelvo::platform {

// What the push-service client reports about each of its requests, by the request's name
// ("registerApp", "bindDeviceToken", "unregisterApp", "subscribe", "setAlias"). Both optional.
class PushServiceDelegate {
 public:
  virtual ~PushServiceDelegate() = default;
  virtual void pushRequestSucceeded(const std::string& request, const nlohmann::json& data) {}
  virtual void pushRequestFailed(const std::string& request, const nlohmann::json& data) {}
};

// Stand-in of the push-service client. Each request goes to the "push" outbox as its service
// would get it (never the device token) and is answered a run-loop turn later: success with an
// empty object unless a test scripted another answer for that request's name. Main thread only.
class PushService {
 public:
  struct Answer {
    bool succeeded = true;
    nlohmann::json data = nlohmann::json::object();
  };

  static PushService& sharedInstance();

  // Registers the app with the delegate that gets the answers, and asks the platform for the
  // device token (through the token request the application object installs).
  void registerWithDelegate(std::weak_ptr<PushServiceDelegate> delegate);
  void unregister();
  bool isRegistered() const { return registered_; }
  void bindDeviceToken(const std::vector<std::uint8_t>& token);
  void subscribe(const std::string& topic);
  void setAlias(const std::string& alias);
  // Tells the service that the user opened its notification of that id.
  void handleReceiveRemoteNotification(const std::optional<std::string>& notificationId);

  // How the app asks the platform for its device token; nothing asks without one.
  void setTokenRequest(std::function<void()> request) { tokenRequest_ = std::move(request); }

  // Tests: the answer a request of that name gets from now on.
  void scriptAnswer(const std::string& request, Answer answer) { answers_[request] = std::move(answer); }
  // What the client holds; the token only as a fact, never sent anywhere.
  const std::vector<std::string>& topics() const { return topics_; }
  const std::optional<std::string>& alias() const { return alias_; }
  bool hasDeviceToken() const { return hasDeviceToken_; }

 private:
  void send(const std::string& request, nlohmann::json record);

  std::weak_ptr<PushServiceDelegate> delegate_;
  std::function<void()> tokenRequest_;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> topics_;
  std::optional<std::string> alias_;
  bool registered_ = false;
  bool hasDeviceToken_ = false;
};

}  // namespace zelvo::platform
