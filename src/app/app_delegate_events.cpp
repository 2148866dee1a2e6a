#include "src/app/app_delegate.h"

#include "platform/services/payment_client.h"
#include "platform/services/push_service.h"
#include "platform/web/url_cache.h"
#include "src/core/model/stage_number.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/stage.h"
#include "src/outside/pingpp_pay.h"
#include "src/outside/push_proxy.h"
#include "src/web/zelvo_url_cache.h"

namespace zelvo {

namespace {
// What the social gateway answers for a URL; it says no to every URL until it is built.
bool gatewayTakes(const std::string& url) { return false; }
}  // namespace

bool AppDelegate::applicationOpenURL(platform::UIApplication&, const std::string& url,
                                     const std::optional<std::string>&, const nlohmann::json&) {
  const bool paid = platform::PaymentClient::sharedInstance().handleOpenURL(
      url, [](const std::string& result, const std::optional<platform::PaymentError>& error) {
        PingppPay::sharedPingPay().handleReturn(result, error);
      });
  return paid || gatewayTakes(url);
}

bool AppDelegate::applicationHandleOpenURL(platform::UIApplication&, const std::string& url) {
  return gatewayTakes(url);
}

void AppDelegate::applicationDidReceiveMemoryWarning(platform::UIApplication& application) {
  ZelvoAppDelegate::applicationDidReceiveMemoryWarning(application);
  if (auto cache = std::dynamic_pointer_cast<ZelvoURLCache>(platform::NSURLCache::sharedURLCache())) cache->cleanUpCache();
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(
    platform::UIApplication&, const std::vector<std::uint8_t>& deviceToken) {
  PushProxy::defaultProxy().bindDeviceToken(deviceToken);
  auto& client = platform::PushService::sharedInstance();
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
  if (completionHandler) completionHandler(platform::UIBackgroundFetchResult::NewData);
}

}  // namespace zelvo
