#pragma once

#include <string>
#include <typeinfo>

namespace zelvo::platform {

// The class's own name without its namespaces ("SettingsController" for
// zelvo::SettingsController), as screens name each other when they hand results on.
std::string NSStringFromClass(const std::type_info& type);

}  // namespace zelvo::platform
