/*
 * Measures finger positions and times against a baseline taken at touch down, and drives the
 * shared gesture state machine from the result. For each kind of gesture, touchesBegan records the
 * baseline or rejects the finger count, touchesMoved compares the current position with it,
 * touchesEnded settles what is left, and reset prepares for the next gesture. Measuring is done in
 * window coordinates, so a view that moves during its own gesture doesn't disturb it. Values that
 * an action may read are stored before setState, because setState sends the actions. Taps and long
 * presses also use main run loop timers, as they must react when no touch arrives.
 */
#include "platform/ui/gestures.h"

#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/ui/animation.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

namespace {

double distance(CGPoint a, CGPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// True once no tracked finger is still down. The batch itself is only checked for being empty, so
// lifting one of two fingers gives false while the other is in any phase but Ended or Cancelled.
bool allEnding(const TouchSet& ending, const TouchSet& tracked) {
  for (auto& t : tracked) {
    if (t->phase() != UITouchPhase::Ended && t->phase() != UITouchPhase::Cancelled) return false;
  }
  return !ending.empty();
}

// A vector in window coordinates as seen in a view's coordinates.
CGPoint vectorInView(CGPoint origin, CGPoint vector, const UIView* view) {
  // Both ends of the vector are converted and subtracted, so the view's position cancels out and
  // only its scale and rotation count. In a view drawn at twice its size, a window vector of (10,
  // 0) comes out as (5, 0).
  if (!view) return vector;
  auto a = view->convertPointFromView(origin, nullptr);
  auto b = view->convertPointFromView(CGPoint{origin.x + vector.x, origin.y + vector.y}, nullptr);
  return {b.x - a.x, b.y - a.y};
}

}  // namespace

// Tap.

UITapGestureRecognizer::~UITapGestureRecognizer() { cancelWait(); }

void UITapGestureRecognizer::cancelWait() {
  if (wait_) wait_->cancel();
  wait_.reset();
}

void UITapGestureRecognizer::touchesBegan(const TouchSet& touches, UIEvent*) {
  // A new finger stops the countdown, so kMultiTapInterval limits the gap between a lift and the
  // next touch down, not the length of the next tap.
  cancelWait();
  CGPoint here = locationInView(nullptr);
  // Only the first finger of the first tap sets the start. Further fingers and later taps are held
  // against it with the wider limit of 4 * 10 = 40 points, since they land beside the first one
  // rather than on it.
  if (taps_ == 0 && maxTouches_ == 0) {
    start_ = here;
  } else if (distance(here, start_) > 4 * GestureTolerances::kTapMovement) {
    return setState(State::Failed);
  }
  // The peak count is kept, so fingers that land at different moments still count as one tap.
  maxTouches_ = std::max<int>(maxTouches_, static_cast<int>(trackedTouches().size()));
  if (maxTouches_ > touchesRequired_) setState(State::Failed);
}

void UITapGestureRecognizer::touchesMoved(const TouchSet& touches, UIEvent*) {
  for (auto& t : touches) {
    if (distance(t->locationInWindow(), start_) > GestureTolerances::kTapMovement &&
        trackedTouches().size() == 1) {
      return setState(State::Failed);
    }
  }
  if (distance(locationInView(nullptr), start_) > GestureTolerances::kTapMovement) setState(State::Failed);
}

void UITapGestureRecognizer::touchesEnded(const TouchSet& touches, UIEvent*) {
  if (!allEnding(touches, trackedTouches())) return;
  // Too many fingers already failed at touch down; this also rejects too few, such as one finger
  // when two are required.
  if (maxTouches_ != touchesRequired_) return setState(State::Failed);
  ++taps_;
  // Each tap of a multi-tap counts its own fingers, so the peak starts again from zero.
  maxTouches_ = 0;
  if (taps_ >= tapsRequired_) return setState(State::Recognized);
  // The timer holds the recogniser weakly, so a pending wait doesn't keep it alive. For a double
  // tap, the first lift makes taps_ 1 and starts a 0.35 second wait; if it runs out, the gesture
  // fails.
  std::weak_ptr<UIGestureRecognizer> weak = weak_from_this();
  wait_ = RunLoop::main().scheduleTimer(seconds(GestureTolerances::kMultiTapInterval), false, [weak] {
    if (auto self = std::static_pointer_cast<UITapGestureRecognizer>(weak.lock())) {
      // Cleared before the state changes, because awaitsGesture reports a pending gesture as long
      // as wait_ is set.
      self->wait_.reset();
      if (self->state() == State::Possible) self->setState(State::Failed);
    }
  });
}

void UITapGestureRecognizer::reset() {
  cancelWait();
  taps_ = 0;
  maxTouches_ = 0;
  UIGestureRecognizer::reset();
}

// Swipe.

void UISwipeGestureRecognizer::touchesBegan(const TouchSet&, UIEvent*) {
  if (static_cast<int>(trackedTouches().size()) > touchesRequired_) return setState(State::Failed);
  // Later fingers leave the start point and time alone, so the time limit runs from the first
  // touch down.
  if (!started_) {
    started_ = true;
    start_ = locationInView(nullptr);
    startTime_ = CACurrentMediaTime();
  }
}

void UISwipeGestureRecognizer::touchesMoved(const TouchSet&, UIEvent*) {
  if (CACurrentMediaTime() - startTime_ > GestureTolerances::kSwipeMaximumDuration) return setState(State::Failed);
  CGPoint now = locationInView(nullptr);
  double dx = now.x - start_.x, dy = now.y - start_.y;
  double ax = std::abs(dx), ay = std::abs(dy);
  const double min = GestureTolerances::kSwipeMinimumDistance, slope = GestureTolerances::kSwipeMaximumSlope;
  unsigned dir = 0;
  // One axis must cover the minimum distance while the other stays within half of it. A move of
  // (60, 20) is a swipe to the right, as 20 <= 30. A move of (60, 40) fits neither axis and fails
  // below, and (30, 10) is still too short, so dir stays 0 and the next move is awaited.
  if (ax >= min && ay <= ax * slope) {
    dir = dx > 0 ? UISwipeGestureRecognizerDirectionRight : UISwipeGestureRecognizerDirectionLeft;
  } else if (ay >= min && ax <= ay * slope) {
    dir = dy > 0 ? UISwipeGestureRecognizerDirectionDown : UISwipeGestureRecognizerDirectionUp;
  } else if (std::max(ax, ay) >= min) {
    return setState(State::Failed);
  }
  if (dir == 0) return;
  if (!(direction_ & dir) || static_cast<int>(trackedTouches().size()) != touchesRequired_) {
    return setState(State::Failed);
  }
  // Stored first so that the action can read it. reset leaves it alone, which keeps the direction
  // readable after the gesture.
  recognized_ = dir;
  setState(State::Recognized);
}

void UISwipeGestureRecognizer::touchesEnded(const TouchSet& touches, UIEvent*) {
  // The state check keeps a swipe that was already recognised during a move from being turned into
  // a failure when the finger lifts.
  if (allEnding(touches, trackedTouches()) && state() == State::Possible) setState(State::Failed);
}

void UISwipeGestureRecognizer::reset() {
  started_ = false;
  UIGestureRecognizer::reset();
}

// Pan.

bool UIPanGestureRecognizer::shouldStart(CGPoint start, CGPoint now) const {
  return distance(start, now) >= GestureTolerances::kPanHysteresis;
}

// Records the centroid and drops old samples from the front. With samples at 0, 0.05, 0.12 and
// 0.16 seconds, the one at 0 goes because the next is 0.11 old; the one at 0.05 stays, so the
// velocity always has a span to work with.
void UIPanGestureRecognizer::sample() {
  double now = CACurrentMediaTime();
  samples_.push_back({now, locationInView(nullptr)});
  // Keep the newest sample at least a tenth of a second old, and everything after it.
  while (samples_.size() > 2 && now - samples_[1].time >= 0.1) samples_.pop_front();
}

void UIPanGestureRecognizer::touchesBegan(const TouchSet&, UIEvent*) {
  if (!tracking_) {
    tracking_ = true;
    start_ = locationInView(nullptr);
  }
  // Extra fingers fail the pan only before it begins; a running pan carries on with them.
  if (trackedTouches().size() > maxTouches_ && state() == State::Possible) return setState(State::Failed);
  sample();
}

void UIPanGestureRecognizer::touchesMoved(const TouchSet&, UIEvent*) {
  sample();
  CGPoint now = locationInView(nullptr);
  if (state() == State::Possible) {
    std::size_t n = trackedTouches().size();
    // Too few fingers is not a failure here, as the missing ones may still land.
    if (n < minTouches_ || n > maxTouches_) return;
    if (shouldStart(start_, now)) {
      setState(State::Began);
    } else if (dynamic_cast<UIScreenEdgePanGestureRecognizer*>(this) &&
               distance(start_, now) >= GestureTolerances::kPanHysteresis) {
      setState(State::Failed);
    }
  } else if (state() == State::Began || state() == State::Changed) {
    setState(State::Changed);
  }
}

void UIPanGestureRecognizer::touchesEnded(const TouchSet& touches, UIEvent*) {
  // The lift position is sampled before the state changes, so an action handling Ended gets a
  // velocity that includes it.
  sample();
  if (!allEnding(touches, trackedTouches())) return;
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Ended);
  } else {
    setState(State::Failed);
  }
}

