#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/application.h"

namespace zelvo::platform {

// The system's side of the application's life, which the shell and tests drive. Each step
// changes the state, tells the delegate and then posts the notification of the same name; a
// step that does not fit the present state also takes the steps between (going to the
// background from active resigns first), and one already taken does nothing. Nothing happens
// before a launch or after termination.
class ApplicationEvents {
 public:
  // Makes the delegate the application's and launches it, inactive: will and did finish
  // launching with the options, the options' URL handed on when both answered true, the
  // options' push handed on as well, then active. Only the first launch of a process counts.
  static bool launch(std::shared_ptr<UIApplicationDelegate> delegate, const UIApplicationLaunchOptions& options = {});

  static void resignActive();     // active → inactive
  static void enterBackground();  // inactive → background
  static void enterForeground();  // background → inactive
  static void becomeActive();     // inactive → active
  // The end of the process: to the background, then will terminate.
  static void terminate();
  static void receiveMemoryWarning();

  // Another app hands in a URL: an app in the background comes forward first, the delegate
  // gets the URL while the app is inactive, then the app becomes active. Returns the
  // delegate's answer.
  static bool openURL(const std::string& url, const std::optional<std::string>& sourceApplication = std::nullopt,
                      const nlohmann::json& annotation = nullptr);

  // A push reaches a running app in the state it is in, through its one entry (the one with
  // the completion handler when the delegate implements it).
  static void receiveRemoteNotification(const nlohmann::json& userInfo);
  // The user taps a push: a running app comes forward and gets it while inactive. An app that
  // is not running is launched with the push in its options instead (launch above).
  static bool openRemoteNotification(const nlohmann::json& userInfo);
  // The user opens a shown local notification (LocalNotificationCenter::shown()): a running
  // app, in front or not, gets it while inactive, then becomes active. One not shown, or an app not running (to be
  // launched with it in its options), gives false.
  static bool openLocalNotification(const std::shared_ptr<UILocalNotification>& notification);

 private:
  static void handOnRemoteNotification(const nlohmann::json& userInfo);
  static bool running();
  static bool handOnURL(const std::string& url, const std::optional<std::string>& sourceApplication,
                        const nlohmann::json& annotation);
};

}  // namespace zelvo::platform
