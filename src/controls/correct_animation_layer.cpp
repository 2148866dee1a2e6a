/*
 * Moves to the middle of the left edge, then adds an arc from pi to 0.02 radian short of a full
 * turn, round a whole-point centre.
 */
#include "src/controls/correct_animation_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zelvo {

void CorrectAnimationLayer::drawInContext(platform::CGContext& context) {
  auto size = frame().size;
  double w = size.width, h = size.height;
  context.beginPath();
  context.moveToPoint({0, h / 2});
  context.addArc({std::trunc(w / 2), std::trunc(h / 2)}, std::trunc(std::min(w, h) - strokeWidth_), std::numbers::pi,
                 6.263185307179587, 1);
}

}  // namespace zelvo
