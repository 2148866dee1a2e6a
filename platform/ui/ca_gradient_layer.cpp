/*
 * Draws a linear gradient from values kept in the layer's keyed property store. The public getters
 * read the layer's own values, while rendering reads the properties it is handed, so drawing
 * follows what is being shown.
 */
#include "platform/ui/ca_gradient_layer.h"

namespace zelvo::platform {

namespace {
// Gives the fallback both when the key holds nothing and when it holds another type.
template <class T>
T valueOr(const LayerValue& v, T fallback) {
  if (auto* x = std::get_if<T>(&v)) return *x;
  return fallback;
}
}  // namespace

CAGradientLayer::CAGradientLayer() {
  initValueForKey("startPoint", CGPoint{0.5, 0});
  initValueForKey("endPoint", CGPoint{0.5, 1});
}

std::vector<UIColor> CAGradientLayer::colors() const { return valueOr(valueForKey("colors"), std::vector<UIColor>{}); }

std::vector<double> CAGradientLayer::locations() const {
  return valueOr(valueForKey("locations"), std::vector<double>{});
}

CGPoint CAGradientLayer::startPoint() const { return valueOr(valueForKey("startPoint"), CGPoint{0.5, 0}); }

CGPoint CAGradientLayer::endPoint() const { return valueOr(valueForKey("endPoint"), CGPoint{0.5, 1}); }

void CAGradientLayer::renderOwnContent(CGContext& context, const LayerProperties& shown) const {
  auto colors = valueOr(shown.value("colors"), std::vector<UIColor>{});
  if (colors.empty()) return;
  CGGradient gradient{colors, valueOr(shown.value("locations"), std::vector<double>{})};
  // Locations count only when there is one per colour; otherwise they are dropped and the colours
  // spread evenly.
  if (gradient.locations.size() != colors.size()) gradient.locations.clear();
  CGRect b = shown.bounds;
  // For bounds at (10, 20) sized 200 x 100, the unit point (0.5, 1) becomes (110, 120).
  auto unit = [&](CGPoint p) { return CGPoint{b.minX() + p.x * b.width(), b.minY() + p.y * b.height()}; };
  context.saveGState();
  context.clipToRect(b);
  // The end colours run on past both points, so the clip above is what confines them to the
  // bounds.
  context.drawLinearGradient(gradient, unit(valueOr(shown.value("startPoint"), CGPoint{0.5, 0})),
                             unit(valueOr(shown.value("endPoint"), CGPoint{0.5, 1})),
                             kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
  context.restoreGState();
}

}  // namespace zelvo::platform
