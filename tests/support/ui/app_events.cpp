/*
 * Turns what a user or the phone does into calls on the platform's ApplicationEvents and
 * LocalNotificationCenter, keeping no state of its own. Launching by class name makes the delegate
 * from the registry, then calls the same platform launch as the overload that takes a delegate.
 * Boolean results are the platform's own, passed back unchanged.
 */
#include "tests/support/ui/app_events.h"

#include "platform/ui/application_events.h"
#include "platform/ui/application_main.h"
#include "platform/ui/local_notification_center.h"

namespace zelvo::testkit {

using platform::ApplicationEvents;

bool AppEvents::launch(std::shared_ptr<platform::UIApplicationDelegate> delegate,
                       const platform::UIApplicationLaunchOptions& options) {
  return ApplicationEvents::launch(std::move(delegate), options);
}

bool AppEvents::launch(std::string_view delegateClassName, const platform::UIApplicationLaunchOptions& options) {
  return ApplicationEvents::launch(platform::UIApplicationDelegateClasses::make(delegateClassName), options);
}

void AppEvents::pressHome() { ApplicationEvents::enterBackground(); }

// The same platform call ends an interruption in endInterruption; nothing passed here tells the
// two cases apart, so the outcome rests on the state the app is already in.
void AppEvents::returnToApp() { ApplicationEvents::becomeActive(); }

void AppEvents::interrupt() { ApplicationEvents::resignActive(); }

void AppEvents::endInterruption() { ApplicationEvents::becomeActive(); }

bool AppEvents::openURL(const std::string& url, const std::optional<std::string>& sourceApplication,
                        const nlohmann::json& annotation) {
  return ApplicationEvents::openURL(url, sourceApplication, annotation);
}

void AppEvents::receivePush(const nlohmann::json& userInfo) { ApplicationEvents::receiveRemoteNotification(userInfo); }

bool AppEvents::openPush(const nlohmann::json& userInfo) { return ApplicationEvents::openRemoteNotification(userInfo); }

// Called for its side effect alone: obtaining the shared centre is enough, so the result is
// dropped.
void AppEvents::startNotices() { platform::LocalNotificationCenter::shared(); }

std::vector<std::shared_ptr<platform::UILocalNotification>> AppEvents::shownNotifications() {
  return platform::LocalNotificationCenter::shared().shown();
}

bool AppEvents::openNotification(const std::shared_ptr<platform::UILocalNotification>& notification) {
  return ApplicationEvents::openLocalNotification(notification);
}

void AppEvents::receiveMemoryWarning() { ApplicationEvents::receiveMemoryWarning(); }

void AppEvents::terminate() { ApplicationEvents::terminate(); }

}  // namespace zelvo::testkit
