#pragma once

#include "platform/ui/layer.h"

namespace zelvo {

// The dotted guide line down the left of a chapter tree: grey dots 5 points across, one every
// 10 points from the layer's top for drawHeight points.
class SublineLayer : public platform::CALayer {
 public:
  double drawHeight() const { return drawHeight_; }
  // Takes effect at the next display.
  void setDrawHeight(double height) { drawHeight_ = height; }

  void display() override;

 private:
  double drawHeight_ = 0;
};

}  // namespace zelvo
