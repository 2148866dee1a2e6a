#pragma once

#include "platform/ui/image_view.h"

namespace zelvo {

// An image view whose size-to-fit keeps its width and takes the height of the picture's aspect
// ratio; without a picture it keeps its size.
class FitWidthImageView : public platform::UIImageView {
 public:
  using UIImageView::UIImageView;

  platform::CGSize sizeThatFits(platform::CGSize size) const override;
};

}  // namespace zelvo
