/*
 * Keeps two colours and a direction and paints them when the layer redraws; the setters request
 * that redraw, as drawInContext reads the fields afresh.
 */
#include "src/controls/gradient_layer.h"

namespace zelvo {

using platform::CGPoint;
using platform::UIColor;

void GradientLayer::setStartColor(std::optional<UIColor> color) {
  startColor_ = std::move(color);
  setNeedsDisplay();
}

void GradientLayer::setEndColor(std::optional<UIColor> color) {
  endColor_ = std::move(color);
  setNeedsDisplay();
}

void GradientLayer::setDirection(std::int64_t direction) {
  direction_ = direction;
  setNeedsDisplay();
}

void GradientLayer::drawInContext(platform::CGContext& context) {
  if (!startColor_ || !endColor_) return;
  double w = frame().width(), h = frame().height();
  CGPoint start, end;
  // The line runs between opposite edges: for a layer 100 by 50, direction 3 goes from (100, 0) to
  // (0, 0).
  switch (direction_) {
    case 0:
      start = {0, 0};
      end = {0, h};
      break;
    case 1:
      start = {0, 0};
      end = {w, 0};
      break;
    case 2:
      start = {0, h};
      end = {0, 0};
      break;
    case 3:
      start = {w, 0};
      end = {0, 0};
      break;
    default:
      return;
  }
  // In RGB terms, whatever space the colours were made in.
  auto rgba = [](const UIColor& c) { return UIColor::colorWithRGBA(c.red(), c.green(), c.blue(), c.alpha()); };
  platform::CGGradient gradient{{rgba(*startColor_), rgba(*endColor_)}, {0, 1}};
  // Options of 0 paint nothing beyond the two ends, which is enough because they lie on the
  // layer's edges.
  context.drawLinearGradient(gradient, start, end, 0);
}

}  // namespace zelvo
