#pragma once

#include <memory>

#include "platform/ui/view_controller_transitioning.h"

namespace zelvo {

// The list picker's own modal transition: presenting grows the picker from the centre of the key
// window, dismissing slides it off to the right and gives the opener's view back to the window.
class ZVTransitionAnimator : public platform::UIViewControllerAnimatedTransitioning {
 public:
  static constexpr double kDuration = 0.5;

  explicit ZVTransitionAnimator(bool presenting = false) : presenting_(presenting) {}

  bool presenting() const { return presenting_; }
  void setPresenting(bool presenting) { presenting_ = presenting; }

  double transitionDuration(platform::UIViewControllerContextTransitioning*) override { return kDuration; }
  void animateTransition(const std::shared_ptr<platform::UIViewControllerContextTransitioning>& context) override;

 private:
  bool presenting_;
};

}  // namespace zelvo
