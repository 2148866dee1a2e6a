/*
 * Callbacks from the system and the platform clients are turned into calls on the proxies, with no
 * state kept here. Social results are reduced to a JSON body and a channel number, and SnsProxy
 * takes it from there. URLs and QQ login results have a second receiver, so their order matters:
 * payment comes before the gateway, and the gateway before the base class.
 */
#include "src/app/app_delegate.h"

#include "platform/services/payment_client.h"
#include "platform/services/push_service.h"
#include "platform/web/url_cache.h"
#include "src/core/model/stage_number.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/stage.h"
#include "src/outside/pingpp_pay.h"
#include "src/outside/push_proxy.h"
#include "src/outside/sns_proxy.h"
#include "src/web/zelvo_url_cache.h"

namespace zelvo {

namespace {
constexpr std::int32_t kQQType = 1;
constexpr std::int32_t kMessageType = 11;

// The gateway's type of a platform client; 0 for none.
std::int32_t snsTypeOf(const std::string& platform) {
  if (platform == "qq") return kQQType;
  if (platform == "weibo") return 2;
  if (platform == "wechat") return 6;
  return 0;
}
}  // namespace

bool AppDelegate::applicationOpenURL(platform::UIApplication&, const std::string& url,
                                     const std::optional<std::string>& sourceApplication,
                                     const nlohmann::json& annotation) {
  // The payment client is asked first, and a URL it claims never gets to the gateway because the
  // || below stops there. The payment result travels separately, through the callback.
  const bool paid = platform::PaymentClient::sharedInstance().handleOpenURL(
      url, [](const std::string& result, const std::optional<platform::PaymentError>& error) {
        PingppPay::sharedPingPay().handleReturn(result, error);
      });
  return paid || SnsProxy::defaultSnsProxy().handleOpenURL(url, sourceApplication, annotation);
}

bool AppDelegate::applicationHandleOpenURL(platform::UIApplication&, const std::string& url) {
  // This entry has no source application or annotation to pass on, and it does not ask the payment
  // client.
  return SnsProxy::defaultSnsProxy().handleOpenURL(url, std::nullopt, nullptr);
}

void AppDelegate::applicationDidReceiveMemoryWarning(platform::UIApplication& application) {
  ZelvoAppDelegate::applicationDidReceiveMemoryWarning(application);
  // The shared cache may be of another class; the cast then gives null and only the base class's
  // emptying happens.
  if (auto cache = std::dynamic_pointer_cast<ZelvoURLCache>(platform::NSURLCache::sharedURLCache())) cache->cleanUpCache();
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(
    platform::UIApplication&, const std::vector<std::uint8_t>& deviceToken) {
  PushProxy::defaultProxy().bindDeviceToken(deviceToken);
  auto& client = platform::PushService::sharedInstance();
  // The general topic comes before the login check, so a device with nobody logged in still gets
  // it. The stage topic is added only for a logged-in user, and any stage other than StageJunior
  // counts as "gaozhong".
  client.subscribe("all");
  if (!ZelvoUserDefaults::isLogin()) return;
  client.subscribe(Stage::defaultStage().currentZelvoStage() == StageJunior ? "chuzhong" : "gaozhong");
}

void AppDelegate::applicationDidReceiveRemoteNotification(platform::UIApplication&, const nlohmann::json& userInfo) {
  PushProxy::defaultProxy().handleReceivedMessage(userInfo);
}

void AppDelegate::applicationDidReceiveRemoteNotificationFetchCompletionHandler(
    platform::UIApplication&, const nlohmann::json& userInfo,
    std::function<void(platform::UIBackgroundFetchResult)> completionHandler) {
  PushProxy::defaultProxy().handleReceivedMessage(userInfo);
  // The result is NewData whatever the push held, and it is reported only after the proxy's call
  // has returned.
  if (completionHandler) completionHandler(platform::UIBackgroundFetchResult::NewData);
}

void AppDelegate::onRequest(const platform::SocialMessage& request) {
  if (const auto type = snsTypeOf(request.platform)) SnsProxy::defaultSnsProxy().handleRequest(request.body, type);
}

void AppDelegate::onResponse(const platform::SocialMessage& response) {
  if (const auto type = snsTypeOf(response.platform)) SnsProxy::defaultSnsProxy().handleResponse(response.body, type);
}

void AppDelegate::messageComposeViewController(platform::MFMessageComposeViewController&,
                                               platform::MessageComposeResult result) {
  // The enum goes out as a plain number because the gateway's body is JSON; a sent message becomes
  // {"result": 1}.
  SnsProxy::defaultSnsProxy().handleResponse({{"result", static_cast<std::uint32_t>(result)}}, kMessageType);
}

void AppDelegate::qqDidLogin() {
  SnsProxy::defaultSnsProxy().handleResponse({{"qq_login", "success"}}, kQQType);
  ZelvoAppDelegate::qqDidLogin();
}

void AppDelegate::qqDidNotLogin(bool cancelled) {
  // "userTookAction" carries the cancelled flag: true when the user broke off the login, false
  // when it failed otherwise.
  SnsProxy::defaultSnsProxy().handleResponse({{"qq_login", "failure"}, {"userTookAction", cancelled}}, kQQType);
  ZelvoAppDelegate::qqDidNotLogin(cancelled);
}

void AppDelegate::qqDidNotReachNetwork() {
  SnsProxy::defaultSnsProxy().handleResponse({{"qq_login", "networkissue"}}, kQQType);
  ZelvoAppDelegate::qqDidNotReachNetwork();
}

}  // namespace zelvo
