/*
 * Keeps one table for the whole process, from class name to factory, and makes screens out of it.
 * Both ways of registering fill the same table, because a factory without values is wrapped into
 * one that takes them and ignores them. A missing name, an empty factory and a factory that
 * returns null all end in a plain view controller.
 */
#include "src/frame/screen_classes.h"

#include <map>

namespace zelvo {

namespace {
// Made on first use, so screens may register from static initialisers in any order.
std::map<std::string, ScreenClasses::ParamsFactory, std::less<>>& factories() {
  static std::map<std::string, ScreenClasses::ParamsFactory, std::less<>> table;
  return table;
}
}  // namespace

bool ScreenClasses::registerClass(std::string className, Factory factory) {
  ParamsFactory withParams;
  // An empty factory must stay empty: inside the lambda it would count as callable, so
  // isScreenClass would say true and make would throw std::bad_function_call.
  if (factory) withParams = [factory = std::move(factory)](const nlohmann::json&) { return factory(); };
  return registerClassWithParams(std::move(className), std::move(withParams));
}

bool ScreenClasses::registerClassWithParams(std::string className, ParamsFactory factory) {
  factories()[std::move(className)] = std::move(factory);
  return true;
}

std::shared_ptr<platform::UIViewController> ScreenClasses::make(std::string_view className) {
  return make(className, nlohmann::json::object());
}

std::shared_ptr<platform::UIViewController> ScreenClasses::make(std::string_view className,
                                                                const nlohmann::json& params) {
  auto found = factories().find(className);
  if (found != factories().end() && found->second) {
    if (auto screen = found->second(params)) return screen;
  }
  return std::make_shared<platform::UIViewController>();
}

ScreenClasses::ParamsFactory ScreenClasses::factoryOf(std::string_view className) {
  auto found = factories().find(className);
  return found == factories().end() ? ParamsFactory{} : found->second;
}

bool ScreenClasses::isScreenClass(std::string_view className) {
  auto found = factories().find(className);
  return found != factories().end() && found->second;
}

}  // namespace zelvo
