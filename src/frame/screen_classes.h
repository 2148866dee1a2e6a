#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/ui/view_controller.h"

namespace zelvo {

// The screens that the frame makes by class name (the tabs, the login page, the plan reminder),
// so the frame need not know the subsystems that write them. A screen's own file registers it.
class ScreenClasses {
 public:
  using Factory = std::function<std::shared_ptr<platform::UIViewController>()>;
  // For a screen made with its opener's values: a launch dictionary it cannot be made without,
  // or what an opener that cannot see the class would set on it.
  using ParamsFactory = std::function<std::shared_ptr<platform::UIViewController>(const nlohmann::json& params)>;

  // Adds or replaces the factory of a class name. Returns true so it can seed a static.
  static bool registerClass(std::string className, Factory factory);
  static bool registerClassWithParams(std::string className, ParamsFactory factory);
  // A new screen of that class; for a name with no factory, an empty screen.
  static std::shared_ptr<platform::UIViewController> make(std::string_view className);
  // The same, made with the values; a class registered without values ignores them.
  static std::shared_ptr<platform::UIViewController> make(std::string_view className, const nlohmann::json& params);
  static bool isScreenClass(std::string_view className);
  // The factory the class name has now; empty for a name with none. Lets a replaced class be
  // put back as it was.
  static ParamsFactory factoryOf(std::string_view className);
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

// The same for a screen made with its opener's values, by a function of them that gives the
// screen:  ZELVO_SCREEN_WITH_PARAMS(BaseExerciseController, BaseExerciseController::initWithParams)
#define ZELVO_SCREEN_WITH_PARAMS(Class, maker)                                                     \
  namespace {                                                                                    \
  [[maybe_unused]] const bool zelvoScreen##Class = ::zelvo::ScreenClasses::registerClassWithParams( \
      #Class, [](const ::nlohmann::json& params) {                                               \
        return std::shared_ptr<::zelvo::platform::UIViewController>(maker(params));              \
      });                                                                                        \
  }
