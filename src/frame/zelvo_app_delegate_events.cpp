/*
 * Answers the system's life-cycle callbacks, the plan reminder, the push client and the QQ login.
 * Leaving the front stores the time and stops the midnight timer; the next activation compares
 * that time with today, resets the plan counters if the date differs, and arms the timer again.
 * The counters therefore roll over whether or not the app is in front at midnight. Theme changes
 * reach the delegate between an activation and the next move to the background. The QQ outcomes
 * leave through one notification whose object carries the bind status.
 */
#include "src/frame/zelvo_app_delegate.h"

#include <chrono>
#include <cmath>

#include "platform/foundation/calendar.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/date_format.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/notification_center.h"
#include "platform/services/push_service.h"
#include "platform/ui/local_notification.h"
#include "platform/web/url_cache.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/plan_reminder_notification.h"
#include "src/frame/screen_classes.h"
#include "src/frame/session_check.h"
#include "src/frame/theme/theme.h"
#include "src/frame/theme/theme_res.h"

namespace zelvo {

namespace {
constexpr const char* kLastThemeChangeTime = "last_theme_change_time";
constexpr std::int64_t kAutomaticTheme = 2;
constexpr const char* kDidBindWithQQ = "ZelvoDidBindWithQQ";
constexpr int kQQBound = 1;
constexpr int kQQFailed = 2;
constexpr int kQQCancelled = 3;
constexpr int kQQWithoutNetwork = 4;

std::int64_t nowSeconds() { return static_cast<std::int64_t>(std::floor(platform::clock().wallNowSeconds())); }

// Compares calendar dates, not elapsed time: 23:59 and 00:01 are two minutes apart but different
// days. The year is part of the test, or the same date a year later would pass as today.
bool sameLocalDay(std::int64_t seconds, const platform::DateComponents& today) {
  return platform::intValue(DateTool::getFormatterDateByMS(seconds, "yyyy")) == today.year &&
         platform::intValue(DateTool::getFormatterDateByMS(seconds, "MM")) == today.month &&
         platform::intValue(DateTool::getFormatterDateByMS(seconds, "dd")) == today.day;
}

// A day or more after an exercise-screen toggle the theme goes back to automatic. The toggle
// time goes with it, or every later activation would undo a choice made in the personal centre.
void returnThemeAfterADay() {
  const double toggled = platform::doubleValue(ZelvoUserDefaults::getValue(kLastThemeChangeTime, -1));
  // -1 is the default asked for above, so it means that no toggle time is stored and the theme
  // stays as it is.
  if (toggled == -1) return;
  const auto from = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(toggled)));
  const auto passed = platform::calendarDifference(from, platform::clock().wallNow(), platform::CalendarUnit::day);
  // A count of 0 means that less than a day has passed, and the stored time is kept for a later
  // activation to test again.
  if (passed.day <= 0) return;
  ZelvoUserDefaults::setTheme(kAutomaticTheme);
  ZelvoUserDefaults::removeObjectForKey(kLastThemeChangeTime);
}

// An absent text becomes a JSON null, so the key is still in the dictionary.
nlohmann::json optionalText(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json();
}

// The dictionary travels as the notification's object, as its observers read it.
void postQQBinding(const nlohmann::json& bound) {
  platform::NSNotificationCenter::defaultCenter().postNotificationName(kDidBindWithQQ, bound);
}

}  // namespace

// Discards whatever was counted so far, so call it only once the day has changed. With a target of
// 30 the counters become 0 and 30.
void ZelvoAppDelegate::resetPlanCounters() {
  ZelvoUserDefaults::setPlanAnswerCount(0);
  ZelvoUserDefaults::setPlanUnanswerCount(ZelvoUserDefaults::getPlanTargetAnswerCount());
}

// Each timer fires once and its callback arms the next, because the time between two midnights is
// not always 24 hours where clocks change. Armed at 22:30, it normally waits 90 minutes.
void ZelvoAppDelegate::armMidnightReset() {
  // Keeps at most one timer pending when the method runs again before the last one has fired.
  if (midnightReset_) midnightReset_->cancel();
  const auto now = platform::clock().wallNow();
  auto today = platform::dateComponents(now);
  // Day + 1 carries over the month's and the year's end; a skipped midnight becomes the first
  // valid time after it.
  const auto midnight = platform::dateFromComponents({.year = today.year, .month = today.month, .day = today.day + 1});
  // The delegate owns the timer and the timer owns the callback, so a strong pointer here would
  // keep the delegate alive through a cycle.
  std::weak_ptr<ZelvoAppDelegate> weak = weak_from_this();
  midnightReset_ = platform::RunLoop::main().scheduleTimer(
      std::chrono::duration_cast<platform::Duration>(midnight - now), false, [weak] {
        auto self = weak.lock();
        if (!self) return;
        resetPlanCounters();
        self->armMidnightReset();
      });
}

