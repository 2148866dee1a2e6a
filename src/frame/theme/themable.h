#pragma once

#include "platform/graphics/color.h"

namespace zelvo {

class ThemeRes;

// An object that follows theme changes while it is registered with the theme manager.
class Themable {
 public:
  virtual ~Themable() = default;
  // Never sent.
  virtual void onThemeChangeForSpecificColor(const platform::UIColor& color) {}
  // The theme changed: repaint with these resources.
  virtual void onThemeChangeForRes(ThemeRes& res) {}
};

}  // namespace zelvo
