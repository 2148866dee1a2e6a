#include "src/core/db/db_accessible.h"

#include <map>

namespace zelvo {

namespace {
// Made on first use, so owners may register from static initialisers in any order.
std::map<std::string, DBOwnerClasses::Factory, std::less<>>& factories() {
  static std::map<std::string, DBOwnerClasses::Factory, std::less<>> table;
  return table;
}
}  // namespace

bool DBOwnerClasses::registerClass(std::string className, Factory factory) {
  factories()[std::move(className)] = std::move(factory);
  return true;
}

std::unique_ptr<DBAccessible> DBOwnerClasses::make(std::string_view className) {
  auto found = factories().find(className);
  if (found == factories().end() || !found->second) return nullptr;
  return found->second();
}

bool DBOwnerClasses::isOwnerClass(std::string_view className) {
  auto found = factories().find(className);
  return found != factories().end() && found->second;
}

}  // namespace zelvo
