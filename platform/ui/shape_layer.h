#pragma once

#include <optional>
#include <string>

#include "platform/ui/layer.h"

namespace zelvo::platform {

inline constexpr const char* kCALineCapButt = "butt";
inline constexpr const char* kCALineCapRound = "round";
inline constexpr const char* kCALineCapSquare = "square";
inline constexpr const char* kCALineJoinMiter = "miter";
inline constexpr const char* kCALineJoinRound = "round";
inline constexpr const char* kCALineJoinBevel = "bevel";

// A layer that fills and strokes a path. strokeStart and strokeEnd (fractions of the path's
// length, animatable) stroke part of it: lines and arcs are cut exactly, a Bézier segment is
// kept or left whole by where its middle falls.
class CAShapeLayer : public CALayer {
 public:
  CAShapeLayer();
  static std::shared_ptr<CAShapeLayer> layer() { return std::make_shared<CAShapeLayer>(); }

  CGPath path() const;
  void setPath(const CGPath& path) { setValueForKey("path", path); }
  std::optional<UIColor> fillColor() const { return layerColor(valueForKey("fillColor")); }
  void setFillColor(std::optional<UIColor> color);
  std::optional<UIColor> strokeColor() const { return layerColor(valueForKey("strokeColor")); }
  void setStrokeColor(std::optional<UIColor> color);
  double lineWidth() const { return doubleForKey("lineWidth"); }
  void setLineWidth(double width) { setValueForKey("lineWidth", width); }
  double strokeStart() const { return doubleForKey("strokeStart"); }
  void setStrokeStart(double value) { setValueForKey("strokeStart", value); }
  double strokeEnd() const { return doubleForKey("strokeEnd"); }
  void setStrokeEnd(double value) { setValueForKey("strokeEnd", value); }
  std::string lineCap() const;
  void setLineCap(std::string cap) { setValueForKey("lineCap", std::move(cap)); }
  std::string lineJoin() const;
  void setLineJoin(std::string join) { setValueForKey("lineJoin", std::move(join)); }

  // The part of a path between two fractions of its length.
  static CGPath trimmedPath(const CGPath& path, double start, double end);

 protected:
  void renderOwnContent(CGContext& context, const LayerProperties& shown) const override;
};

}  // namespace zelvo::platform
