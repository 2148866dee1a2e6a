/*
 * Drives the one application object through launch, its moves between active, inactive and
 * background, and termination. The steps build on each other: becomeActive goes through
 * enterForeground, terminate through enterBackground, and that through resignActive, while a state
 * check at the top of each turns away a step that does not apply. The open calls bring a
 * background app to inactive, deliver what came in and then make the app active. The state itself
 * is kept in the application object, which app() reaches.
 */
#include "platform/ui/application_events.h"

#include "platform/foundation/notification_center.h"
#include "platform/services/push_service.h"
#include "platform/ui/local_notification_center.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

namespace {

UIApplication& app() { return UIApplication::sharedApplication(); }

void post(const char* name) { NSNotificationCenter::defaultCenter().postNotificationName(name); }

// The delegate is held for the whole call, so one that replaces itself finishes its step.
template <class Call>
void tell(Call&& call) {
  if (auto delegate = app().delegate()) call(*delegate);
}

// Every loaded screen in the windows' hierarchies hears a memory warning: children and what
// each presents, parents first.
void warnLoadedScreens(const std::shared_ptr<UIViewController>& screen) {
  if (!screen) return;
  // A screen that is not loaded gets no warning, yet the walk still goes on to its children.
  if (screen->isViewLoaded()) screen->didReceiveMemoryWarning();
  // A copy, so a warned screen that adds or removes children does not disturb the loop.
  const auto children = screen->childViewControllers();
  for (const auto& child : children) warnLoadedScreens(child);
  // Goes on only from the screen that the presented one names as its presenter, so a screen that
  // several controllers report as presented is not warned once for each of them.
  if (screen->presentedViewController() && screen->presentedViewController()->presentingViewController() == screen.get()) {
    warnLoadedScreens(screen->presentedViewController());
  }
}

}  // namespace

bool ApplicationEvents::running() {
  auto& application = app();
  return application.launched_ && !application.terminated_;
}

bool ApplicationEvents::launch(std::shared_ptr<UIApplicationDelegate> delegate,
                               const UIApplicationLaunchOptions& options) {
  auto& application = app();
  // A null delegate is turned away without using up the single launch. launched_ stays set after
  // termination, so a later launch fails as well.
  if (application.launched_ || !delegate) return false;
  application.setDelegate(delegate);
  // Set before the delegate is called, because running() has to hold for becomeActive below and
  // for steps taken from within the launch calls.
  application.launched_ = true;
  application.state_ = UIApplicationState::Inactive;
  // What was scheduled at an earlier run goes on firing.
  LocalNotificationCenter::shared();
  // The push client asks for the device token as it registers, which on the phone it does
  // through the application object.
  PushService::sharedInstance().setTokenRequest([] { app().registerForRemoteNotifications(); });
  // Both answers are collected before either is used, so a false here does not skip the second
  // call. With true and then false the URL is not handed on, but the app still becomes active and
  // launch returns true.
  const bool willLaunch = delegate->applicationWillFinishLaunchingWithOptions(application, options);
  const bool didLaunch = delegate->applicationDidFinishLaunchingWithOptions(application, options);
  post(UIApplicationDidFinishLaunchingNotification);
  if (options.url && willLaunch && didLaunch) handOnURL(*options.url, options.sourceApplication, options.annotation);
  // Unlike the URL, the push does not depend on the two answers. Options without a push hold a
  // null value here.
  if (!options.remoteNotification.is_null()) handOnRemoteNotification(options.remoteNotification);
  becomeActive();
  return true;
}

void ApplicationEvents::resignActive() {
  auto& application = app();
  if (!running() || application.state_ != UIApplicationState::Active) return;
  // Told while still active, as the app's last moment in front.
  tell([&](UIApplicationDelegate& d) { d.applicationWillResignActive(application); });
  application.state_ = UIApplicationState::Inactive;
  post(UIApplicationWillResignActiveNotification);
}

void ApplicationEvents::enterBackground() {
  auto& application = app();
  if (!running() || application.state_ == UIApplicationState::Background) return;
  // From active, the delegate hears of resigning before it hears of the background; from inactive
  // this call returns at once.
  resignActive();
  // Changed before the delegate is told, the reverse of resignActive, so the delegate already
  // reads Background in its call.
  application.state_ = UIApplicationState::Background;
  tell([&](UIApplicationDelegate& d) { d.applicationDidEnterBackground(application); });
  post(UIApplicationDidEnterBackgroundNotification);
}

