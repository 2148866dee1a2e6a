#pragma once

#include "platform/graphics/drawing_context.h"
#include "platform/graphics/path.h"

namespace zelvo::platform {

// A path with its own stroke settings that fills and strokes into the current context.
class UIBezierPath {
 public:
  UIBezierPath() = default;
  static UIBezierPath bezierPathWithRect(const CGRect& rect);
  static UIBezierPath bezierPathWithOvalInRect(const CGRect& rect);
  static UIBezierPath bezierPathWithRoundedRect(const CGRect& rect, double cornerRadius);
  // clockwise as the platform means it on the y-down screen: towards increasing angles.
  static UIBezierPath bezierPathWithArcCenter(CGPoint center, double radius, double startAngle,
                                              double endAngle, bool clockwise);

  void moveToPoint(CGPoint p) { path_.moveTo(p); }
  void addLineToPoint(CGPoint p) { path_.lineTo(p); }
  void addCurveToPoint(CGPoint end, CGPoint control1, CGPoint control2) { path_.curveTo(control1, control2, end); }
  void addQuadCurveToPoint(CGPoint end, CGPoint control) { path_.quadCurveTo(control, end); }
  void addArcWithCenter(CGPoint center, double radius, double startAngle, double endAngle, bool clockwise);
  void appendPath(const UIBezierPath& other) { path_.addPath(other.path_); }
  void closePath() { path_.closeSubpath(); }

  const platform::CGPath& cgPath() const { return path_; }
  CGRect bounds() const { return path_.boundingBox(); }
  bool isEmpty() const { return path_.isEmpty(); }

  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width) { lineWidth_ = width; }
  CGLineCap lineCapStyle() const { return lineCap_; }
  void setLineCapStyle(CGLineCap cap) { lineCap_ = cap; }
  CGLineJoin lineJoinStyle() const { return lineJoin_; }
  void setLineJoinStyle(CGLineJoin join) { lineJoin_ = join; }

  // Fill and stroke in the current context's colours; nothing without a current context.
  void fill() const;
  void stroke() const;

 private:
  platform::CGPath path_;
  double lineWidth_ = 1;
  CGLineCap lineCap_ = CGLineCap::Butt;
  CGLineJoin lineJoin_ = CGLineJoin::Miter;
};

}  // namespace zelvo::platform