void UIPanGestureRecognizer::reset() {
  tracking_ = false;
  samples_.clear();
  UIGestureRecognizer::reset();
}

// Falls back to the newest sample when no finger is tracked any more, so the final translation can
// still be read until reset clears the samples.
CGPoint UIPanGestureRecognizer::translationInView(const UIView* view) const {
  if (numberOfTouches() == 0 && samples_.empty()) return {};
  CGPoint now = numberOfTouches() ? locationInView(nullptr) : samples_.back().point;
  return vectorInView(start_, CGPoint{now.x - start_.x, now.y - start_.y}, view);
}

// Shifts the start point so that translationInView gives the passed value at the current position.
// With the fingers at (120, 50), a translation of (20, 0) puts the start at (100, 50). For a view,
// the subtraction is done in its coordinates and the result converted back to the window's.
void UIPanGestureRecognizer::setTranslation(CGPoint translation, const UIView* view) {
  CGPoint now = numberOfTouches() ? locationInView(nullptr) : start_;
  if (view) {
    CGPoint inView = view->convertPointFromView(now, nullptr);
    start_ = view->convertPointToView(CGPoint{inView.x - translation.x, inView.y - translation.y}, nullptr);
  } else {
    start_ = {now.x - translation.x, now.y - translation.y};
  }
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView* view) const {
  if (samples_.size() < 2) return {};
  auto& a = samples_.front();
  auto& b = samples_.back();
  double dt = b.time - a.time;
  if (dt <= 0) return {};
  CGPoint v{(b.point.x - a.point.x) / dt, (b.point.y - a.point.y) / dt};
  return vectorInView(a.point, v, view);
}

