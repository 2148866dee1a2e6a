#pragma once

#include <memory>
#include <string>

#include "platform/ui/animation.h"

namespace zelvo::platform {

// The animation block being run by UIView::animateWithDuration, if any: property changes made
// inside it become animations with its timing.
class ViewAnimationBlock {
 public:
  virtual ~ViewAnimationBlock() = default;
  // A new animation of the key for this block (from what is on screen to the model value),
  // counted for the block's completion.
  virtual std::shared_ptr<CAAnimation> makeAnimation(const std::string& key) = 0;
};

// The innermost block running, or nullptr; also nullptr inside performWithoutAnimation.
ViewAnimationBlock* currentViewAnimationBlock();
// Whether view property changes are being made without animation on purpose.
bool viewAnimationsSuppressed();

}  // namespace zelvo::platform
