#pragma once

#include <memory>

namespace zelvo::platform {

class UIView;
class UIViewController;

enum class UIModalPresentationStyle { FullScreen = 0, Custom = 4, OverFullScreen = 5 };

enum class UITransitionContextKey { From, To };

// What the animator of a custom modal transition works with: the container view in the window
// that the transition happens in, the controller (and view) it goes from and the one it goes to.
// Presenting, "from" is the presenter and "to" the presented controller; dismissing, the other
// way round. The animator puts the views into the container as it likes (the presented view
// is not in it yet when a presentation starts) and calls completeTransition once when done;
// after a dismissal the container leaves the window with whatever is still in it.
class UIViewControllerContextTransitioning {
 public:
  virtual ~UIViewControllerContextTransitioning() = default;
  virtual std::shared_ptr<UIView> containerView() const = 0;
  virtual std::shared_ptr<UIViewController> viewControllerForKey(UITransitionContextKey key) const = 0;
  virtual std::shared_ptr<UIView> viewForKey(UITransitionContextKey key) const = 0;
  virtual bool isAnimated() const { return true; }
  // false: the transition did not happen, and everything goes back to how it was.
  virtual void completeTransition(bool didComplete) = 0;
};

class UIViewControllerAnimatedTransitioning {
 public:
  virtual ~UIViewControllerAnimatedTransitioning() = default;
  virtual double transitionDuration(UIViewControllerContextTransitioning* context) = 0;
  virtual void animateTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) = 0;
};

// Gives the animators of a controller presented with the custom style; without one (nullptr)
// the standard transition runs.
class UIViewControllerTransitioningDelegate {
 public:
  virtual ~UIViewControllerTransitioningDelegate() = default;
  virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
      UIViewController& presented, UIViewController& presenting, UIViewController& source) {
    return nullptr;
  }
  virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
      UIViewController& dismissed) {
    return nullptr;
  }
};

}  // namespace zelvo::platform
