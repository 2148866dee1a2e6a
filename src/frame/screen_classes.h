#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/view_controller.h"

namespace zelvo {

// The screens that the frame makes by class name (the tabs, the login page, the plan reminder),
// so the frame need not know the subsystems that write them. A screen's own file registers it.
class ScreenClasses {
 public:
  using Factory = std::function<std::shared_ptr<platform::UIViewController>()>;

  // Adds or replaces the factory of a class name. Returns true so it can seed a static.
  static bool registerClass(std::string className, Factory factory);
  // A new screen of that class; for a name with no factory, an empty screen.
  static std::shared_ptr<platform::UIViewController> make(std::string_view className);
  static bool isScreenClass(std::string_view className);
};

}  // namespace zelvo

// Makes the screen class known by its own name; use once, in the class's .cpp file (next to
// code the app calls, so the linker keeps it):  ZELVO_SCREEN(StudyController)
#define ZELVO_SCREEN(Class)                                                                \
  namespace {                                                                              \
  [[maybe_unused]] const bool zelvoScreen##Class = ::zelvo::ScreenClasses::registerClass(  \
      #Class, [] { return std::shared_ptr<::zelvo::platform::UIViewController>(            \
                       std::make_shared<Class>()); });                                     \
  }