void ApplicationEvents::enterForeground() {
  auto& application = app();
  if (!running() || application.state_ != UIApplicationState::Background) return;
  // The delegate is told while the state still reads Background; observers of the notification
  // find Inactive.
  tell([&](UIApplicationDelegate& d) { d.applicationWillEnterForeground(application); });
  application.state_ = UIApplicationState::Inactive;
  post(UIApplicationWillEnterForegroundNotification);
}

void ApplicationEvents::becomeActive() {
  auto& application = app();
  if (!running() || application.state_ == UIApplicationState::Active) return;
  // From the background the app passes through inactive first; from inactive this does nothing.
  enterForeground();
  application.state_ = UIApplicationState::Active;
  tell([&](UIApplicationDelegate& d) { d.applicationDidBecomeActive(application); });
  post(UIApplicationDidBecomeActiveNotification);
}

void ApplicationEvents::terminate() {
  auto& application = app();
  if (!running()) return;
  // An app already in the background is not told of it a second time.
  enterBackground();
  tell([&](UIApplicationDelegate& d) { d.applicationWillTerminate(application); });
  post(UIApplicationWillTerminateNotification);
  // Set last, so running() still holds while the delegate and the observers hear of the end. From
  // here on the other steps return at once.
  application.terminated_ = true;
}

void ApplicationEvents::receiveMemoryWarning() {
  auto& application = app();
  if (!running()) return;
  tell([&](UIApplicationDelegate& d) { d.applicationDidReceiveMemoryWarning(application); });
  // windows() hands out a list of its own, so a screen that shows or hides a window while being
  // warned does not disturb the loop. Screens of hidden windows are not reached.
  for (const auto& window : application.windows()) warnLoadedScreens(window->rootViewController());
  post(UIApplicationDidReceiveMemoryWarningNotification);
}

bool ApplicationEvents::openURL(const std::string& url, const std::optional<std::string>& sourceApplication,
                                const nlohmann::json& annotation) {
  if (!running()) return false;
  enterForeground();
  // The answer is only carried through to the caller: the app becomes active whether or not the
  // URL was taken.
  const bool taken = handOnURL(url, sourceApplication, annotation);
  becomeActive();
  return taken;
}

void ApplicationEvents::receiveRemoteNotification(const nlohmann::json& userInfo) {
  if (running()) handOnRemoteNotification(userInfo);
}

bool ApplicationEvents::openRemoteNotification(const nlohmann::json& userInfo) {
  if (!running()) return false;
  enterForeground();
  handOnRemoteNotification(userInfo);
  becomeActive();
  return true;
}

bool ApplicationEvents::openLocalNotification(const std::shared_ptr<UILocalNotification>& notification) {
  // running() is checked first, so an app that is not running leaves the notification in the
  // centre instead of using it up.
  if (!running() || !LocalNotificationCenter::shared().take(notification)) return false;
  // Opening it from the notice list, which covers an app in front, leaves the app inactive.
  resignActive();
  // Together with resignActive this leads to inactive from each state: an active app has just
  // resigned, a background app comes forward here, and an inactive one is left as it is.
  enterForeground();
  tell([&](UIApplicationDelegate& d) { d.applicationDidReceiveLocalNotification(app(), notification); });
  becomeActive();
  return true;
}

void ApplicationEvents::handOnRemoteNotification(const nlohmann::json& userInfo) {
  auto delegate = app().delegate();
  if (!delegate) return;
  if (delegate->implementsApplicationDidReceiveRemoteNotificationFetchCompletionHandler()) {
    // Whatever the delegate reports ends the system's wait; nothing here waits.
    delegate->applicationDidReceiveRemoteNotificationFetchCompletionHandler(app(), userInfo,
                                                                            [](UIBackgroundFetchResult) {});
  } else {
    delegate->applicationDidReceiveRemoteNotification(app(), userInfo);
  }
}

bool ApplicationEvents::handOnURL(const std::string& url, const std::optional<std::string>& sourceApplication,
                                  const nlohmann::json& annotation) {
  // Held in a local for the whole call, as tell does; tell is not used because it gives back no
  // answer.
  auto delegate = app().delegate();
  if (!delegate) return false;
  if (delegate->implementsApplicationOpenURL()) {
    return delegate->applicationOpenURL(app(), url, sourceApplication, annotation);
  }
  return delegate->applicationHandleOpenURL(app(), url);
}

}  // namespace zelvo::platform
