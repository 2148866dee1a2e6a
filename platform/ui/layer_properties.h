#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/layer_value.h"

namespace zelvo::platform {

// The platform's contents gravities.
inline constexpr const char* kCAGravityResize = "resize";
inline constexpr const char* kCAGravityResizeAspect = "resizeAspect";
inline constexpr const char* kCAGravityResizeAspectFill = "resizeAspectFill";
inline constexpr const char* kCAGravityCenter = "center";
inline constexpr const char* kCAGravityTop = "top";
inline constexpr const char* kCAGravityBottom = "bottom";
inline constexpr const char* kCAGravityLeft = "left";
inline constexpr const char* kCAGravityRight = "right";
inline constexpr const char* kCAGravityTopLeft = "topLeft";
inline constexpr const char* kCAGravityTopRight = "topRight";
inline constexpr const char* kCAGravityBottomLeft = "bottomLeft";
inline constexpr const char* kCAGravityBottomRight = "bottomRight";

// Everything a layer shows, as plain values: the model layer keeps one, and the presentation
// is a copy with the running animations applied. Properties of subclasses live in `extra`.
struct LayerProperties {
  CGRect bounds;
  CGPoint position;
  CGPoint anchorPoint{0.5, 0.5};
  CGAffineTransform transform;
  double opacity = 1;
  bool hidden = false;
  std::optional<UIColor> backgroundColor;
  double cornerRadius = 0;
  double borderWidth = 0;
  UIColor borderColor = UIColor::blackColor();
  bool masksToBounds = false;
  std::shared_ptr<const UIImage> contents;
  std::string contentsGravity = kCAGravityResize;
  double contentsScale = 1;
  // Where a layer's own drawing put its contents when it drew only part of its bounds: that part
  // as fractions of the bounds. None for contents that fill the bounds, as contents set do.
  std::optional<CGRect> contentsPart;
  // The shadow the layer casts, of its whole drawing or of the path when one is set.
  UIColor shadowColor = UIColor::blackColor();
  double shadowOpacity = 0;
  CGSize shadowOffset{0, -3};
  double shadowRadius = 3;
  std::optional<CGPath> shadowPath;
  std::map<std::string, LayerValue> extra;

  // Key paths as the platform names them: "opacity", "position", "position.x", "bounds",
  // "bounds.size", "bounds.origin", "anchorPoint", "transform", "transform.scale",
  // "transform.scale.x", "transform.rotation", "transform.rotation.z", "transform.translation.x",
  // "backgroundColor", "cornerRadius", "borderWidth", "borderColor", "hidden", "contents",
  // "shadowColor", "shadowOpacity", "shadowOffset", "shadowRadius", "shadowPath" ...;
  // any other key reads and writes `extra`.
  LayerValue value(const std::string& keyPath) const;
  void setValue(const std::string& keyPath, const LayerValue& value);

  // The frame in the superlayer's coordinates: the bounds turned by the transform round the
  // anchor point and placed at the position.
  CGRect frame() const;
  // The transform from this layer's coordinates to its superlayer's.
  CGAffineTransform toSuperlayer() const;
  // Whether a shadow shows at all.
  bool castsShadow() const { return shadowOpacity > 0 && shadowColor.alpha() > 0; }
};

// Whether a built-in key path animates when it changes (the platform's animatable properties).
bool isBuiltInAnimatableKey(const std::string& keyPath);

}  // namespace zelvo::platform
