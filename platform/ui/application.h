#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/error.h"
#include "platform/foundation/geometry.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/user_notification_settings.h"

namespace zelvo::platform {

class UIApplication;
class UILocalNotification;
class UIWindow;

enum class UIApplicationState { Active = 0, Inactive = 1, Background = 2 };

// Posted on the default centre right after the delegate was told the same.
inline constexpr const char* UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

// Why the app was launched; each field is empty when that was not the reason.
struct UIApplicationLaunchOptions {
  std::optional<std::string> url;
  std::optional<std::string> sourceApplication;
  nlohmann::json annotation;
  std::shared_ptr<UILocalNotification> localNotification;
  nlohmann::json remoteNotification;  // the push's user info
};

// What a delegate tells the system after handling a push it was woken for.
enum class UIBackgroundFetchResult { NewData = 0, NoData = 1, Failed = 2 };

// The application's delegate: launch, the life-cycle steps, URLs other apps hand in, and
// notifications. Every operation is optional.
class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;
  virtual std::shared_ptr<UIWindow> window() const { return nullptr; }

  // Answering false from either keeps a URL of the options from being handed on afterwards.
  virtual bool applicationWillFinishLaunchingWithOptions(UIApplication& application,
                                                         const UIApplicationLaunchOptions& launchOptions) {
    return true;
  }
  virtual bool applicationDidFinishLaunchingWithOptions(UIApplication& application,
                                                        const UIApplicationLaunchOptions& launchOptions) {
    return true;
  }
  virtual void applicationWillResignActive(UIApplication& application) {}
  virtual void applicationDidEnterBackground(UIApplication& application) {}
  virtual void applicationWillEnterForeground(UIApplication& application) {}
  virtual void applicationDidBecomeActive(UIApplication& application) {}
  virtual void applicationWillTerminate(UIApplication& application) {}
  virtual void applicationDidReceiveMemoryWarning(UIApplication& application) {}

  // A URL handed in by another app: the newer entry when the delegate implements it, else the
  // older one. Each answers whether the URL was taken.
  virtual bool applicationOpenURL(UIApplication& application, const std::string& url,
                                  const std::optional<std::string>& sourceApplication,
                                  const nlohmann::json& annotation) {
    return false;
  }
  virtual bool implementsApplicationOpenURL() const { return false; }
  virtual bool applicationHandleOpenURL(UIApplication& application, const std::string& url) { return false; }

  virtual void applicationDidRegisterUserNotificationSettings(UIApplication& application,
                                                             const UIUserNotificationSettings& notificationSettings) {}
  virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application,
                                                                           const std::vector<std::uint8_t>& deviceToken) {}
  virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication& application,
                                                                           const NSError& error) {}
  // A push reaches exactly one of these two: the one with a completion handler when the
  // delegate implements it.
  virtual void applicationDidReceiveRemoteNotification(UIApplication& application, const nlohmann::json& userInfo) {}
  virtual void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
      UIApplication& application, const nlohmann::json& userInfo,
      std::function<void(UIBackgroundFetchResult)> completionHandler) {}
  virtual bool implementsApplicationDidReceiveRemoteNotificationFetchCompletionHandler() const { return false; }
  virtual void applicationDidReceiveLocalNotification(UIApplication& application,
                                                      const std::shared_ptr<UILocalNotification>& notification) {}
};

// The one application object: its delegate, its life-cycle state, its windows back to front,
// and the key window. Visible windows are kept alive by the application; hidden ones by
// whoever made them. The state changes only through ApplicationEvents (application_events.h).
class UIApplication {
 public:
  static UIApplication& sharedApplication();

  // Held strongly: the application object is what keeps its delegate alive, as at launch.
  std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

  // Inactive until a launch has ended.
  UIApplicationState applicationState() const { return state_; }

  // Whether an app here takes the URL's scheme (the deployment's "url_schemes").
  bool canOpenURL(const std::string& url) const;

  // Push registration. The answer comes on a later turn of the loop: a device token that stays
  // the same for the data root, or the failure call when none can be kept there.
  void registerForRemoteNotifications();
  // The older form, for systems before 8.0, with the types a push would be shown with.
  void registerForRemoteNotificationTypes(unsigned types);
  bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }
  // Granted as asked, there being no one here to refuse; the delegate hears of it on a later
  // turn of the loop.
  void registerUserNotificationSettings(const UIUserNotificationSettings& settings);
  const std::optional<UIUserNotificationSettings>& currentUserNotificationSettings() const {
    return notificationSettings_;
  }

  // Local notifications, kept by the system (local_notification_center.h). Scheduling and
  // cancelling go by value: the list holds copies.
  void scheduleLocalNotification(const std::shared_ptr<UILocalNotification>& notification);
  std::vector<std::shared_ptr<UILocalNotification>> scheduledLocalNotifications() const;
  void cancelLocalNotification(const std::shared_ptr<UILocalNotification>& notification);
  void cancelAllLocalNotifications();

  // The visible windows ordered by level, then by when they were shown; the last is on top.
  std::vector<std::shared_ptr<UIWindow>> windows() const;
  std::shared_ptr<UIWindow> keyWindow() const;
  void setKeyWindow(UIWindow* window);

  // The status bar the screen shows over the windows.
  UIStatusBarStyle statusBarStyle() const { return statusBar_.style(); }
  void setStatusBarStyle(UIStatusBarStyle style, bool animated = false) { statusBar_.setStyle(style, animated); }
  bool isStatusBarHidden() const { return statusBar_.isHidden(); }
  void setStatusBarHidden(bool hidden, bool animated = false) { statusBar_.setHidden(hidden, animated); }
  // The top of the screen, the status bar height of the device high; empty while hidden.
  CGRect statusBarFrame() const;
  const StatusBar& statusBar() const { return statusBar_; }

  // Lays out and displays what asked for it, as the end of a run loop turn does.
  void updateDisplay();

  // Kept current by the windows.
  void windowDidChangeVisibility(UIWindow& window);

 private:
  friend class ApplicationEvents;

  std::shared_ptr<UIApplicationDelegate> delegate_;
  UIApplicationState state_ = UIApplicationState::Inactive;
  bool launched_ = false;
  bool terminated_ = false;
  bool registeredForRemote_ = false;
  std::optional<UIUserNotificationSettings> notificationSettings_;
  struct Entry {
    std::shared_ptr<UIWindow> window;
    unsigned long order;
  };
  std::vector<Entry> windows_;
  std::weak_ptr<UIWindow> key_;
  UIWindow* keyPointer_ = nullptr;
  unsigned long nextOrder_ = 0;
  StatusBar statusBar_;
};

}  // namespace zelvo::platform
