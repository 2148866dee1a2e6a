#pragma once

#include <string>

namespace zelvo {

// The entry of the configuration's key table, as the app delegate's configuration gives it, or
// the deployment's while no app delegate runs; empty when the table has none.
std::string serviceKey(const std::string& name);

}  // namespace zelvo
