#pragma once

#include <memory>

#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/text_layer.h"

namespace zelvo {

// A control with a blue-bordered, rounded background layer and a text layer that reads "xxx".
// The title label is kept for the caller and never shown.
class RoundedButton : public platform::UIControl {
 public:
  RoundedButton() : RoundedButton(platform::CGRect{}) {}
  explicit RoundedButton(const platform::CGRect& frame);

  const std::shared_ptr<platform::UILabel>& title() const { return title_; }
  void setTitle(std::shared_ptr<platform::UILabel> title) { title_ = std::move(title); }
  const std::shared_ptr<platform::CALayer>& backgroundLayer() const { return backgroundLayer_; }
  const std::shared_ptr<platform::CATextLayer>& labelLayer() const { return labelLayer_; }

  // Sublayers made earlier keep their frames.
  void setFrame(const platform::CGRect& frame) override;

 private:
  void styleBorder(platform::CALayer& layer);
  void addMissingSublayers(const platform::CGRect& frame, bool fillBackground);

  std::shared_ptr<platform::CALayer> backgroundLayer_;
  std::shared_ptr<platform::CATextLayer> labelLayer_;
  std::shared_ptr<platform::UILabel> title_;
};

}  // namespace zelvo
