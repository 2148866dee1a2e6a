/*
 * Ends a phone login by storing the reply, fetching the user's details and choosing the next
 * screen. The choice is made from the stored reply before the fetch starts, and the screen changes
 * only in the fetch's success block. The failure blocks share one toast and leave the current
 * screen in place.
 */
#include "src/account/screens/phone_login_completion.h"

#include "src/account/phone_login_record.h"
#include "src/account/sns_server.h"
#include "src/controls/toaster.h"
#include "src/frame/screen_classes.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

namespace {

using nlohmann::json;

void showLoginFailed() {
  Toaster::makeToastWithStyle(ToastStyleBox, ToastContextNegative, std::string("登录失败"))->show();
}

}  // namespace

void completePhoneLogin(const json& loginReply, const std::shared_ptr<BaseThemableController>& page) {
  // The record is stored before the request goes out. The result is copied into the block, which
  // therefore does not need the reply later.
  const bool created = recordPhoneLogin(loginReply);
  // A weak link keeps a slow request from holding the page; if the page has gone, no configuration
  // screen opens.
  std::weak_ptr<BaseThemableController> weakPage = page;
  auto handler = std::make_shared<ZelvoAsyncJsonHandler>();
  // The fetch answers at its status reply, whatever that says; the targets may still be on
  // their way.
  handler->setOnRESTSuccessBlock([weakPage, created](const json&) {
    if (created) {
      if (auto opener = weakPage.lock()) opener->startViewController(ScreenClasses::make("ZVFirstConfigController"), true);
      return;
    }
    if (auto app = ZelvoAppDelegate::getAppDelegate()) app->switchRootViewController(ZelvoAppDelegate::kTabRoot);
  });
  handler->setOnRESTFailureBlock([](std::int64_t, const json&) { showLoginFailed(); });
  handler->setOnInvalidDataBlock([](std::int64_t, const NSError&) { showLoginFailed(); });
  handler->setOnHTTPFailureBlock([](std::int64_t, const NSError&) { showLoginFailed(); });
  SnsServer::defaultSns().getUserInfoWithHandler(handler);
}

}  // namespace zelvo
