#pragma once

#include "platform/foundation/geometry.h"

namespace zelvo::platform {

// A shortcut for tests: sets the device profile's screen.
void setMainScreenMetrics(CGSize size, double scale = 2, double statusBarHeight = 20);

}  // namespace zelvo::platform
