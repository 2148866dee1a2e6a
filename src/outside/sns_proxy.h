#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"
#include "src/core/db/token_info_entity.h"
#include "src/outside/sns.h"
#include "src/outside/sns_classes.h"
#include "src/outside/sns_gate_way_delegate.h"
#include "src/outside/sns_handler.h"

namespace zelvo {

// Posted with {"sns_type", "sns_object"} for a request a platform sent, and with the response
// itself for a response; nothing observes them.
inline constexpr const char* ZelvoDidReceiveRequest = "ZelvoDidReceiveRequest";
inline constexpr const char* ZelvoDidReceiveResponse = "ZelvoDidReceiveResponse";

// The app's one door to the social platforms, the phone, SMS, mail and the own server's account
// channel: it hands out the channels by type number, tells which of them the device offers, runs
// the two-stage login (the platform, then the own server) and routes what the platforms send
// back to the channel it belongs to. Main thread only.
class SnsProxy : public std::enable_shared_from_this<SnsProxy> {
 public:
  static constexpr std::int32_t kServerType = 8;
  static constexpr std::int32_t kPhoneType = 9;

  static SnsProxy& defaultSnsProxy();

  SnsProxy() = default;
  // Held weakly, as every delegate.
  void setSnsDelegate(std::weak_ptr<SnsGateWayDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<SnsGateWayDelegate> delegate() const { return delegate_.lock(); }

  // The shared channel of the type; nullptr for a type without one (3, 4, 12 and on).
  SNS* getSnsWithType(std::int32_t type) const;
  // The class of that channel, whose name and icon a share grid shows; nullptr as above.
  const SnsClasses::SnsClass* getSnsClassWithType(std::int32_t type) const;
  // The types the device offers, in type order; asked of the channels once per process.
  std::vector<std::int32_t> getAvailableSNS();
  // The same without the phone, which only logs in.
  std::vector<std::int32_t> getAvailableSNSForShare();

  // Logs in with the platform, then reports the platform's token to the own server and fetches
  // the user's data. The handler hears the platform's failure (1 failed, 2 cancelled) or, once
  // all is done, the server's reply (nothing for the phone); an own-server failure only closes
  // the alert.
  void SSOLoginWithType(std::int32_t type, std::shared_ptr<SnsHandler> handler);
  bool shareEntity(const std::shared_ptr<SnsShareEntity>& entity, std::int32_t type,
                   const std::shared_ptr<SnsHandler>& handler);
  void handleRequest(const nlohmann::json& request, std::int32_t type);
  void handleResponse(const nlohmann::json& response, std::int32_t type);
  // Offers the address to every channel whose scheme begins it; true when one took it. The
  // sender and the annotation are not read.
  bool handleOpenURL(const std::string& url, const std::optional<std::string>& sourceApplication,
                     const nlohmann::json& annotation);

  // The "登录中..." alert of the last login, kept after it closed.
  const std::shared_ptr<platform::UIAlertView>& loginProcessAlert() const { return loginProcessAlert_; }

 private:
  void platformLoggedIn(std::int32_t type, const std::shared_ptr<SnsHandler>& handler);
  void reportToServer(std::int32_t type, const TokenInfoEntity& token, const std::shared_ptr<SnsHandler>& handler);
  // Fetches the user's data; `reply` is what the caller hears once it is done.
  void fetchUserData(std::int32_t type, const std::optional<TokenInfoEntity>& token, const nlohmann::json& reply,
                     bool failureAlert, const std::shared_ptr<SnsHandler>& handler);
  void completed(const std::optional<TokenInfoEntity>& token, const nlohmann::json& reply,
                 const std::shared_ptr<SnsHandler>& handler);
  void serverFailed(std::int32_t type, bool failureAlert);
  void platformFailed(std::int32_t type, std::int64_t code, const std::optional<platform::NSError>& error,
                      const std::shared_ptr<SnsHandler>& handler);
  void dismissLoginAlert();

  std::weak_ptr<SnsGateWayDelegate> delegate_;
  std::vector<std::int32_t> currentAvailableSns_;
  std::shared_ptr<platform::UIAlertView> loginProcessAlert_;
};

}  // namespace zelvo
