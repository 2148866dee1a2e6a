/*
 * Draws a ring of spokes and turns it in steps. The colour and the shown count live in the layer's
 * keyed values, not in C++ fields: the setters write them and renderOwnContent reads them back
 * from the properties it is handed. The turning is one keyframe animation on the layer's rotation,
 * and starting, stopping and asking about it all go through the same animation key.
 */
#include "platform/ui/spokes_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zelvo::platform {

namespace {
constexpr const char* kSpinKey = "spin";
}  // namespace

SpokesLayer::SpokesLayer() {
  initValueForKey("spokeColor", UIColor::colorWithWhite(0.5, 1));
  initValueForKey("shownSpokes", static_cast<double>(kSpokeCount));
}

UIColor SpokesLayer::color() const { return layerColor(valueForKey("spokeColor")).value_or(UIColor::blackColor()); }

void SpokesLayer::setColor(const UIColor& color) { setValueForKey("spokeColor", color); }

int SpokesLayer::shownSpokes() const { return static_cast<int>(doubleForKey("shownSpokes")); }

void SpokesLayer::setShownSpokes(int count) {
  setValueForKey("shownSpokes", static_cast<double>(std::clamp(count, 0, kSpokeCount)));
}

void SpokesLayer::startSpinning() {
  // A second start is ignored; adding the animation again would begin the turn afresh.
  if (isSpinning()) return;
  auto spin = CAKeyframeAnimation::animationWithKeyPath("transform.rotation.z");
  spin->calculationMode = CAKeyframeAnimation::CalculationMode::Discrete;
  for (int i = 0; i < kSpokeCount; ++i) {
    // Each step holds its angle until the next: step 3 is a quarter turn, at key time 0.25. A full
    // turn needs no entry, as it looks the same as step 0.
    spin->values.push_back(2 * std::numbers::pi * i / kSpokeCount);
    spin->keyTimes.push_back(static_cast<double>(i) / kSpokeCount);
  }
  spin->duration = 1;
  spin->repeatCount = HUGE_VALF_REPEAT;
  addAnimation(spin, kSpinKey);
}

void SpokesLayer::stopSpinning() { removeAnimation(kSpinKey); }

bool SpokesLayer::isSpinning() const { return animationForKey(kSpinKey) != nullptr; }

void SpokesLayer::renderOwnContent(CGContext& context, const LayerProperties& shown) const {
  const CGRect b = shown.bounds;
  const double radius = std::min(b.width(), b.height()) / 2;
  // Clamped again because the value can also be set by its key, past setShownSpokes.
  const int count = std::clamp(static_cast<int>(layerDouble(shown.value("shownSpokes"))), 0, kSpokeCount);
  if (radius <= 0 || count == 0) return;
  const UIColor color = layerColor(shown.value("spokeColor")).value_or(UIColor::blackColor());
  const CGPoint c{b.midX(), b.midY()};
  const double width = std::max(1.0, radius * 0.18);
  // The round cap adds half a width: for radius 10, width is 1.8, outer 9.1, and the tip ends at
  // 10.
  const double inner = radius * 0.48, outer = radius - width / 2;
  context.saveGState();
  context.setLineWidth(width);
  context.setLineCap(CGLineCap::Round);
  for (int i = 0; i < count; ++i) {
    // Spoke 0 points up; the ones behind the leading spoke (counter-clockwise) fade out.
    const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / kSpokeCount;
    // Spoke 11 is 1 behind, alpha about 0.93; spoke 1 is 11 behind, alpha 0.25.
    const int behind = (kSpokeCount - i) % kSpokeCount;
    const double alpha = count < kSpokeCount ? 0.7 : 1.0 - 0.75 * behind / (kSpokeCount - 1);
    context.setStrokeColor(color.colorWithAlphaComponent(color.alpha() * alpha));
    context.beginPath();
    context.moveToPoint({c.x + inner * std::cos(angle), c.y + inner * std::sin(angle)});
    context.addLineToPoint({c.x + outer * std::cos(angle), c.y + outer * std::sin(angle)});
    context.strokePath();
  }
  context.restoreGState();
}

}  // namespace zelvo::platform
