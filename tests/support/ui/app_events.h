#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/application.h"

namespace zelvo::testkit {

// What happens to the app on the phone, for tests: its launch, the user leaving and coming
// back, something covering it for a while, a URL from another app, the end of the process.
class AppEvents {
 public:
  static bool launch(std::shared_ptr<platform::UIApplicationDelegate> delegate,
                     const platform::UIApplicationLaunchOptions& options = {});
  // Launches with a delegate of a registered class, as the process entry does.
  static bool launch(std::string_view delegateClassName, const platform::UIApplicationLaunchOptions& options = {});

  // The user goes to the home screen: the app resigns active and enters the background.
  static void pressHome();
  // The user opens the app again: it enters the foreground and becomes active.
  static void returnToApp();
  // A call or the notice centre covers the app (it resigns active) and goes away again.
  static void interrupt();
  static void endInterruption();

  static bool openURL(const std::string& url, const std::optional<std::string>& sourceApplication = std::nullopt,
                      const nlohmann::json& annotation = nullptr);
  // A push arrives while the app runs, in whatever state it is in.
  static void receivePush(const nlohmann::json& userInfo);
  // The user taps a push in the notice list; a running app comes forward with it.
  static bool openPush(const nlohmann::json& userInfo);
  // The phone's notices run whether the app does or not: starts the local notifications kept
  // in the data root in a process that has not launched the app (launching starts them too).
  static void startNotices();
  // The local notifications shown while the app was not active and not opened yet.
  static std::vector<std::shared_ptr<platform::UILocalNotification>> shownNotifications();
  // The user opens a shown one; a running app comes forward with it.
  static bool openNotification(const std::shared_ptr<platform::UILocalNotification>& notification);
  static void receiveMemoryWarning();
  static void terminate();
};

}  // namespace zelvo::testkit