// Screen edge pan.

void UIScreenEdgePanGestureRecognizer::touchesBegan(const TouchSet& touches, UIEvent* event) {
  // Only the first finger has to land near an edge. In a window 390 wide, the left edge accepts x
  // up to 20 and the right edge x from 370. With no edges set, nothing is near and each first
  // touch fails.
  if (numberOfTouches() == 1) {
    CGPoint p = locationInView(nullptr);
    UIWindow* window = windowOfGesture();
    CGSize size = window ? window->bounds().size : CGSize{};
    const double e = GestureTolerances::kEdgeWidth;
    bool near = ((edges_ & UIRectEdgeLeft) && p.x <= e) || ((edges_ & UIRectEdgeRight) && p.x >= size.width - e) ||
                ((edges_ & UIRectEdgeTop) && p.y <= e) || ((edges_ & UIRectEdgeBottom) && p.y >= size.height - e);
    if (!near) return setState(State::Failed);
  }
  UIPanGestureRecognizer::touchesBegan(touches, event);
}

// The movement must lead inwards and be larger than the sideways part. For the left edge alone,
// (12, 5) starts the pan, while (12, 15) doesn't and makes touchesMoved fail it.
bool UIScreenEdgePanGestureRecognizer::shouldStart(CGPoint start, CGPoint now) const {
  double dx = now.x - start.x, dy = now.y - start.y;
  const double h = GestureTolerances::kPanHysteresis;
  if ((edges_ & UIRectEdgeLeft) && dx >= h && dx > std::abs(dy)) return true;
  if ((edges_ & UIRectEdgeRight) && -dx >= h && -dx > std::abs(dy)) return true;
  if ((edges_ & UIRectEdgeTop) && dy >= h && dy > std::abs(dx)) return true;
  if ((edges_ & UIRectEdgeBottom) && -dy >= h && -dy > std::abs(dx)) return true;
  return false;
}

