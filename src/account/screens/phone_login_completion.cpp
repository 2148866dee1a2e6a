#include "src/account/screens/phone_login_completion.h"

#include "platform/foundation/json_values.h"
#include "src/account/account_proxy.h"
#include "src/account/reply_fields.h"
#include "src/account/sns_server.h"
#include "src/controls/toaster.h"
#include "src/core/db/zelvo_db.h"
#include "src/frame/screen_classes.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

namespace {

using nlohmann::json;

void takeProfile(const json& reply, UserInfoEntity& record) {
  const json* profile = presentField(reply, "profile");
  if (!profile || !profile->is_object()) return;
  if (auto school = presentText(*profile, "school")) record.setSchool(school);
  if (const json* sex = presentField(*profile, "sex")) record.setGender(SnsServer::defaultSns().getGender(*sex));
  if (auto nick = presentText(*profile, "nick")) record.setNickName(nick);
}

void showLoginFailed() {
  Toaster::makeToastWithStyle(ToastStyleBox, ToastContextNegative, std::string("登录失败"))->show();
}

}  // namespace

void completePhoneLogin(const json& loginReply, const std::shared_ptr<BaseThemableController>& page) {
  auto& db = ZelvoDB::defaultDatabase();
  UserInfoEntity record = db.getUserInfo().value_or(UserInfoEntity{});
  const auto code = presentText(loginReply, "code");
  if (AccountProxy::isAnotherAccount(code)) {
    AccountProxy::wipeLocalData();
    record = UserInfoEntity{};
  }
  takeProfile(loginReply, record);
  if (code) record.setUniqueId(code);
  db.insertUserInfo(record);

  const json* createdValue = presentField(loginReply, "created");
  const bool created = createdValue && platform::boolValue(*createdValue);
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
