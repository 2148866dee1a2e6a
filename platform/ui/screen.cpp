/*
 * Answers for the one screen, made on first use, by asking the shared metrics at each call; the
 * bounds start at zero.
 */
#include "platform/ui/screen.h"

#include "platform/graphics/screen_metrics.h"

namespace zelvo::platform {

UIScreen& UIScreen::mainScreen() {
  static UIScreen screen;
  return screen;
}

CGRect UIScreen::bounds() const { return CGRect{{0, 0}, mainScreenSize()}; }
double UIScreen::scale() const { return mainScreenScale(); }
double UIScreen::statusBarHeight() const { return mainStatusBarHeight(); }

}  // namespace zelvo::platform
