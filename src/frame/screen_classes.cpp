#include "src/frame/screen_classes.h"

#include <map>

namespace zelvo {

namespace {
// Made on first use, so screens may register from static initialisers in any order.
std::map<std::string, ScreenClasses::Factory, std::less<>>& factories() {
  static std::map<std::string, ScreenClasses::Factory, std::less<>> table;
  return table;
}
}  // namespace

bool ScreenClasses::registerClass(std::string className, Factory factory) {
  factories()[std::move(className)] = std::move(factory);
  return true;
}

std::shared_ptr<platform::UIViewController> ScreenClasses::make(std::string_view className) {
  auto found = factories().find(className);
  if (found != factories().end() && found->second) {
    if (auto screen = found->second()) return screen;
  }
  return std::make_shared<platform::UIViewController>();
}

bool ScreenClasses::isScreenClass(std::string_view className) {
  auto found = factories().find(className);
  return found != factories().end() && found->second;
}

}  // namespace zelvo
