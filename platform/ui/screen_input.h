#pragma once

#include <memory>

#include "platform/foundation/geometry.h"
#include "platform/ui/touch.h"

namespace zelvo::platform {

class UIWindow;

// A desktop's pointer turned into what a phone's screen gives: the mouse button as one finger,
// the wheel as scrolling. Points are in screen coordinates.
class ScreenInput {
 public:
  static constexpr double kPointsPerWheelStep = 40;

  // A press goes to the frontmost window with a view under the point that takes touches; the
  // moves and the release of that press go to the same window.
  void mouseDown(CGPoint point);
  void mouseMoved(CGPoint point);
  void mouseUp(CGPoint point);
  // Ends a press in progress as cancelled (the window lost the pointer).
  void cancel();
  bool isPressed() const { return !pressed_.expired(); }

  // Scrolls the innermost scroll view under the point that scrolls, by wheel steps within its
  // content: a positive `dy` turns the wheel away from the user and shows content further up, a
  // positive `dx` shows content further right.
  void wheel(CGPoint point, double dx, double dy);

 private:
  static constexpr int kFinger = 1;
  void send(CGPoint point, UITouchPhase phase);
  std::weak_ptr<UIWindow> pressed_;
};

}  // namespace zelvo::platform
