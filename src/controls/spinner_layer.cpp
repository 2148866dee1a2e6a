/*
 * Draws an arc whose motion comes from the layer's implicit actions: setting an angle makes the
 * layer ask actionForKey, which answers with an endless animation for that angle.
 * needsDisplayForKey ties the angles to redrawing, and drawInContext reads the animated values,
 * not the ones that were set. Stopping therefore has to remove the animations as well as reset the
 * angles.
 */
#include "src/controls/spinner_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/ui/screen.h"

namespace zelvo {

using platform::CAKeyframeAnimation;
using platform::CAMediaTimingFunction;
using platform::LayerValue;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kEndsCycle = 1.5;
constexpr double kTurnCycle = 2;

// A multiple of π from a random 32-bit number, as the start values of the angles.
double randomTurns() {
  static std::mt19937 generator{std::random_device{}()};
  return static_cast<double>(static_cast<std::uint32_t>(generator())) * std::numbers::pi;
}

// The ends of the arc: key times are fractions of the 1.5 s cycle; the last one lies past its
// end, where the angle already rests at a full turn.
std::shared_ptr<CAKeyframeAnimation> endAnimation(const std::string& key, std::vector<LayerValue> values,
                                                  std::vector<double> keyTimes) {
  auto animation = CAKeyframeAnimation::animationWithKeyPath(key);
  animation->duration = kEndsCycle;
  animation->values = std::move(values);
  animation->keyTimes = std::move(keyTimes);
  animation->timingFunction = CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::EaseInEaseOut);
  animation->repeatCount = platform::HUGE_VALF_REPEAT;
  return animation;
}

}  // namespace

SpinnerLayer::SpinnerLayer() {
  // A layer made by hand starts at scale 1, which would blur the arc on a denser screen.
  setContentsScale(platform::UIScreen::mainScreen().scale());
  initValueForKey(kFastPointAngle, 0.0);
  initValueForKey(kSlowPointAngle, 0.0);
  initValueForKey(kOffsetPointAngle, 0.0);
}

bool SpinnerLayer::needsDisplayForKey(const std::string& key) const {
  if (key == kFastPointAngle || key == kSlowPointAngle || key == kOffsetPointAngle) return true;
  return CALayer::needsDisplayForKey(key);
}

std::shared_ptr<platform::CAAnimation> SpinnerLayer::actionForKey(const std::string& key) {
  if (key == kFastPointAngle) {
    // This end waits until key time 0.3 while the slow one turns from the start. At 0.3 the slow
    // end is 3/7 of a turn ahead, about 154 degrees, the widest arc; from 0.8 on both rest at a
    // full turn and the arc is empty.
    return endAnimation(key, {0.0, 0.0, kTwoPi, kTwoPi}, {0, 0.3, 0.8, 1.5});
  }
  if (key == kSlowPointAngle) {
    return endAnimation(key, {0.0, kTwoPi, kTwoPi}, {0, 0.7, 1.5});
  }
  if (key == kOffsetPointAngle) {
    auto turn = platform::CABasicAnimation::animationWithKeyPath(key);
    // In one 1.5 s cycle of the ends the figure makes 0.75 of a turn, so each new arc opens 270
    // degrees further on.
    turn->duration = kTurnCycle;
    turn->fromValue = 0.0;
    turn->toValue = kTwoPi;
    turn->timingFunction = CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::Linear);
    turn->repeatCount = platform::HUGE_VALF_REPEAT;
    return turn;
  }
  return CALayer::actionForKey(key);
}

void SpinnerLayer::startSpinnerAnimation() {
  // Both ends get the same number, so the set values alone describe an empty arc; only the
  // animations open it.
  double ends = randomTurns();
  setFastPointAngle(ends);
  setSlowPointAngle(ends);
  setOffsetPointAngle(randomTurns());
}

void SpinnerLayer::stopSpinnerAnimation() {
  setFastPointAngle(0);
  setSlowPointAngle(0);
  setOffsetPointAngle(0);
  // Comes last, because setting the angles above can itself add animations through actionForKey.
  removeAllAnimations();
}

void SpinnerLayer::drawInContext(platform::CGContext& context) {
  auto shown = presentationProperties();
  double w = shown.bounds.width() / 2;
  double h = shown.bounds.height() / 2;
  // Taking off the whole stroke width keeps the line inside the bounds: 40 by 40 with width 2
  // gives radius 18 and an outer edge at 19.
  double radius = std::min(w, h) - static_cast<double>(strokeWidth_);
  double offset = platform::layerDouble(shown.value(kOffsetPointAngle));
  double start = platform::layerDouble(shown.value(kFastPointAngle)) + offset;
  double end = platform::layerDouble(shown.value(kSlowPointAngle)) + offset;
  // Equal ends are an empty arc: nothing shows, not even the dot of a round cap.
  if (start == end || radius <= 0 || !strokeColor_) return;
  context.beginPath();
  float startAngle = static_cast<float>(start);
  context.moveToPoint({w + radius * std::cos(startAngle), h + radius * std::sin(startAngle)});
  context.addArc({w, h}, radius, start, end, 0);
  context.setStrokeColor(strokeColor_);
  context.setLineWidth(static_cast<double>(strokeWidth_));
  context.setLineCap(platform::CGLineCap::Round);
  context.strokePath();
}

}  // namespace zelvo
