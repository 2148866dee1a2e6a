#pragma once

#include <vector>

#include "platform/ui/layer.h"

namespace zelvo::platform {

// A layer filled with a linear gradient between two points given in unit coordinates of its
// bounds (0, 0 top left; 1, 1 bottom right).
class CAGradientLayer : public CALayer {
 public:
  CAGradientLayer();
  static std::shared_ptr<CAGradientLayer> layer() { return std::make_shared<CAGradientLayer>(); }

  std::vector<UIColor> colors() const;
  void setColors(std::vector<UIColor> colors) { setValueForKey("colors", std::move(colors)); }
  // Empty: spread evenly.
  std::vector<double> locations() const;
  void setLocations(std::vector<double> locations) { setValueForKey("locations", std::move(locations)); }
  CGPoint startPoint() const;
  void setStartPoint(CGPoint p) { setValueForKey("startPoint", p); }
  CGPoint endPoint() const;
  void setEndPoint(CGPoint p) { setValueForKey("endPoint", p); }

 protected:
  void renderOwnContent(CGContext& context, const LayerProperties& shown) const override;
};

}  // namespace zelvo::platform
