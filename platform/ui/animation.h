#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/layer_properties.h"

namespace zelvo::platform {

// Seconds on the run loop's clock, the time base of every animation.
double CACurrentMediaTime();

// A timing curve: a cubic Bézier from (0, 0) to (1, 1) through two control points.
class CAMediaTimingFunction {
 public:
  enum class Name { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };
  static CAMediaTimingFunction functionWithName(Name name);
  static CAMediaTimingFunction functionWithControlPoints(double x1, double y1, double x2, double y2) {
    return CAMediaTimingFunction(x1, y1, x2, y2);
  }
  CAMediaTimingFunction() : CAMediaTimingFunction(0, 0, 1, 1) {}

  // The eased fraction for a fraction of time from 0 to 1.
  double evaluate(double t) const;
  bool operator==(const CAMediaTimingFunction&) const = default;

 private:
  CAMediaTimingFunction(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
  double x1_, y1_, x2_, y2_;
};

enum class CAFillMode { Removed, Forwards, Backwards, Both };

inline constexpr double HUGE_VALF_REPEAT = std::numeric_limits<double>::infinity();

// The base of layer animations. Adding one to a layer copies it, so a template can be reused.
// Times are in seconds; beginTime is absolute (CACurrentMediaTime), or 0 for "when added";
// inside a group it is relative to the group's start.
class CAAnimation {
 public:
  virtual ~CAAnimation() = default;
  virtual std::shared_ptr<CAAnimation> copy() const = 0;

  double duration = 0;  // 0 means the default 0.25 s
  double beginTime = 0;
  double repeatCount = 0;  // HUGE_VALF_REPEAT repeats for ever
  double repeatDuration = 0;
  bool autoreverses = false;
  CAFillMode fillMode = CAFillMode::Removed;
  bool removedOnCompletion = true;
  std::optional<CAMediaTimingFunction> timingFunction;  // none: linear
  // Called once the animation has run to its end (true) or was removed or replaced (false).
  std::function<void(bool finished)> didStop;

  double effectiveDuration() const { return duration > 0 ? duration : 0.25; }
  // How long the animation runs from its begin, repeats included; infinity for ever.
  double activeDuration() const;

  // Applies the animation at `localTime` seconds after its begin to the properties; `model` is
  // the layer's model, for values left unset. Does nothing where the fill mode says so.
  void applyAt(double localTime, LayerProperties& target, const LayerProperties& model) const;
  // Every key path the animation touches.
  virtual void collectKeyPaths(std::vector<std::string>& out) const = 0;
  // Fixes the start values left unset to what the layer showed when the animation was added
  // (once: later calls keep the first answer).
  virtual void resolveStart(const LayerProperties& presentation) {}

 protected:
  // Applies the animation at a fraction of its cycle, after the timing curve.
  virtual void applyFraction(double fraction, LayerProperties& target, const LayerProperties& model) const = 0;
};

class CAPropertyAnimation : public CAAnimation {
 public:
  std::string keyPath;
  void collectKeyPaths(std::vector<std::string>& out) const override { out.push_back(keyPath); }
};

// From one value to another; an unset from starts at what was on screen, an unset to ends at
// the model value (or from + by).
class CABasicAnimation : public CAPropertyAnimation {
 public:
  static std::shared_ptr<CABasicAnimation> animationWithKeyPath(std::string keyPath);
  std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CABasicAnimation>(*this); }

  LayerValue fromValue;
  LayerValue toValue;
  LayerValue byValue;

  void resolveStart(const LayerProperties& presentation) override;

 protected:
  void applyFraction(double fraction, LayerProperties& target, const LayerProperties& model) const override;

 private:
  LayerValue resolvedFrom_;
  bool resolved_ = false;
};

// Values at key times (fractions of the cycle; times beyond 1 are allowed and never reached),
// linear or discrete between them.
class CAKeyframeAnimation : public CAPropertyAnimation {
 public:
  enum class CalculationMode { Linear, Discrete };
  static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(std::string keyPath);
  std::shared_ptr<CAAnimation> copy() const override { return std::make_shared<CAKeyframeAnimation>(*this); }

  std::vector<LayerValue> values;
  std::vector<double> keyTimes;  // empty: evenly spread
  std::vector<CAMediaTimingFunction> timingFunctions;  // one per segment, optional
  CalculationMode calculationMode = CalculationMode::Linear;

 protected:
  void applyFraction(double fraction, LayerProperties& target, const LayerProperties& model) const override;
};

// Animations run together on the group's time line.
class CAAnimationGroup : public CAAnimation {
 public:
  static std::shared_ptr<CAAnimationGroup> animation() { return std::make_shared<CAAnimationGroup>(); }
  std::shared_ptr<CAAnimation> copy() const override;

  std::vector<std::shared_ptr<CAAnimation>> animations;

  void collectKeyPaths(std::vector<std::string>& out) const override;
  void resolveStart(const LayerProperties& presentation) override;

 protected:
  void applyFraction(double fraction, LayerProperties& target, const LayerProperties& model) const override;
};

}  // namespace zelvo::platform
