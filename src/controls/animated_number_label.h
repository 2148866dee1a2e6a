#pragma once

#include <memory>

#include "platform/ui/view.h"
#include "src/controls/number_layer.h"

namespace zelvo {

// A view that shows a number through a number layer, counting to each new value.
class AnimatedNumberLabel : public platform::UIView {
 public:
  AnimatedNumberLabel() : AnimatedNumberLabel(platform::CGRect{}) {}
  explicit AnimatedNumberLabel(const platform::CGRect& frame);

  const std::shared_ptr<NumberLayer>& numberLayer() const { return numberLayer_; }
  // A new number layer (0, "Helvetica" 14, black) fills the new frame in place of the old one.
  void setFrame(const platform::CGRect& frame) override;
  void setNumber(double number);

 private:
  void replaceNumberLayer();
  std::shared_ptr<NumberLayer> numberLayer_;
};

}  // namespace zelvo
