#include "src/outside/sns_classes.h"

#include <map>

namespace zelvo {

namespace {
// Made on first use, so channels may register from static initialisers in any order.
std::map<std::string, SnsClasses::DefaultSns, std::less<>>& classes() {
  static std::map<std::string, SnsClasses::DefaultSns, std::less<>> table;
  return table;
}
}  // namespace

bool SnsClasses::registerClass(std::string className, DefaultSns defaultSns) {
  classes()[std::move(className)] = std::move(defaultSns);
  return true;
}

SNS* SnsClasses::defaultSns(std::string_view className) {
  auto found = classes().find(className);
  if (found == classes().end() || !found->second) return nullptr;
  return &found->second();
}

}  // namespace zelvo
