#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/ui/application.h"

namespace zelvo::testing {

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
  static void receiveMemoryWarning();
  static void terminate();
};

}  // namespace zelvo::testing
