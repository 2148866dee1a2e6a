#include "tests/support/ui/app_events.h"

#include "platform/ui/application_events.h"
#include "platform/ui/application_main.h"

namespace zelvo::testing {

using platform::ApplicationEvents;

bool AppEvents::launch(std::shared_ptr<platform::UIApplicationDelegate> delegate,
                       const platform::UIApplicationLaunchOptions& options) {
  return ApplicationEvents::launch(std::move(delegate), options);
}

bool AppEvents::launch(std::string_view delegateClassName, const platform::UIApplicationLaunchOptions& options) {
  return ApplicationEvents::launch(platform::UIApplicationDelegateClasses::make(delegateClassName), options);
}

void AppEvents::pressHome() { ApplicationEvents::enterBackground(); }

void AppEvents::returnToApp() { ApplicationEvents::becomeActive(); }

void AppEvents::interrupt() { ApplicationEvents::resignActive(); }

void AppEvents::endInterruption() { ApplicationEvents::becomeActive(); }

bool AppEvents::openURL(const std::string& url, const std::optional<std::string>& sourceApplication,
                        const nlohmann::json& annotation) {
  return ApplicationEvents::openURL(url, sourceApplication, annotation);
}

void AppEvents::receiveMemoryWarning() { ApplicationEvents::receiveMemoryWarning(); }

void AppEvents::terminate() { ApplicationEvents::terminate(); }

}  // namespace zelvo::testing
