#pragma once

#include "platform/foundation/geometry.h"

namespace zelvo::platform {

// The main screen as drawing and images need it, from the device profile: its size in points,
// its scale and the status bar's height.
CGSize mainScreenSize();
double mainScreenScale();
double mainStatusBarHeight();

}  // namespace zelvo::platform
