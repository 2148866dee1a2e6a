#include "platform/foundation/class_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace zelvo::platform {

std::string NSStringFromClass(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Template arguments may hold "::" too; only the part before them names the namespaces.
  auto end = name.find('<');
  auto cut = name.rfind("::", end == std::string::npos ? std::string::npos : end);
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace zelvo::platform
