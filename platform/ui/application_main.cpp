/*
 * Starts the application from the name of a delegate class and runs it to its end. Delegate
 * classes put factories into a shared table, and UIApplicationMain looks the name up there,
 * launches with the object made, stays in the main run loop and terminates the app when the loop
 * returns.
 */
#include "platform/ui/application_main.h"

#include <cstdio>
#include <map>

#include "platform/foundation/run_loop.h"
#include "platform/ui/application_events.h"

namespace zelvo::platform {

namespace {
// Made on first use, so classes may register from static initialisers in any order.
std::map<std::string, UIApplicationDelegateClasses::Factory, std::less<>>& factories() {
  static std::map<std::string, UIApplicationDelegateClasses::Factory, std::less<>> table;
  return table;
}
}  // namespace

bool UIApplicationDelegateClasses::registerClass(std::string className, Factory factory) {
  factories()[std::move(className)] = std::move(factory);
  return true;
}

std::shared_ptr<UIApplicationDelegate> UIApplicationDelegateClasses::make(std::string_view className) {
  // The table's std::less<> compares across string types, so the lookup needs no temporary string.
  auto found = factories().find(className);
  // An empty factory counts as an unknown name, since calling an empty std::function throws.
  if (found == factories().end() || !found->second) return nullptr;
  return found->second();
}

int UIApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                      const std::string& delegateClassName) {
  if (principalClassName && *principalClassName != "UIApplication") {
    std::fprintf(stderr, "UIApplicationMain: no application class \"%s\"\n", principalClassName->c_str());
    return 1;
  }
  auto delegate = UIApplicationDelegateClasses::make(delegateClassName);
  if (!delegate) {
    std::fprintf(stderr, "UIApplicationMain: no application delegate class \"%s\"\n", delegateClassName.c_str());
    return 1;
  }
  // The application object takes over the delegate and keeps it alive while the loop runs.
  ApplicationEvents::launch(std::move(delegate));
  RunLoop::main().run();
  ApplicationEvents::terminate();
  return 0;
}

}  // namespace zelvo::platform
