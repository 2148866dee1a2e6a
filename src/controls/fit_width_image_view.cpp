/*
 * Derives the height from the width in bounds, not the size passed in: 300 wide with a 600 by 400
 * picture gives 200.
 */
#include "src/controls/fit_width_image_view.h"

namespace zelvo {

platform::CGSize FitWidthImageView::sizeThatFits(platform::CGSize) const {
  const auto current = bounds().size;
  const auto& picture = image();
  if (!picture || picture->size().width <= 0) return current;
  return {current.width, current.width / picture->size().width * picture->size().height};
}

}  // namespace zelvo
