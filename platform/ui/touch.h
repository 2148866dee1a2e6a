#pragma once

#include <memory>
#include <vector>

#include "platform/ui/responder.h"

namespace zelvo::platform {

class UIView;
class UIWindow;
class UIGestureRecognizer;

enum class UITouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// One finger on the screen, from touch down to lift-off. The window makes it and keeps it
// current; locations are kept in window coordinates.
class UITouch {
 public:
  UITouchPhase phase() const { return phase_; }
  double timestamp() const { return timestamp_; }
  int tapCount() const { return tapCount_; }
  // The view hit at touch down, and its window.
  std::shared_ptr<UIView> view() const { return view_.lock(); }
  std::shared_ptr<UIWindow> window() const { return window_.lock(); }
  // Location in a view's coordinates; with nullptr, in the window's.
  CGPoint locationInView(const UIView* view) const;
  CGPoint previousLocationInView(const UIView* view) const;
  CGPoint locationInWindow() const { return location_; }
  int identifier() const { return identifier_; }
  // The recognisers this touch is delivered to.
  const std::vector<std::weak_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

 private:
  friend class UIWindow;
  int identifier_ = 0;
  UITouchPhase phase_ = UITouchPhase::Began;
  double timestamp_ = 0;
  int tapCount_ = 1;
  CGPoint location_;
  CGPoint previous_;
  std::weak_ptr<UIView> view_;
  std::weak_ptr<UIWindow> window_;
  std::vector<std::weak_ptr<UIGestureRecognizer>> recognizers_;
  bool deliveredToView_ = true;
};

// A touch event: every touch on the window at this moment.
class UIEvent {
 public:
  double timestamp() const { return timestamp_; }
  const TouchSet& allTouches() const { return touches_; }
  TouchSet touchesForView(const UIView* view) const;

 private:
  friend class UIWindow;
  double timestamp_ = 0;
  TouchSet touches_;
};

}  // namespace zelvo::platform
