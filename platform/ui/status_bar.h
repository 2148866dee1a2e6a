#pragma once

#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/drawing_context.h"

namespace zelvo::platform {

enum class UIStatusBarStyle { Default = 0, LightContent = 1 };

// The bar the screen shows over the app's windows (below alerts), the status bar height of the
// device profile high: the time on the app's clock in the middle, signal at the left, battery
// at the right, dark in the default style and white in the light one, over whatever the
// windows draw there. A change made with animation fades over kFadeDuration on the run loop's
// clock.
class StatusBar {
 public:
  static constexpr double kFadeDuration = 0.3;

  UIStatusBarStyle style() const { return style_; }
  void setStyle(UIStatusBarStyle style, bool animated);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden, bool animated);

  // The colour of the bar's content now, its alpha fading with a change of visibility.
  UIColor contentColor() const;
  bool isFading() const;
  // The time it shows, "HH:mm".
  std::string timeText() const;
  // Draws the bar into the rectangle (the top of the screen, in the context's points).
  void draw(CGContext& context, const CGRect& rect) const;
  // Changes whenever what draw puts on the screen changes.
  std::string drawnState() const;

 private:
  UIColor colorNow(double fraction) const;
  double fadeFraction() const;

  UIStatusBarStyle style_ = UIStatusBarStyle::Default;
  bool hidden_ = false;
  UIStatusBarStyle fromStyle_ = UIStatusBarStyle::Default;
  bool fromHidden_ = false;
  double fadeStart_ = -1;
};

}  // namespace zelvo::platform