void ZelvoAppDelegate::applicationWillResignActive(platform::UIApplication&) {
  ZelvoUserDefaults::setLastEnterBackgroundTime(nowSeconds());
  // No reset is needed while the app is away: the next activation does it from the time stored
  // above.
  if (midnightReset_) midnightReset_->cancel();
  midnightReset_ = nullptr;
}

void ZelvoAppDelegate::applicationDidEnterBackground(platform::UIApplication&) {
  Theme::defaultThemeManager().unregisterThemable(this);
}

void ZelvoAppDelegate::applicationDidBecomeActive(platform::UIApplication&) {
  const std::int64_t lastLeft = ZelvoUserDefaults::getLastEnterBackgroundTime();
  auto& theme = Theme::defaultThemeManager();
  theme.registerThemable(shared_from_this());
  // Theme changes made while unregistered in the background did not reach onThemeChangeForRes, so
  // the bar is painted here. White is used when there is no theme resource or no panel colour.
  if (rootController_) {
    const auto res = theme.currentThemeRes();
    const auto color = res ? res->getGlobalColor(ThemeColor::Panel) : std::nullopt;
    rootController_->tabBar()->setBackgroundColor(color.value_or(platform::UIColor::whiteColor()));
  }
  returnThemeAfterADay();
  // Left on 3 May at 23:50 and opened on 4 May at 00:10, the counters are reset; left at 08:00 and
  // opened at 20:00 the same day, they are kept.
  if (!sameLocalDay(lastLeft, platform::dateComponents(platform::clock().wallNow()))) resetPlanCounters();
  armMidnightReset();
  SessionCheck::runOnActivation();
}

void ZelvoAppDelegate::applicationDidReceiveMemoryWarning(platform::UIApplication&) {
  platform::NSURLCache::sharedURLCache()->removeAllCachedResponses();
}

void ZelvoAppDelegate::applicationDidReceiveLocalNotification(platform::UIApplication& application,
                                                              const std::shared_ptr<platform::UILocalNotification>&) {
  // A reminder that arrives while the app is active opens nothing. When the user taps one, the
  // application is not active yet, and the code goes on.
  if (application.applicationState() == platform::UIApplicationState::Active) return;
  auto page = ScreenClasses::make("NotificationPlanController");
  auto visible = window_ ? window_->visibleViewController() : nullptr;
  // Clears the pending local notifications before one reminder is scheduled, so reminders don't
  // pile up. This comes before the check for a visible screen, so the reminder is renewed even
  // when no page can be shown.
  application.cancelAllLocalNotifications();
  application.scheduleLocalNotification(makePlanReminderNotification());
  if (!visible) return;
  // A themed screen pushes the page itself; other screens get it as a modal page.
  if (auto* older = dynamic_cast<BaseThemeController*>(visible.get())) {
    older->pushViewController(page);
  } else {
    visible->presentViewController(page, true);
  }
}

void ZelvoAppDelegate::pushRequestSucceeded(const std::string& request, const nlohmann::json&) {
  // The alias is set only in answer to a bound device token. Without a stored user or a user id it
  // is left untouched.
  if (request != "bindDeviceToken") return;
  const auto user = ZelvoDB::defaultDatabase().getUserInfo();
  if (user && user->uniqueId()) platform::PushService::sharedInstance().setAlias(*user->uniqueId());
}

void ZelvoAppDelegate::qqDidLogin() {
  nlohmann::json bound = {{"bind_status", kQQBound}};
  // Without an authorisation object the status is still posted, but the token, id and expiry keys
  // are missing altogether.
  if (tencentOAuth_) {
    bound["token"] = optionalText(tencentOAuth_->accessToken());
    bound["open_id"] = optionalText(tencentOAuth_->openId());
    const auto& expiry = tencentOAuth_->expirationDate();
    bound["exipre_time"] = expiry ? nlohmann::json(platform::dateDescription(*expiry)) : nlohmann::json();
  }
  postQQBinding(bound);
}

void ZelvoAppDelegate::qqDidNotLogin(bool cancelled) {
  // Only the status is sent here, so an observer has to check it before reading the token keys.
  postQQBinding({{"bind_status", cancelled ? kQQCancelled : kQQFailed}});
}

void ZelvoAppDelegate::qqDidNotReachNetwork() { postQQBinding({{"bind_status", kQQWithoutNetwork}}); }

}  // namespace zelvo
