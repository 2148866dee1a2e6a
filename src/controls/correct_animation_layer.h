#pragma once

#include <memory>

#include "platform/ui/layer.h"

namespace zelvo {

// A layer that lays a half-circle path round its centre. The path is only laid, never painted,
// so the layer shows nothing.
class CorrectAnimationLayer : public platform::CALayer {
 public:
  static std::shared_ptr<CorrectAnimationLayer> layer() { return std::make_shared<CorrectAnimationLayer>(); }

  double strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(double width) { strokeWidth_ = width; }

  void drawInContext(platform::CGContext& context) override;

 private:
  double strokeWidth_ = 0;
};

}  // namespace zelvo