// Pinch.

double UIPinchGestureRecognizer::distance() const {
  auto& t = trackedTouches();
  if (t.size() < 2) return 0;
  // The namespace is spelled out because this member hides the free function of the same name.
  return platform::distance(t[0]->locationInWindow(), t[1]->locationInWindow());
}

// Rebases the starting distance so that later moves continue from the given scale. With the
// fingers 200 apart, setting 1 makes 200 the base, and spreading to 300 then gives 1.5. A scale of
// zero or less is stored without touching the base.
void UIPinchGestureRecognizer::setScale(double scale) {
  scale_ = scale;
  double d = distance();
  if (scale > 0 && d > 0) startDistance_ = d / scale;
}

void UIPinchGestureRecognizer::touchesBegan(const TouchSet&, UIEvent*) {
  if (trackedTouches().size() == 2 && state() == State::Possible) {
    startDistance_ = distance();
    lastTime_ = CACurrentMediaTime();
  } else if (trackedTouches().size() > 2 && state() == State::Possible) {
    setState(State::Failed);
  }
}

void UIPinchGestureRecognizer::touchesMoved(const TouchSet&, UIEvent*) {
  if (trackedTouches().size() != 2 || startDistance_ <= 0) return;
  double d = distance();
  double next = d / startDistance_;
  double now = CACurrentMediaTime();
  if (state() == State::Possible) {
    // The threshold is in points, not in scale: fingers that start 100 apart begin the pinch at
    // 105 or 95, with a first scale of 1.05 or 0.95.
    if (std::abs(d - startDistance_) >= GestureTolerances::kPinchHysteresis) {
      scale_ = next;
      lastTime_ = now;
      setState(State::Began);
    }
  } else if (state() == State::Began || state() == State::Changed) {
    // Change of scale per second, worked out before scale_ and lastTime_ are overwritten. Two
    // moves with the same time give 0 instead of a division by zero.
    velocity_ = now > lastTime_ ? (next - scale_) / (now - lastTime_) : 0;
    scale_ = next;
    lastTime_ = now;
    setState(State::Changed);
  }
}

// Any finger lifting ends the pinch, without waiting for the other, since one finger has no
// distance to measure.
void UIPinchGestureRecognizer::touchesEnded(const TouchSet&, UIEvent*) {
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Ended);
  } else {
    setState(State::Failed);
  }
}

void UIPinchGestureRecognizer::reset() {
  // A zero base makes touchesMoved ignore moves until two fingers have landed again.
  startDistance_ = 0;
  scale_ = 1;
  velocity_ = 0;
  UIGestureRecognizer::reset();
}

// Rotation.

double UIRotationGestureRecognizer::angle() const {
  auto& t = trackedTouches();
  if (t.size() < 2) return 0;
  auto a = t[0]->locationInWindow(), b = t[1]->locationInWindow();
  return std::atan2(b.y - a.y, b.x - a.x);
}

// Picks the starting angle that makes the current finger position read as the given rotation, so
// later turns add to it.
void UIRotationGestureRecognizer::setRotation(double rotation) {
  rotation_ = rotation;
  startAngle_ = angle() - rotation;
}

