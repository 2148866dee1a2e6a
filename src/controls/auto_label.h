#pragma once

#include "platform/ui/label.h"

namespace zelvo {

// A label that wraps at its own width: every layout makes its width the preferred one.
class AutoLabel : public platform::UILabel {
 public:
  using platform::UILabel::UILabel;

  void layoutSubviews() override {
    setPreferredMaxLayoutWidth(bounds().width());
    platform::UILabel::layoutSubviews();
  }
};

}  // namespace zelvo
