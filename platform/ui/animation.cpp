/*
 * Turns a time into property values for layer animations. applyAt checks the time against the
 * active duration and fill mode, folds it into a fraction of one cycle, eases it and hands it to
 * the subclass's applyFraction, which writes to the target. A group turns its fraction back into
 * seconds and calls applyAt on its children, so nested animations take the same path. resolveStart
 * should run before the first frame when a basic animation has no start value, or the model value
 * is used instead.
 */
#include "platform/ui/animation.h"

#include <algorithm>

#include "platform/foundation/clock.h"

namespace zelvo::platform {

double CACurrentMediaTime() { return toSeconds(clock().monotonicNow()); }

CAMediaTimingFunction CAMediaTimingFunction::functionWithName(Name name) {
  switch (name) {
    case Name::Linear: return CAMediaTimingFunction(0, 0, 1, 1);
    case Name::EaseIn: return CAMediaTimingFunction(0.42, 0, 1, 1);
    case Name::EaseOut: return CAMediaTimingFunction(0, 0, 0.58, 1);
    case Name::EaseInEaseOut: return CAMediaTimingFunction(0.42, 0, 0.58, 1);
    case Name::Default: return CAMediaTimingFunction(0.25, 0.1, 0.25, 1);
  }
  return {};
}

double CAMediaTimingFunction::evaluate(double t) const {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Control points on the diagonal make the curve y = x, so no solving is needed.
  if (x1_ == y1_ && x2_ == y2_) return t;
  // Bézier with P0 = (0,0), P3 = (1,1): solve x(s) = t for s, answer y(s).
  auto bez = [](double s, double p1, double p2) {
    double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  auto dbez = [](double s, double p1, double p2) {
    double u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
  };
  double s = t;
  // Newton's method starts from s = t and usually settles in a few rounds; a nearly flat slope
  // stops it before the division blows up.
  for (int i = 0; i < 8; ++i) {
    double x = bez(s, x1_, x2_) - t;
    double d = dbez(s, x1_, x2_);
    if (std::abs(x) < 1e-12) break;
    if (std::abs(d) < 1e-9) break;
    s -= x / d;
  }
  // If Newton left the range or missed, bisection takes over. It relies on x(s) never falling,
  // which holds when both x control values lie between 0 and 1.
  if (s < 0 || s > 1 || std::abs(bez(s, x1_, x2_) - t) > 1e-9) {
    double lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < 60; ++i) {
      double x = bez(s, x1_, x2_);
      if (x < t) lo = s; else hi = s;
      s = (lo + hi) / 2;
    }
  }
  return bez(s, y1_, y2_);
}

// A positive repeatDuration overrides the count. Otherwise a duration of 0.5 with autoreverse and
// a count of 3 gives cycles of 1 second and 3 seconds in all; a count of 0 means one cycle.
double CAAnimation::activeDuration() const {
  double cycle = effectiveDuration() * (autoreverses ? 2 : 1);
  if (repeatDuration > 0) return repeatDuration;
  if (std::isinf(repeatCount)) return std::numeric_limits<double>::infinity();
  return cycle * (repeatCount > 0 ? repeatCount : 1);
}

void CAAnimation::applyAt(double t, LayerProperties& target, const LayerProperties& model) const {
  double d = effectiveDuration();
  double active = activeDuration();
  bool fillsBackwards = fillMode == CAFillMode::Backwards || fillMode == CAFillMode::Both;
  bool fillsForwards = fillMode == CAFillMode::Forwards || fillMode == CAFillMode::Both;
  double fraction;
  if (t < 0) {
    if (!fillsBackwards) return;
    fraction = 0;
  } else if (t >= active) {
    if (!fillsForwards) return;
    double cycle = d * (autoreverses ? 2 : 1);
    double into = std::fmod(active, cycle);
    // No remainder means the run ended on a cycle boundary, where the plain fraction would wrongly
    // read as the start. A one-way animation holds its end, an autoreversed one its start. With a
    // duration of 2 and a count of 1.5, the remainder is 1 and the held fraction 0.5.
    if (into < 1e-12) {
      fraction = autoreverses ? 0 : 1;
    } else {
      fraction = into / d;
      if (fraction > 1) fraction = 2 - fraction;
    }
  } else {
    double cycle = d * (autoreverses ? 2 : 1);
    fraction = std::fmod(t, cycle) / d;
    // The second half of an autoreversed cycle runs backwards: at 3 seconds with a duration of 2,
    // 1.5 folds to 0.5.
    if (fraction > 1) fraction = 2 - fraction;
  }
  double eased = timingFunction ? timingFunction->evaluate(fraction) : fraction;
  applyFraction(eased, target, model);
}

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(std::string keyPath) {
  auto a = std::make_shared<CABasicAnimation>();
  a->keyPath = std::move(keyPath);
  return a;
}

void CABasicAnimation::resolveStart(const LayerProperties& presentation) {
  // Fixing the start once matters because later calls would see values this animation has already
  // changed.
  if (resolved_) return;
  resolvedFrom_ = isNil(fromValue) ? presentation.value(keyPath) : fromValue;
  resolved_ = true;
}

void CABasicAnimation::applyFraction(double f, LayerProperties& target, const LayerProperties& model) const {
  LayerValue from = !isNil(fromValue) ? fromValue : resolved_ ? resolvedFrom_ : model.value(keyPath);
  LayerValue to;
  if (!isNil(toValue)) {
    to = toValue;
  } else if (!isNil(byValue)) {
    to = addValues(from, byValue);
  } else {
    to = model.value(keyPath);
  }
  target.setValue(keyPath, interpolate(from, to, f));
}

std::shared_ptr<CAKeyframeAnimation> CAKeyframeAnimation::animationWithKeyPath(std::string keyPath) {
  auto a = std::make_shared<CAKeyframeAnimation>();
  a->keyPath = std::move(keyPath);
  return a;
}

void CAKeyframeAnimation::applyFraction(double f, LayerProperties& target, const LayerProperties&) const {
  if (values.empty()) return;
  std::size_t n = values.size();
  std::vector<double> times = keyTimes;
  // Key times whose count differs from the values are ignored in favour of even spacing: four
  // values fall at 0, 1/3, 2/3 and 1.
  if (times.size() != n) {
    times.resize(n);
    for (std::size_t i = 0; i < n; ++i) times[i] = n == 1 ? 0 : static_cast<double>(i) / (n - 1);
  }
  if (n == 1 || f <= times.front()) return target.setValue(keyPath, values.front());
  if (f >= times.back()) return target.setValue(keyPath, values.back());
  std::size_t seg = 0;
  while (seg + 1 < n && f >= times[seg + 1]) ++seg;
  if (calculationMode == CalculationMode::Discrete) return target.setValue(keyPath, values[seg]);
  // Rescales to the segment: with times 0, 0.5 and 1, a fraction of 0.75 lies halfway through the
  // second one.
  double span = times[seg + 1] - times[seg];
  double local = span > 0 ? (f - times[seg]) / span : 1;
  if (seg < timingFunctions.size()) local = timingFunctions[seg].evaluate(local);
  target.setValue(keyPath, interpolate(values[seg], values[seg + 1], local));
}

std::shared_ptr<CAAnimation> CAAnimationGroup::copy() const {
  // The copy constructor shares the children, so each is cloned to keep the start values resolved
  // in one group out of another.
  auto group = std::make_shared<CAAnimationGroup>(*this);
  for (auto& child : group->animations) {
    if (child) child = child->copy();
  }
  return group;
}

void CAAnimationGroup::collectKeyPaths(std::vector<std::string>& out) const {
  for (auto& child : animations) {
    if (child) child->collectKeyPaths(out);
  }
}

void CAAnimationGroup::resolveStart(const LayerProperties& presentation) {
  for (auto& child : animations) {
    if (child) child->resolveStart(presentation);
  }
}

void CAAnimationGroup::applyFraction(double f, LayerProperties& target, const LayerProperties& model) const {
  // At half of a 2 second group, a child with beginTime 0.25 is applied at 0.75. Children run in
  // list order, so a later one overwrites an earlier one on the same key path.
  double local = f * effectiveDuration();
  for (auto& child : animations) {
    if (child) child->applyAt(local - child->beginTime, target, model);
  }
}

}  // namespace zelvo::platform
