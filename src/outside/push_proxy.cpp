/*
 * Connects the app to remote notifications: it registers for them, passes tokens and receipts to
 * the push service, and acts on the messages that pushes carry. The type last recorded by
 * registering or unregistering decides whether the service is involved. handleReceivedMessage
 * checks the payload, stores the message, and then either shows a toast or opens the notification
 * page, depending on whether the app is active. Storing comes before the screen checks, so a
 * message is handed to MessageProxy even when no screen can show it.
 */
#include "src/outside/push_proxy.h"

#include <optional>
#include <string>

#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "platform/foundation/shared_instance.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "src/community/message_proxy.h"
#include "src/core/db/message_entity.h"
#include "src/core/model/system_tool.h"
#include "src/core/model/zelvo_tool.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/notification_page_screen.h"
#include "src/frame/screen_classes.h"
#include "src/frame/zv_sliding_menu_window.h"

namespace zelvo {

using nlohmann::json;

namespace {
// A text field; a number or any other value there reads as absent.
std::optional<std::string> textAt(const json& object, const char* key) {
  const json& member = platform::fieldOf(object, key);
  return member.is_string() ? platform::stringValue(member) : std::nullopt;
}

// The message a push carries; nothing without an id to store it under.
std::optional<MessageEntity> messageOf(const json& data) {
  // The id must be text: {"id": "42"} yields a message, {"id": 42} yields none.
  auto id = textAt(data, "id");
  if (!id) return std::nullopt;
  MessageEntity message;
  message.setMessageId(std::move(id));
  message.setType(MessageEntity::getTypeByName(textAt(data, "type").value_or("")));
  message.setTimestamp(platform::intValue(platform::fieldOf(data, "timestamp")));
  // The whole content object is kept as JSON text, title included; the title is also copied out to
  // its own field. With content of another type both stay unset.
  if (const json& content = platform::fieldOf(data, "content"); content.is_object()) {
    message.setTitle(textAt(content, "title"));
    message.setMessageContent(ZelvoTool::parseObjectToJSONString(content));
  }
  message.setRead(false);
  message.setDeleted(false);
  return message;
}

// The page comes with the message screens, which this folder cannot see: it is made by name.
void openNotificationPage(BaseThemeController& opener, std::int64_t page) {
  auto screen = ScreenClasses::make(NotificationPageScreen::kClassName);
  // dynamic_cast gives null for a null screen as well as for one of another class, so one test
  // covers both. The raw pointer is valid as long as the shared screen lives.
  auto* notifications = dynamic_cast<NotificationPageScreen*>(screen.get());
  if (!notifications) {
    platform::writeLog(platform::LogLevel::Warning, "outside", "a tapped push: no notification page to open");
    return;
  }
  // The page is chosen before the push, so the screen already knows it when it appears.
  notifications->setCurrentPage(page);
  opener.pushViewController(screen);
}

std::shared_ptr<platform::UIViewController> visibleScreen() {
  auto window = platform::UIApplication::sharedApplication().keyWindow();
  // Without a key window the search starts from a null root.
  return ZVSlidingMenuWindow::getVisibleViewControllerFrom(window ? window->rootViewController() : nullptr);
}
}  // namespace

PushProxy& PushProxy::defaultProxy() {
  static platform::SharedInstance<PushProxy> shared;
  return shared.get();
}

void PushProxy::registerToolsByToolsType(std::int32_t type,
                                         const std::shared_ptr<platform::PushServiceDelegate>& delegate) {
  // The type is recorded even when no delegate is given and nothing is registered; later calls go
  // by it.
  toolsType_ = type;
  if (type == kPushService && delegate) platform::PushService::sharedInstance().registerWithDelegate(delegate);
}

void PushProxy::unregisterToolsByToolsType(std::int32_t type) {
  toolsType_ = type;
  if (type == kPushService) platform::PushService::sharedInstance().unregister();
}

void PushProxy::bindDeviceToken(const std::vector<std::uint8_t>& token) {
  // Under another type the token is dropped, not kept for later, so a switch to the push service
  // needs the token bound again.
  if (toolsType_ == kPushService) platform::PushService::sharedInstance().bindDeviceToken(token);
}

void PushProxy::handleReceivedMessage(const json& userInfo) {
  // The service is told before the payload is examined, so it also hears of pushes that are
  // ignored below.
  if (toolsType_ == kPushService) {
    platform::PushService::sharedInstance().handleReceiveRemoteNotification(textAt(userInfo, "_id_"));
  }
  // The payload is a string that itself holds JSON, such as
  // "{\"type\":\"message\",\"data\":{...}}", and needs a parse of its own.
  const auto payload = ZelvoTool::parseJSONStringToDict(textAt(userInfo, "payload"));
  const auto alert = textAt(platform::fieldOf(userInfo, "aps"), "alert");
  // The alert has to be plain text. Apple's dictionary form of "alert" reads as absent, and the
  // push is then ignored.
  if (!payload || !alert) return;
  // This is the payload's own type; the "type" inside "data" selects the kind of message.
  if (textAt(*payload, "type") != "message") return;

  const auto visible = visibleScreen();
  // A payload whose "data" is not a message with an id has nothing to store or show.
  const auto message = messageOf(platform::fieldOf(*payload, "data"));
  if (!message) return;
  MessageProxy::addMessage(*message);

  // The cast gives null when no screen is visible or it is of another class. The shared pointer
  // above keeps the screen alive while the raw one is used.
  auto* older = dynamic_cast<BaseThemeController*>(visible.get());
  if (!older) return;
  // While the app is in use, the alert appears as a toast and the user stays on the current
  // screen.
  if (platform::UIApplication::sharedApplication().applicationState() == platform::UIApplicationState::Active) {
    older->showPositiveToastWithMessage(*alert);
    return;
  }
  // The user tapped the notification: its message on the notification page, never a second one.
  if (dynamic_cast<NotificationPageScreen*>(older)) return;
  // Messages of type kWenda open page 0, all others page 1.
  openNotificationPage(*older, message->type() == MessageEntity::kWenda ? 0 : 1);
}

void PushProxy::compatiableRegister() {
  auto& application = platform::UIApplication::sharedApplication();
  // iOS 8 split the registration in two, so older systems take the single call and must return
  // before the newer classes are touched.
  if (SystemTool::getIOSVersion() < 8.0) {
    application.registerForRemoteNotificationTypes(
        platform::UIRemoteNotificationTypeBadge | platform::UIRemoteNotificationTypeSound |
        platform::UIRemoteNotificationTypeAlert | platform::UIRemoteNotificationTypeNewsstandContentAvailability);
    return;
  }
  // A Foreground action brings the app to the front when chosen; the Background one below is
  // handled without opening it.
  platform::UIUserNotificationAction accept{"action1_identifer", "Accept",
                                            platform::UIUserNotificationActivationMode::Foreground};
  platform::UIUserNotificationAction reject{"action2_identifier", "Reject",
                                            platform::UIUserNotificationActivationMode::Background, true, true};
  platform::UIUserNotificationCategory category{"category1", {}};
  // iOS offers these actions for a push whose "aps" names the category "category1", so the
  // identifier has to match what the server sends.
  category.setActions({accept, reject}, platform::UIUserNotificationActionContext::Default);
  // These settings cover how notifications are presented; the device token comes from the separate
  // remote registration that follows.
  application.registerUserNotificationSettings(platform::UIUserNotificationSettings::settingsForTypes(
      platform::UIUserNotificationTypeBadge | platform::UIUserNotificationTypeSound |
          platform::UIUserNotificationTypeAlert,
      {category}));
  application.registerForRemoteNotifications();
}

}  // namespace zelvo
