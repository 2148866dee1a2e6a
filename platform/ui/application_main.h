#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/application.h"

namespace zelvo::platform {

// The application delegate classes by name, so the process entry can name its delegate as
// the platform has it named.
class UIApplicationDelegateClasses {
 public:
  using Factory = std::function<std::shared_ptr<UIApplicationDelegate>()>;

  // Adds or replaces the factory of a class name. Returns true so it can seed a static.
  static bool registerClass(std::string className, Factory factory);
  // A fresh delegate of that class; nullptr for a name with no factory.
  static std::shared_ptr<UIApplicationDelegate> make(std::string_view className);
};

// The process entry's application main loop: makes the delegate of the named class, launches
// the app with it, runs the main run loop until it stops and then terminates the app. Only the
// default application class exists: a principal class name other than nil or "UIApplication"
// and an unknown delegate class end at once with status 1.
int UIApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                      const std::string& delegateClassName);

}  // namespace zelvo::platform

// Makes the delegate class known by its own name; use once, in the class's .cpp file (next to
// code the process entry reaches, so the linker keeps it):  ZELVO_APPLICATION_DELEGATE(AppDelegate)
#define ZELVO_APPLICATION_DELEGATE(Class)                                                          \
  namespace {                                                                                      \
  [[maybe_unused]] const bool zelvoApplicationDelegate##Class =                                    \
      ::zelvo::platform::UIApplicationDelegateClasses::registerClass(#Class, [] {                  \
        return std::shared_ptr<::zelvo::platform::UIApplicationDelegate>(std::make_shared<Class>()); \
      });                                                                                          \
  }
