#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/layer.h"

namespace zelvo {

// A two-colour linear gradient over the layer: direction 0 top to bottom, 1 left to right,
// 2 bottom to top, 3 right to left, from the start colour to the end colour. It draws nothing
// until both colours are set, nor for another direction.
class GradientLayer : public platform::CALayer {
 public:
  static std::shared_ptr<GradientLayer> layer() { return std::make_shared<GradientLayer>(); }

  const std::optional<platform::UIColor>& startColor() const { return startColor_; }
  void setStartColor(std::optional<platform::UIColor> color);
  const std::optional<platform::UIColor>& endColor() const { return endColor_; }
  void setEndColor(std::optional<platform::UIColor> color);
  std::int64_t direction() const { return direction_; }
  void setDirection(std::int64_t direction);

  void drawInContext(platform::CGContext& context) override;

 private:
  std::optional<platform::UIColor> startColor_;
  std::optional<platform::UIColor> endColor_;
  std::int64_t direction_ = 0;
};

}  // namespace zelvo
