#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/geometry.h"
#include "platform/ui/gestures.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace zelvo::testkit {

// Drives touches into the window a view is in, as a finger would, and advances the manual clock
// between the steps of a gesture (so long presses, velocities and animations run as they would
// on the device). Points are in the view's own coordinates (for a scroll view these move with its
// content offset; drive the window to give screen points). Before and after each gesture the
// pending layout and display pass runs. A view that is not in a window is a test error
// (std::logic_error).

// One finger, for gestures a test wants to take step by step.
class Finger {
 public:
  Finger(const platform::UIView& view, std::optional<platform::CGPoint> point = std::nullopt);
  ~Finger();
  Finger(const Finger&) = delete;
  Finger& operator=(const Finger&) = delete;

  // The view the finger hit when it went down.
  std::shared_ptr<platform::UIView> hitView() const;
  // Moves to a point of the view it went down on, in `steps` moves over `seconds`.
  void moveTo(platform::CGPoint point, double seconds = 0, int steps = 1);
  void moveBy(double dx, double dy, double seconds = 0, int steps = 1);
  void lift();
  void cancel();

 private:
  std::shared_ptr<platform::UIWindow> window_;
  std::shared_ptr<const platform::UIView> view_;
  platform::CGPoint at_;  // window coordinates
  int id_;
  bool down_ = true;
};

// Touch down and up at a point (the centre by default), `taps` times in quick succession.
// Answers the view the first touch hit.
std::shared_ptr<platform::UIView> tap(const platform::UIView& view,
                                      std::optional<platform::CGPoint> point = std::nullopt, int taps = 1);
// A finger held still for `seconds`, then lifted.
void longPress(const platform::UIView& view, double seconds = 0.6,
               std::optional<platform::CGPoint> point = std::nullopt);
// A quick 100-point stroke from the centre in a direction (a UISwipeGestureRecognizerDirection).
void swipe(const platform::UIView& view, unsigned direction, double distance = 100);
// A drag from one point to another over `seconds`, in `steps` moves, then lift.
void pan(const platform::UIView& view, platform::CGPoint from, platform::CGPoint to, double seconds = 0.3,
         int steps = 10);
// Two fingers 100 points apart round the centre, moving to `scale` times that distance while
// the line between them turns by `turn` radians (clockwise on screen).
void pinch(const platform::UIView& view, double scale, double seconds = 0.3, int steps = 10, double turn = 0);

// Typing, as a person does it: into the view (or the field inside it, as a search bar's) that
// a tap made first responder. Each step goes through the keyboard's path (KeyboardFocus) to the
// first responder's key input, so the delegate's checks see what they would see on the device.

// Taps the view unless the first responder is it or inside it already. Answers whether it is now.
bool focus(const platform::UIView& view);
// One change per user-perceived character (an emoji with its modifiers is one), "\n" being
// the return key.
void type(const platform::UIView& view, const std::string& text);
// The whole text as one change.
void paste(const platform::UIView& view, const std::string& text);
void pressReturn(const platform::UIView& view);
// The clear button when the field shows one, else the backspace key until the text is gone
// (or stops going).
void clear(const platform::UIView& view);

// Runs the pending layout and display pass.
void updateUI();

// Where the view's bounds lie on the screen, in screen points.
platform::CGRect frameOnScreen(const platform::UIView& view);

}  // namespace zelvo::testkit
