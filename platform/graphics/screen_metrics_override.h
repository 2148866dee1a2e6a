#pragma once

#include "platform/graphics/geometry.h"

namespace zelvo::platform {

// Until the device profile carries the screen, tests set it here.
void setMainScreenMetrics(CGSize size, double scale = 2, double statusBarHeight = 20);

}  // namespace zelvo::platform
