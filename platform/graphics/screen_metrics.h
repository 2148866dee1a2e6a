#pragma once

#include "platform/graphics/geometry.h"

namespace zelvo::platform {

// The main screen as drawing and images need it: its size in points and its scale.
CGSize mainScreenSize();
double mainScreenScale();
double mainStatusBarHeight();

}  // namespace zelvo::platform
