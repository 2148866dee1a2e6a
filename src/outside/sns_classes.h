#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "src/outside/sns.h"

namespace zelvo {

// The channel classes by name, so the gateway finds a channel of a folder above it (the own
// server's) the same way as its own. A channel's own file registers it.
class SnsClasses {
 public:
  // The class's shared object (its defaultSns()).
  using DefaultSns = std::function<SNS&()>;

  // A channel class: its shared object and what its getRepresentationName() and
  // getRepresentationIconName() answer.
  struct SnsClass {
    DefaultSns defaultSns;
    std::string representationName;
    std::string representationIconName;
  };

  // Adds or replaces the class of a name. Returns true so it can seed a static.
  static bool registerClass(std::string className, DefaultSns defaultSns, std::string representationName = "",
                            std::string representationIconName = "");
  // The class of that name; nullptr for a name with no class.
  static const SnsClass* classNamed(std::string_view className);
  // The shared object of that class; nullptr for a name with no class.
  static SNS* defaultSns(std::string_view className);
};

}  // namespace zelvo

// Makes the channel class known by its own name; use once, in the class's .cpp file (next to
// code the app calls, so the linker keeps it):  ZELVO_SNS(SnsServer)
#define ZELVO_SNS(Class)                                                                          \
  namespace {                                                                                     \
  [[maybe_unused]] const bool zelvoSns##Class =                                                   \
      ::zelvo::SnsClasses::registerClass(                                                         \
          #Class, []() -> ::zelvo::SNS& { return Class::defaultSns(); }, Class::getRepresentationName(), \
          Class::getRepresentationIconName());                                                    \
  }
