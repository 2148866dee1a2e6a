#pragma once

#include <string>

namespace zelvo {

// The entry of the configuration's key table, as the app delegate's configuration gives it;
// empty when the table has none or no app delegate is running.
std::string serviceKey(const std::string& name);

}  // namespace zelvo
