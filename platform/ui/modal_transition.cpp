/*
 * Carries one transition from the animator's start to its completion. runAnimator() passes this
 * context to the animator, which reports back through completeTransition(). The container and
 * controllers are held weakly, so lookups give null once they are gone.
 */
#include "platform/ui/modal_transition.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/view_controller.h"

namespace zelvo::platform {

ModalTransitionContext::ModalTransitionContext(const std::shared_ptr<UIView>& container,
                                               const std::shared_ptr<UIViewController>& from,
                                               const std::shared_ptr<UIViewController>& to,
                                               std::function<void(bool)> finish)
    : container_(container), from_(from), to_(to), finish_(std::move(finish)) {}

std::shared_ptr<UIViewController> ModalTransitionContext::viewControllerForKey(UITransitionContextKey key) const {
  return (key == UITransitionContextKey::From ? from_ : to_).lock();
}

std::shared_ptr<UIView> ModalTransitionContext::viewForKey(UITransitionContextKey key) const {
  auto controller = viewControllerForKey(key);
  return controller ? controller->view() : nullptr;
}

void ModalTransitionContext::runAnimator(std::shared_ptr<UIViewControllerAnimatedTransitioning> animator) {
  // Stored before the animation starts, because an animator may complete within the call. The
  // context must already be owned by a shared_ptr for shared_from_this().
  animator_ = std::move(animator);
  auto self = std::static_pointer_cast<UIViewControllerContextTransitioning>(shared_from_this());
  animator_->animateTransition(self);
}

void ModalTransitionContext::completeTransition(bool didComplete) {
  // Emptied before the call, so a repeated or nested completion does not run it again.
  auto finish = std::move(finish_);
  finish_ = nullptr;
  if (finish) finish(didComplete);
  // The empty task only holds the animator, whose own method may still be running.
  if (animator_) RunLoop::main().dispatchAsync([animator = std::move(animator_)] {});
}

}  // namespace zelvo::platform
