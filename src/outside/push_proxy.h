#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/services/push_service.h"

namespace zelvo {

// Stands between the app and the push-service client: registers and unregisters it, hands it
// the device token, and routes each received notification. A notification that carries a
// message stores it in the message store; when an older-family screen is on top the user then
// sees it: as a toast when the app is in front, else (the user tapped the notification) on the
// notification page opened over that screen. Topics and the alias are the caller's business.
// Main thread only.
class PushProxy {
 public:
  // The push tool: 1 the push service; 0 until registered.
  static constexpr std::int32_t kPushService = 1;

  static PushProxy& defaultProxy();

  std::int32_t toolsType() const { return toolsType_; }
  void setToolsType(std::int32_t type) { toolsType_ = type; }

  // Stores the type; for the push service, registers the client with the delegate, which then
  // hears how the client's requests ended. A null delegate (one that does not take the
  // client's answers) registers nothing.
  void registerToolsByToolsType(std::int32_t type, const std::shared_ptr<platform::PushServiceDelegate>& delegate);
  // Stores the type; for the push service, unregisters the client.
  void unregisterToolsByToolsType(std::int32_t type);
  // Hands the token to the client while the push service is the tool; else drops it.
  void bindDeviceToken(const std::vector<std::uint8_t>& token);
  // The notification's user info: "_id_", "payload" (JSON text) and "aps"."alert".
  void handleReceivedMessage(const nlohmann::json& userInfo);

  // Registers the app for pushes with the platform itself, with the "Accept" and "Reject"
  // actions on systems from 8.0. Nothing calls it: the client registers on its own.
  static void compatiableRegister();

 private:
  std::int32_t toolsType_ = 0;
};

}  // namespace zelvo
