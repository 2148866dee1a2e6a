#pragma once

#include <deque>
#include <memory>

#include "platform/ui/gesture_recognizer.h"

namespace zelvo::platform {

class Timer;

// Tolerances of the recognisers, in points and seconds.
struct GestureTolerances {
  static constexpr double kTapMovement = 10;         // a tap's finger may drift this far
  static constexpr double kMultiTapInterval = 0.35;  // the next tap of a multi-tap must start within
  static constexpr double kPanHysteresis = 10;       // a pan begins after this much movement
  static constexpr double kSwipeMinimumDistance = 50;
  static constexpr double kSwipeMaximumDuration = 0.5;
  static constexpr double kSwipeMaximumSlope = 0.5;  // sideways drift per point along the swipe
  static constexpr double kEdgeWidth = 20;           // an edge pan starts this close to the edge
  static constexpr double kPinchHysteresis = 5;
  static constexpr double kRotationHysteresis = 0.07;
};

// A tap (or double tap ...) with a number of fingers; recognised when the last finger lifts.
class UITapGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  ~UITapGestureRecognizer() override;
  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

  void touchesBegan(const TouchSet& touches, UIEvent* event) override;
  void touchesMoved(const TouchSet& touches, UIEvent* event) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void reset() override;

 protected:
  // Also between the taps of a multi-tap.
  bool awaitsGesture() const override { return UIGestureRecognizer::awaitsGesture() || wait_ != nullptr; }

 private:
  void cancelWait();
  int tapsRequired_ = 1;
  int touchesRequired_ = 1;
  int taps_ = 0;
  int maxTouches_ = 0;
  CGPoint start_;
  std::shared_ptr<Timer> wait_;
};

enum UISwipeGestureRecognizerDirection : unsigned {
  UISwipeGestureRecognizerDirectionRight = 1,
  UISwipeGestureRecognizerDirectionLeft = 2,
  UISwipeGestureRecognizerDirectionUp = 4,
  UISwipeGestureRecognizerDirectionDown = 8,
};

// A quick stroke in one of the allowed directions: at least kSwipeMinimumDistance along it,
// within kSwipeMaximumDuration, drifting sideways at most half as far.
class UISwipeGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  unsigned direction() const { return direction_; }
  void setDirection(unsigned direction) { direction_ = direction; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }
  // The direction the last recognised swipe went.
  unsigned recognizedDirection() const { return recognized_; }

  void touchesBegan(const TouchSet& touches, UIEvent* event) override;
  void touchesMoved(const TouchSet& touches, UIEvent* event) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void reset() override;

 private:
  unsigned direction_ = UISwipeGestureRecognizerDirectionRight;
  int touchesRequired_ = 1;
  unsigned recognized_ = 0;
  CGPoint start_;
  double startTime_ = 0;
  bool started_ = false;
};

// A drag: begins after kPanHysteresis of movement and follows the fingers until they lift.
class UIPanGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  std::size_t minimumNumberOfTouches() const { return minTouches_; }
  void setMinimumNumberOfTouches(std::size_t n) { minTouches_ = n < 1 ? 1 : n; }
  std::size_t maximumNumberOfTouches() const { return maxTouches_; }
  void setMaximumNumberOfTouches(std::size_t n) { maxTouches_ = n; }

  // The movement since touch down (or since setTranslation), in a view's coordinates.
  CGPoint translationInView(const UIView* view) const;
  void setTranslation(CGPoint translation, const UIView* view);
  // Points per second over the last tenth of a second.
  CGPoint velocityInView(const UIView* view) const;

  void touchesBegan(const TouchSet& touches, UIEvent* event) override;
  void touchesMoved(const TouchSet& touches, UIEvent* event) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void reset() override;

 protected:
  // Whether the movement so far starts the pan; subclasses narrow it.
  virtual bool shouldStart(CGPoint start, CGPoint now) const;
  CGPoint startInWindow() const { return start_; }

 private:
  void sample();
  std::size_t minTouches_ = 1;
  std::size_t maxTouches_ = static_cast<std::size_t>(-1);
  CGPoint start_;  // window coordinates
  bool tracking_ = false;
  struct Sample {
    double time;
    CGPoint point;
  };
  std::deque<Sample> samples_;
};

enum UIRectEdge : unsigned {
  UIRectEdgeNone = 0,
  UIRectEdgeTop = 1,
  UIRectEdgeLeft = 2,
  UIRectEdgeBottom = 4,
  UIRectEdgeRight = 8,
  UIRectEdgeAll = 15,
};

// A pan that starts within kEdgeWidth of one of the window's edges and moves away from it.
class UIScreenEdgePanGestureRecognizer : public UIPanGestureRecognizer {
 public:
  using UIPanGestureRecognizer::UIPanGestureRecognizer;
  unsigned edges() const { return edges_; }
  void setEdges(unsigned edges) { edges_ = edges; }

  void touchesBegan(const TouchSet& touches, UIEvent* event) override;

 protected:
  bool shouldStart(CGPoint start, CGPoint now) const override;

 private:
  unsigned edges_ = UIRectEdgeNone;
};

// Two fingers moving apart or together; scale is their distance over the starting one.
class UIPinchGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  double scale() const { return scale_; }
  void setScale(double scale);
  double velocity() const { return velocity_; }

  void touchesBegan(const TouchSet& touches, UIEvent* event) override;
  void touchesMoved(const TouchSet& touches, UIEvent* event) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void reset() override;

 private:
  double distance() const;
  double startDistance_ = 0;
  double scale_ = 1;
  double velocity_ = 0;
  double lastTime_ = 0;
};

// Two fingers turning; rotation is in radians, positive clockwise on screen.
class UIRotationGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  double rotation() const { return rotation_; }
  void setRotation(double rotation);
  double velocity() const { return velocity_; }

  void touchesBegan(const TouchSet& touches, UIEvent* event) override;
  void touchesMoved(const TouchSet& touches, UIEvent* event) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void reset() override;

 private:
  double angle() const;
  double startAngle_ = 0;
  double rotation_ = 0;
  double velocity_ = 0;
  double lastTime_ = 0;
};

// A finger held still: begins after minimumPressDuration, then follows the finger until it lifts.
class UILongPressGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  ~UILongPressGestureRecognizer() override;
  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double points) { allowableMovement_ = points; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

  void touchesBegan(const TouchSet& touches, UIEvent* event) override;
  void touchesMoved(const TouchSet& touches, UIEvent* event) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void reset() override;

 private:
  void cancelTimer();
  double minimumPressDuration_ = 0.5;
  double allowableMovement_ = 10;
  int touchesRequired_ = 1;
  CGPoint start_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace zelvo::platform
