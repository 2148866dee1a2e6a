/*
 * Keeps one process-wide table from class name to channel entry, which registerClass fills and the
 * lookups read. defaultSns goes through classNamed, so both treat the same names as missing.
 */
#include "src/outside/sns_classes.h"

#include <map>

namespace zelvo {

namespace {
// Made on first use, so channels may register from static initialisers in any order.
std::map<std::string, SnsClasses::SnsClass, std::less<>>& classes() {
  static std::map<std::string, SnsClasses::SnsClass, std::less<>> table;
  return table;
}
}  // namespace

bool SnsClasses::registerClass(std::string className, DefaultSns defaultSns, std::string representationName,
                               std::string representationIconName) {
  classes()[std::move(className)] = {std::move(defaultSns), std::move(representationName),
                                     std::move(representationIconName)};
  return true;
}

const SnsClasses::SnsClass* SnsClasses::classNamed(std::string_view className) {
  auto found = classes().find(className);
  // Calling an empty std::function would throw, so such an entry counts as absent.
  if (found == classes().end() || !found->second.defaultSns) return nullptr;
  // The pointer survives later registrations: map nodes stay put, and a repeated name overwrites
  // its entry in place.
  return &found->second;
}

SNS* SnsClasses::defaultSns(std::string_view className) {
  const auto* found = classNamed(className);
  return found ? &found->defaultSns() : nullptr;
}

}  // namespace zelvo