void UIRotationGestureRecognizer::touchesBegan(const TouchSet&, UIEvent*) {
  if (trackedTouches().size() == 2 && state() == State::Possible) {
    startAngle_ = angle();
    lastTime_ = CACurrentMediaTime();
  } else if (trackedTouches().size() > 2 && state() == State::Possible) {
    setState(State::Failed);
  }
}

void UIRotationGestureRecognizer::touchesMoved(const TouchSet&, UIEvent*) {
  if (trackedTouches().size() != 2) return;
  // Folds the difference into -π to π, because atan2 jumps where it wraps. Turning from 3.1 to
  // -3.1 is a raw difference of -6.2 but a real turn of about 0.08, which is just enough to begin.
  double next = std::remainder(angle() - startAngle_, 2 * M_PI);
  double now = CACurrentMediaTime();
  if (state() == State::Possible) {
    if (std::abs(next) >= GestureTolerances::kRotationHysteresis) {
      rotation_ = next;
      lastTime_ = now;
      setState(State::Began);
    }
  } else if (state() == State::Began || state() == State::Changed) {
    velocity_ = now > lastTime_ ? (next - rotation_) / (now - lastTime_) : 0;
    rotation_ = next;
    lastTime_ = now;
    setState(State::Changed);
  }
}

void UIRotationGestureRecognizer::touchesEnded(const TouchSet&, UIEvent*) {
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Ended);
  } else {
    setState(State::Failed);
  }
}

void UIRotationGestureRecognizer::reset() {
  rotation_ = 0;
  velocity_ = 0;
  UIGestureRecognizer::reset();
}

// Long press.

UILongPressGestureRecognizer::~UILongPressGestureRecognizer() { cancelTimer(); }

void UILongPressGestureRecognizer::cancelTimer() {
  if (timer_) timer_->cancel();
  timer_.reset();
}

void UILongPressGestureRecognizer::touchesBegan(const TouchSet&, UIEvent*) {
  if (state() != State::Possible) return;
  int n = static_cast<int>(trackedTouches().size());
  if (n > touchesRequired_) {
    cancelTimer();
    return setState(State::Failed);
  }
  // The press is timed from the moment the last required finger lands, and the start point is the
  // centroid at that moment.
  if (n < touchesRequired_) return;
  start_ = locationInView(nullptr);
  std::weak_ptr<UIGestureRecognizer> weak = weak_from_this();
  timer_ = RunLoop::main().scheduleTimer(seconds(minimumPressDuration_), false, [weak] {
    if (auto self = std::static_pointer_cast<UILongPressGestureRecognizer>(weak.lock())) {
      self->timer_.reset();
      // Began comes from the timer, not from a touch, so both the state and the fingers are
      // checked again when it fires.
      if (self->state() == State::Possible && self->numberOfTouches() > 0) self->setState(State::Began);
    }
  });
}

void UILongPressGestureRecognizer::touchesMoved(const TouchSet&, UIEvent*) {
  if (state() == State::Possible) {
    // Drift matters only before the press begins; afterwards the finger may go anywhere and each
    // move is reported as Changed.
    if (distance(locationInView(nullptr), start_) > allowableMovement_) {
      cancelTimer();
      setState(State::Failed);
    }
  } else if (state() == State::Began || state() == State::Changed) {
    setState(State::Changed);
  }
}

// Before the press has begun, any lift fails it. Once begun, it ends only when all its fingers are
// up.
void UILongPressGestureRecognizer::touchesEnded(const TouchSet& touches, UIEvent*) {
  cancelTimer();
  if (state() == State::Began || state() == State::Changed) {
    if (allEnding(touches, trackedTouches())) setState(State::Ended);
  } else if (state() == State::Possible) {
    setState(State::Failed);
  }
}

void UILongPressGestureRecognizer::reset() {
  cancelTimer();
  UIGestureRecognizer::reset();
}

}  // namespace zelvo::platform
