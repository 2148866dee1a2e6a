#pragma once

#include "platform/foundation/geometry.h"

namespace zelvo::platform {

// The device's screen, as the device profile describes it.
class UIScreen {
 public:
  static UIScreen& mainScreen();
  CGRect bounds() const;
  double scale() const;
  double statusBarHeight() const;
};

}  // namespace zelvo::platform
