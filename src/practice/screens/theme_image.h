#pragma once

#include <memory>
#include <string>

#include "platform/graphics/image.h"

namespace zelvo {

// The current theme's PNG of that name for the screen's scale; nullptr when the theme has none.
std::shared_ptr<const platform::UIImage> themeImageNamed(const std::string& name);
// The theme's path of that PNG (as the study-mode chooser takes its tiles); "" when there is none.
std::string themeImagePath(const std::string& name);

}  // namespace zelvo
