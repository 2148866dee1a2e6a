/*
 * Answers a hit test inside its bounds with the receiving view, provided that view is still alive.
 */
#include "src/controls/touch_pass_through_view.h"

namespace zelvo {

std::shared_ptr<platform::UIView> TouchPassThroughView::hitTest(platform::CGPoint point,
                                                                const platform::UIEvent* event) {
  auto target = passView();
  if (!target || !pointInside(point, event)) return nullptr;
  return target;
}

}  // namespace zelvo
