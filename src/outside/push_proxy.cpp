#include "src/outside/push_proxy.h"

#include <optional>
#include <string>

#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "src/community/message_proxy.h"
#include "src/core/db/message_entity.h"
#include "src/core/model/zelvo_tool.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/zv_sliding_menu_window.h"

namespace zelvo {

namespace {
std::optional<std::string> textAt(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

MessageEntity messageOf(const nlohmann::json& data) {
  MessageEntity message;
  message.setType(MessageEntity::getTypeByName(textAt(data, "type").value_or("")));
  const auto timestamp = data.is_object() && data.contains("timestamp") ? data["timestamp"] : nlohmann::json();
  message.setTimestamp(platform::intValue(timestamp));
  const auto content = data.is_object() && data.contains("content") ? data["content"] : nlohmann::json();
  message.setTitle(textAt(content, "title"));
  message.setMessageId(textAt(data, "id"));
  message.setMessageContent(ZelvoTool::parseObjectToJSONString(content));
  message.setRead(false);
  message.setDeleted(false);
  return message;
}
}  // namespace

PushProxy& PushProxy::defaultProxy() {
  static platform::SharedInstance<PushProxy> shared;
  return shared.get();
}

void PushProxy::registerToolsByToolsType(std::int32_t type,
                                         const std::shared_ptr<platform::PushServiceDelegate>& delegate) {
  toolsType_ = type;
  if (type == kPushService && delegate) platform::PushService::sharedInstance().registerWithDelegate(delegate);
}

void PushProxy::unregisterToolsByToolsType(std::int32_t type) {
  toolsType_ = type;
  if (type == kPushService) platform::PushService::sharedInstance().unregister();
}

void PushProxy::bindDeviceToken(const std::vector<std::uint8_t>& token) {
  if (toolsType_ == kPushService) platform::PushService::sharedInstance().bindDeviceToken(token);
}

void PushProxy::handleReceivedMessage(const nlohmann::json& userInfo) {
  if (toolsType_ == kPushService) {
    platform::PushService::sharedInstance().handleReceiveRemoteNotification(textAt(userInfo, "_id_"));
  }
  auto payload = ZelvoTool::parseJSONStringToDict(textAt(userInfo, "payload"));
  const auto aps = userInfo.is_object() && userInfo.contains("aps") ? userInfo["aps"] : nlohmann::json();
  auto alert = textAt(aps, "alert");
  if (!payload || !alert) return;
  if (textAt(*payload, "type") != "message") return;

  auto& application = platform::UIApplication::sharedApplication();
  auto window = application.keyWindow();
  auto visible = ZVSlidingMenuWindow::getVisibleViewControllerFrom(window ? window->rootViewController() : nullptr);
  MessageProxy::addMessage(messageOf(payload->contains("data") ? (*payload)["data"] : nlohmann::json()));

  auto* older = dynamic_cast<BaseThemeController*>(visible.get());
  if (!older) return;
  // A notification the user tapped opens the notification page, which comes with the
  // notification screens.
  if (application.applicationState() != platform::UIApplicationState::Active) return;
  older->showPositiveToastWithMessage(*alert);
}

}  // namespace zelvo
