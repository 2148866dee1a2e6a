/*
 * Launch runs in two steps: the first callback installs the configuration, the second starts the
 * services and then builds the window. The stored user is read once and serves both the push alias
 * and the countdown. The object passes itself to the push proxy, the QQ authorisation and the
 * social gateway, and getSpecificOAuthForType gives out the authorisation made here.
 */
#include "src/app/app_delegate.h"

#include "platform/services/feedback_service.h"
#include "platform/services/push_service.h"
#include "platform/services/social_client.h"
#include "platform/ui/application_main.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/stage.h"
#include "src/frame/pages_follow_theme.h"
#include "src/frame/theme/theme.h"
#include "src/outside/analytics_proxy.h"
#include "src/outside/push_proxy.h"
#include "src/outside/service_key.h"
#include "src/outside/sns_proxy.h"
#include "src/practice/favorite_proxy.h"

namespace zelvo {

ZELVO_APPLICATION_DELEGATE(AppDelegate)

namespace {
// Web analytics, usage analytics and crash reports.
constexpr std::int32_t kAnalyticsTools = 1 | 2 | 4;
constexpr std::int32_t kQQ = 1;
}  // namespace

bool AppDelegate::applicationWillFinishLaunchingWithOptions(platform::UIApplication&,
                                                            const platform::UIApplicationLaunchOptions&) {
  setCONFIG(std::make_shared<ZelvoConfig>());
  return true;
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(platform::UIApplication&,
                                                           const platform::UIApplicationLaunchOptions&) {
  AnalyticsProxy::defaultProxy().setFlags(kAnalyticsTools);
  ZelvoDB::registerDB({"CourseProxy", "DownloadDBManager", "OfflineProxy", nullptr});
  CourseProxy::getInstance().initCourseTree();
  FavoriteProxy::defaultProxy().syncFromServer(1);
  Theme::defaultThemeManager().initThemeResFromUserDefault();
  letPagesFollowTheTheme();

  const auto user = ZelvoDB::defaultDatabase().getUserInfo();
  if (user && user->uniqueId()) platform::PushService::sharedInstance().setAlias(*user->uniqueId());
  platform::FeedbackService::sharedInstance().setAppKey(serviceKey("usage_analytics_app_key"));
  // shared_from_this needs the delegate to be owned by a shared_ptr already; without an owner it
  // throws.
  PushProxy::defaultProxy().registerToolsByToolsType(PushProxy::kPushService, shared_from_this());

  if (const auto key = serviceKey("sina_weibo_app_key"); !key.empty()) platform::SocialClient::weibo().registerApp(key);
  if (const auto key = serviceKey("weixin_app_id"); !key.empty()) platform::SocialClient::weChat().registerApp(key);
  // With an empty key no authorisation is made, so this launch sets nothing for tencentOAuth to
  // return.
  if (const auto key = serviceKey("tencent_app_id"); !key.empty()) {
    // The weak reference keeps the authorisation from owning the delegate that holds it.
    setTencentOAuth(std::make_shared<platform::QQAuthorization>(
        key, weak_from_this()));
  }

  SnsProxy::defaultSnsProxy().setSnsDelegate(std::static_pointer_cast<AppDelegate>(shared_from_this()));

  makeWindow();
  showFirstRoot();

  // The user is tested before its year is read, as there may be no stored record. With a current
  // exam year of 2030, a logged-in stage 1 user aiming at 2030 gets the countdown, and one aiming
  // at 2031 does not.
  if (Stage::defaultStage().currentZelvoStage() == 1 && user && user->targetYear() == DateTool::getCurrentYearForCEE() &&
      ZelvoUserDefaults::isLogin()) {
    showCountDown();
  }
  return true;
}

SnsGateWayDelegate::OAuth AppDelegate::getSpecificOAuthForType(std::int32_t type) {
  if (type == kQQ) return tencentOAuth();
  return std::int64_t{0};
}

}  // namespace zelvo
