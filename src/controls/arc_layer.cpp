/*
 * Draws one circular arc that animates whenever its start or end angle is set. The two angles are
 * stored as keyed layer values: a change asks actionForKey for an animation, and
 * needsDisplayForKey has drawInContext run again as the animated value moves. Drawing reads the
 * angles and bounds from the presentation properties, while colours, widths and flags come
 * straight from the members. The animation delegate hears the shifted angles before anything is
 * painted.
 */
#include "src/controls/arc_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/screen.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGPoint;

namespace {
constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr double kArcLayerTwoPi = 2 * std::numbers::pi;
constexpr double kRadiusRoom = 5;
constexpr double kSeekerShare = 0.9;
constexpr platform::CGSize kShadowOffset{1, 1};
constexpr double kShadowBlur = 2;
}  // namespace

ArcLayer::ArcLayer() {
  // A layer made by hand starts at scale 1, so without this the arc would look blurred on
  // high-density screens.
  setContentsScale(platform::UIScreen::mainScreen().scale());
  initValueForKey(kStartAngle, 0.0);
  initValueForKey(kEndAngle, 0.0);
}

// Asks for a redraw itself, unlike the inline setters for colours, width and flags, which only
// store their value.
void ArcLayer::setLineCap(std::int32_t cap) {
  lineCap_ = cap;
  setNeedsDisplay();
}

std::shared_ptr<platform::CAAnimation> ArcLayer::makeAnimationForKey(const std::string& key) const {
  auto animation = platform::CABasicAnimation::animationWithKeyPath(key);
  animation->duration = kAnimationDuration;
  animation->timingFunction =
      platform::CAMediaTimingFunction::functionWithName(platform::CAMediaTimingFunction::Name::EaseOut);
  // Only the start is given, so the animation runs towards the value the layer now holds. Starting
  // from the presentation value lets a change made midway go on from the drawn angle without a
  // jump.
  animation->fromValue = platform::layerDouble(presentationValueForKey(key));
  return animation;
}

std::shared_ptr<platform::CAAnimation> ArcLayer::actionForKey(const std::string& key) {
  if (key == kStartAngle || key == kEndAngle) return makeAnimationForKey(key);
  return CALayer::actionForKey(key);
}

bool ArcLayer::needsDisplayForKey(const std::string& key) const {
  return key == kStartAngle || key == kEndAngle || CALayer::needsDisplayForKey(key);
}

void ArcLayer::drawInContext(platform::CGContext& context) {
  auto shown = presentationProperties();
  // Core Graphics measures angles from 3 o'clock, so a quarter turn is taken off to make 0 mean 12
  // o'clock.
  double s = platform::layerDouble(shown.value(kStartAngle)) - kQuarterTurn;
  double e = platform::layerDouble(shown.value(kEndAngle)) - kQuarterTurn;
  if (animationDelegate_) animationDelegate_->onAnimationWithStartAngle(s, e);

  double cx = shown.bounds.width() / 2;
  double cy = shown.bounds.height() / 2;
  // With 100-point bounds and a stroke of 5 the radius is 50 - 5 - 5 = 40, which leaves room for
  // the stroke's outer half, the shadow and the seeker dot.
  double r = std::min(cx, cy) - strokeWidth_ - kRadiusRoom;
  auto clear = platform::UIColor::clearColor();

  context.beginPath();
  // The pen starts exactly where the arc does, so addArc has no joining line to add.
  context.moveToPoint({cx + r * std::cos(s), cy + r * std::sin(s)});
  // The model's end angle, unshifted, decides the way round, as it always has.
  context.addArc({cx, cy}, r, s, e, s > endAngle() ? 1 : 0);
  // Both halves are painted by the one FillStroke call below; a missing style bit turns its half
  // clear.
  context.setFillColor((fillStyle_ & ArcFillStyleFill) ? fillColor_ : clear);
  context.setStrokeColor((fillStyle_ & ArcFillStyleStroke) ? strokeColor_ : clear);
  context.setLineWidth(strokeWidth_);
  // The clamp keeps the cast within the three cap values, whatever was stored.
  context.setLineCap(static_cast<platform::CGLineCap>(std::clamp(lineCap_, 0, 2)));
  // Kept for the seeker dot as well.
  if (shouldDrawShadow_) context.setShadowWithColor(kShadowOffset, kShadowBlur, shadowColor());
  context.drawPath(platform::CGPathDrawingMode::FillStroke);

  if (!shouldDrawSeeker_) return;
  // A stroke of 5 gives a radius of 4 and a line of 4.5, so the dot reaches 6.25 points from its
  // centre.
  double radius = std::floor(strokeWidth_ * kSeekerShare);
  CGPoint q{std::floor(cx + r * std::cos(e)), std::floor(cy + r * std::sin(e))};
  context.setStrokeColor(strokeColor_);
  context.setFillColor(ColorTool::colorFromHex(0xFFDDDDDD));
  context.setLineWidth(strokeWidth_ * kSeekerShare);
  context.beginPath();
  context.moveToPoint({q.x + radius, q.y});
  context.addArc(q, radius, 0, kArcLayerTwoPi, 0);
  context.drawPath(platform::CGPathDrawingMode::FillStroke);
}

}  // namespace zelvo
