/*
 * Builds paths from basic shapes and paints them into whichever graphics context is current when
 * fill or stroke is called. The path carries its own stroke settings, which reach the context for
 * the length of one stroke.
 */
#include "platform/graphics/bezier_path.h"

#include "platform/graphics/recording_context.h"

namespace zelvo::platform {

UIBezierPath UIBezierPath::bezierPathWithRect(const CGRect& rect) {
  UIBezierPath p;
  p.path_.addRect(rect);
  return p;
}

UIBezierPath UIBezierPath::bezierPathWithOvalInRect(const CGRect& rect) {
  UIBezierPath p;
  p.path_.addEllipse(rect);
  return p;
}

UIBezierPath UIBezierPath::bezierPathWithRoundedRect(const CGRect& rect, double cornerRadius) {
  UIBezierPath p;
  p.path_.addRoundedRect(rect, cornerRadius);
  return p;
}

UIBezierPath UIBezierPath::bezierPathWithArcCenter(CGPoint center, double radius, double startAngle,
                                                   double endAngle, bool clockwise) {
  UIBezierPath p;
  p.addArcWithCenter(center, radius, startAngle, endAngle, clockwise);
  return p;
}

void UIBezierPath::addArcWithCenter(CGPoint center, double radius, double startAngle, double endAngle,
                                    bool clockwise) {
  path_.addArc(center, radius, startAngle, endAngle,
               clockwise ? ArcDirection::IncreasingAngle : ArcDirection::DecreasingAngle);
}

void UIBezierPath::fill() const {
  auto* context = UIGraphicsGetCurrentContext();
  if (!context) return;
  // Starts afresh, so that a path left in the context by earlier calls is not painted along with
  // this one.
  context->beginPath();
  context->addPath(path_);
  context->fillPath();
}

void UIBezierPath::stroke() const {
  auto* context = UIGraphicsGetCurrentContext();
  if (!context) return;
  // Saving the state keeps this path's width, cap and join from affecting later strokes. No dash
  // is set here, so the context's own dash pattern applies.
  context->saveGState();
  context->setLineWidth(lineWidth_);
  context->setLineCap(lineCap_);
  context->setLineJoin(lineJoin_);
  context->beginPath();
  context->addPath(path_);
  context->strokePath();
  context->restoreGState();
}

}  // namespace zelvo::platform
