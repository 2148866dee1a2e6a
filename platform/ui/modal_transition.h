#pragma once

#include <functional>
#include <memory>

#include "platform/ui/view.h"
#include "platform/ui/view_controller_transitioning.h"

namespace zelvo::platform {

// The window subview a presented controller's view sits in, as on the platform; it leaves the
// window when the controller is dismissed.
class UITransitionView : public UIView {
 public:
  using UIView::UIView;
};

// The context of one custom modal transition: `finish` runs at the first completeTransition.
// It keeps the animator alive until the turn after that, so the animator may still act once it
// has completed.
class ModalTransitionContext : public UIViewControllerContextTransitioning,
                               public std::enable_shared_from_this<ModalTransitionContext> {
 public:
  ModalTransitionContext(const std::shared_ptr<UIView>& container, const std::shared_ptr<UIViewController>& from,
                         const std::shared_ptr<UIViewController>& to, std::function<void(bool)> finish);

  void runAnimator(std::shared_ptr<UIViewControllerAnimatedTransitioning> animator);

  std::shared_ptr<UIView> containerView() const override { return container_.lock(); }
  std::shared_ptr<UIViewController> viewControllerForKey(UITransitionContextKey key) const override;
  std::shared_ptr<UIView> viewForKey(UITransitionContextKey key) const override;
  void completeTransition(bool didComplete) override;

 private:
  std::weak_ptr<UIView> container_;
  std::weak_ptr<UIViewController> from_;
  std::weak_ptr<UIViewController> to_;
  std::function<void(bool)> finish_;
  std::shared_ptr<UIViewControllerAnimatedTransitioning> animator_;
};

}  // namespace zelvo::platform
