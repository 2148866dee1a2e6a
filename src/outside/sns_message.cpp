/*
 * Turns a share into a text for the system's SMS composer, and the composer's later result into
 * the handler's outcome. shareWithEntity stores the handler, shows the progress bar, builds the
 * body through bodyOf and presents the composer. The result arrives separately in handleResponse,
 * which finds the handler by its key and dismisses the composer kept in messageController_. Each
 * share replaces the stored handler, even one that opens no composer.
 */
#include "src/outside/sns_message.h"

#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/outside/sns_classes.h"
#include "src/outside/sns_share_entity.h"

namespace zelvo {

namespace {

using nlohmann::json;

platform::SharedInstance<SnsMessage> sharedMessage;

std::shared_ptr<platform::UIViewController> keyRoot() {
  auto window = platform::UIApplication::sharedApplication().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

// The older-family first screen of the key window's stack, which shows the share's progress.
BaseThemeController* progressScreen() {
  auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(keyRoot());
  // The emptiness check must precede front(), which is undefined on an empty stack. The pointer
  // returned below owns nothing, so callers use it at once and don't keep it.
  if (!navigation || navigation->viewControllers().empty()) return nullptr;
  return dynamic_cast<BaseThemeController*>(navigation->viewControllers().front().get());
}

}  // namespace

SnsMessage& SnsMessage::defaultSns() { return sharedMessage.get(); }

ZELVO_SNS(SnsMessage)

SnsMessage::SnsMessage() : SNS("sms://") {}

bool SnsMessage::SSOLogin(const json&, const OAuth&, const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerSSO, handler);
  return false;
}

std::string SnsMessage::bodyOf(const SnsShareEntity& entity) {
  const auto text = entity.textContent().value_or("");
  const auto url = entity.urlContent().value_or("");
  switch (entity.category()) {
    case SnsShareEntity::kImage:
      // A description "Red" with the address "u/1" gives "Red 来自泽沃网u/1": a space before the fixed
      // words, none after.
      return entity.desc().value_or("") + " 来自泽沃网" + url;
    case SnsShareEntity::kWebPage:
      return text + " " + url;
    default:
      return text;
  }
}

bool SnsMessage::shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                                 const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerShare, handler);
  // A null record passes this check and opens the composer with an empty body.
  if (entity && !entity->hasKnownCategory()) return false;
  if (!platform::MFMessageComposeViewController::canSendText()) {
    if (handler) handler->onFailure(SnsHandler::kFailed, std::nullopt);
    return false;
  }
  if (auto* screen = progressScreen()) screen->showHUDProgressingBarWithTitle("分享中");
  messageController_ = std::make_shared<platform::MFMessageComposeViewController>();
  messageController_->setBody(entity ? bodyOf(*entity) : "");
  messageController_->setMessageComposeDelegate(
      std::dynamic_pointer_cast<platform::MFMessageComposeViewControllerDelegate>(ZelvoAppDelegate::getAppDelegate()));
  if (auto root = keyRoot()) root->presentViewController(messageController_, true);
  return false;
}

void SnsMessage::handleResponse(const json& response) {
  // Runs before the reply is checked, so even a malformed one takes down the bar that
  // shareWithEntity put up.
  if (auto* screen = progressScreen()) screen->dismissHUDProgressingBarWithSuccess("");
  if (!response.is_object() || !response.contains("result")) return;
  auto handler = handlerFor(kSnsHandlerShare);
  const json& result = platform::fieldOf(response, "result");
  if (handler && result.is_number()) {
    switch (platform::intValue(result)) {
      case 1: handler->onSuccess(response); break;
      case 0: handler->onFailure(SnsHandler::kCancelled, std::nullopt); break;
      case 2: handler->onFailure(SnsHandler::kFailed, std::nullopt); break;
      default: break;
    }
  }
  // Stands outside the number check, so a missing handler or an unknown result still closes the
  // composer; a known one is reported to the handler first.
  if (messageController_) messageController_->dismissViewControllerAnimated(true);
}

}  // namespace zelvo
