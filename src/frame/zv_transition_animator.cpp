/*
 * Animates both directions of the picker's modal transition; presenting_ selects the direction, so
 * it has to be set before the transition starts. Each path ends in completeTransition, without
 * which UIKit would keep waiting for the transition.
 */
#include "src/frame/zv_transition_animator.h"

#include "platform/ui/application.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace zelvo {

using platform::CGAffineTransform;
using platform::UITransitionContextKey;
using platform::UIView;

void ZVTransitionAnimator::animateTransition(
    const std::shared_ptr<platform::UIViewControllerContextTransitioning>& context) {
  auto container = context->containerView();
  // The opener is the From view when presenting and the To view when dismissing, so the code below
  // can go by role.
  auto opener = context->viewForKey(presenting_ ? UITransitionContextKey::From : UITransitionContextKey::To);
  auto picker = context->viewForKey(presenting_ ? UITransitionContextKey::To : UITransitionContextKey::From);
  if (!container || !opener || !picker) {
    context->completeTransition(true);
    return;
  }
  // The opener takes no touches while the picker is up and gets them back on dismissal.
  opener->setUserInteractionEnabled(!presenting_);
  container->addSubview(opener);
  // Added last, so the picker lies above the opener.
  container->addSubview(picker);
  if (presenting_) {
    if (auto key = platform::UIApplication::sharedApplication().keyWindow()) picker->setFrame(key->bounds());
    // Set after the frame, because a view's frame is not meaningful once its transform is not the
    // identity.
    picker->setTransform(CGAffineTransform::makeScale(0, 0));
  } else {
    picker->setTransform(CGAffineTransform::identity());
  }
  // Copied so that a later setPresenting cannot change the direction before the completion block
  // runs.
  const bool presenting = presenting_;
  UIView::animateWithDuration(
      kDuration,
      [picker, presenting] {
        if (presenting) {
          picker->setTransform(CGAffineTransform::identity());
        } else {
          auto frame = picker->frame();
          // A picker 375 wide at x 0 ends at x 375.
          picker->setFrame(frame.offsetBy(frame.width(), 0));
        }
      },
      [context, opener, presenting](bool) {
        context->completeTransition(true);
        if (presenting) return;
        if (auto key = platform::UIApplication::sharedApplication().keyWindow()) key->addSubview(opener);
      });
}

}  // namespace zelvo
