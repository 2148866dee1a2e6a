/*
 * Runs the life of a screen: lazy view loading, the parent and child tree, modal presentation and
 * the appearance callbacks. Presentation links are made on the root of the presenting hierarchy,
 * so presenting climbs parent_ first and then ties two controllers through presented_ and
 * presenting_. Presenting and dismissing both arrange the views, begin appearance transitions, and
 * leave a one-shot finish step that ends those transitions and settles the links. The presenter's
 * runningTransition_ can bring that step forward, and a new request calls it before trusting the
 * links. Back pointers are raw, so life tokens guard callbacks that may outlast a controller.
 */
#include "platform/ui/view_controller.h"

#include <algorithm>

#include "platform/ui/modal_transition.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

UIViewController::UIViewController() = default;

// The view, the children and the presented controller are shared and can outlive this object, so
// their raw pointers back to it are cleared. The comparisons with this spare a view or presented
// controller that has since been linked to another one.
UIViewController::~UIViewController() {
  if (view_ && view_->viewController_ == this) {
    view_->viewController_ = nullptr;
    view_->controllerResponder_ = nullptr;
  }
  for (auto& child : children_) child->parent_ = nullptr;
  if (presented_ && presented_->presenting_ == this) presented_->presenting_ = nullptr;
}

// While loadView runs, loadingView_ makes a nested call return the view set so far, possibly null,
// instead of recursing. The flag is down again before viewDidLoad, which can therefore use view()
// normally.
std::shared_ptr<UIView> UIViewController::view() {
  if (!view_ && !loadingView_) {
    loadingView_ = true;
    loadView();
    loadingView_ = false;
    // Covers a loadView override that sets no view.
    if (!view_) setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
    viewDidLoad();
  }
  return view_;
}

void UIViewController::loadView() { setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds())); }

// A view given before the first view() call means neither loadView nor viewDidLoad runs. Setting
// null unloads the controller, and the next view() call goes through both again.
void UIViewController::setView(std::shared_ptr<UIView> view) {
  if (view_ && view_->viewController_ == this) {
    view_->viewController_ = nullptr;
    view_->controllerResponder_ = nullptr;
  }
  view_ = std::move(view);
  if (view_) {
    view_->viewController_ = this;
    view_->controllerResponder_ = this;
  }
}

// Overwrites titles that were set on the two items separately. Observers are told last, when all
// three agree, and also when the title is unchanged.
void UIViewController::setTitle(std::optional<std::string> title) {
  title_ = title;
  navigationItem_->setTitle(title);
  tabBarItem_->setTitle(title);
  didChangeValueForKey("title");
}

// Null is replaced by a fresh item because tabBarItem() dereferences the pointer. Only a direct
// tab bar parent is told, not one further up.
void UIViewController::setTabBarItem(std::shared_ptr<UITabBarItem> item) {
  tabBarItem_ = item ? std::move(item) : std::make_shared<UITabBarItem>();
  if (auto* tabs = dynamic_cast<UITabBarController*>(parent_)) tabs->tabItemsChanged();
}

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
  if (!child || child.get() == this || child->parent_ == this) return;
  // Leaving the old parent first keeps the child in one children_ list at a time. parent_ is still
  // null when willMoveToParentViewController runs, and is set only after the child is listed.
  child->removeFromParentViewController();
  child->willMoveToParentViewController(this);
  children_.push_back(child);
  child->parent_ = this;
}

void UIViewController::removeFromParentViewController() {
  if (!parent_) return;
  // The parent's list may hold the last reference, so without this one the erase could destroy the
  // object before didMoveToParentViewController is called.
  auto keep = sharedAs<UIViewController>();
  auto* parent = parent_;
  auto& siblings = parent->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
  parent_ = nullptr;
  if (it != siblings.end()) siblings.erase(it);
  didMoveToParentViewController(nullptr);
}

UINavigationController* UIViewController::navigationController() const {
  for (auto* p = parent_; p; p = p->parent_) {
    if (auto* nav = dynamic_cast<UINavigationController*>(p)) return nav;
  }
  return nullptr;
}

UITabBarController* UIViewController::tabBarController() const {
  for (auto* p = parent_; p; p = p->parent_) {
    if (auto* tabs = dynamic_cast<UITabBarController*>(p)) return tabs;
  }
  return nullptr;
}

UIViewController* UIViewController::rootOfHierarchy() {
  auto* p = this;
  while (p->parent_) p = p->parent_;
  return p;
}

// Presenting stores the link on the root, so a nested child finds it by climbing: a screen in a
// navigation controller in a tab bar controller gets it from the tab bar controller.
std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
  for (auto* p = this; p; p = p->parent_) {
    if (p->presented_) return p->presented_;
  }
  return nullptr;
}

UIViewController* UIViewController::presentingViewController() const {
  for (auto* p = this; p; p = p->parent_) {
    if (p->presenting_) return p->presenting_;
  }
  return nullptr;
}

// The step is moved out before it runs, because the finish steps assign null to runningTransition_
// and would otherwise destroy the closure being executed. It also makes a nested call return at
// once.
void UIViewController::finishTransition() {
  if (!runningTransition_) return;
  auto finish = std::move(runningTransition_);
  runningTransition_ = nullptr;
  finish();
}

namespace {
// Runs a step once, whichever of its callers comes first.
std::function<void(bool)> once(std::function<void(bool)> step) {
  // The flag is shared by all copies of the returned function, so the animation's copy and the one
  // in runningTransition_ count as one. It is set before the step runs, which stops nested calls
  // too.
  auto done = std::make_shared<bool>(false);
  return [done, step = std::move(step)](bool completed) {
    if (*done) return;
    *done = true;
    step(completed);
  };
}
}  // namespace

// A refused request returns silently, without calling the completion.
void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             std::function<void()> completion) {
  if (!controller || controller->presenting_ || controller->parent_ || controller.get() == this) return;
  UIViewController* root = rootOfHierarchy();
  // This must come before presented_ is read. Ending a running dismissal clears the link and lets
  // this request through, while ending a running presentation leaves it set and the request is
  // refused.
  root->finishTransition();
  if (root->presented_) return;
  // viewIfLoaded() avoids loading the presenter's view just to ask for its window. Without a
  // window there is nothing to present over.
  auto rootView = root->viewIfLoaded();
  UIWindow* window = rootView ? rootView->window() : nullptr;
  if (!window) return;

  // The links are set before the view loads, so presentingViewController() already answers inside
  // loadView and viewDidLoad.
  root->presented_ = controller;
  controller->presenting_ = root;
  auto shown = controller->view();
  CGRect full = window->bounds();
  auto container = std::make_shared<UITransitionView>(full);
  container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  window->addSubview(container);
  controller->transitionView_ = container;
  bool custom = controller->modalPresentationStyle_ == UIModalPresentationStyle::Custom;
  std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
  if (auto delegate = controller->transitioningDelegate(); delegate && custom && animated) {
    animator = delegate->animationControllerForPresentedController(*controller, *root, *this);
  }
  // An animator puts the presented view into the container itself.
  if (!animator) container->addSubview(shown);
  if (!custom) root->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);

  // The finish step keeps neither controller alive through these captures. If either has gone by
  // then, it does nothing, completion included.
  std::weak_ptr<int> rootLife = root->lifeToken();
  std::weak_ptr<UIViewController> weakShown = controller;
  auto finish = once([root, rootLife, weakShown, custom, animated, completion](bool completed) {
    auto shownController = weakShown.lock();
    if (rootLife.expired() || !shownController) return;
    root->runningTransition_ = nullptr;
    if (!completed) {
      // Called off: as if it had never been presented.
      root->presented_.reset();
      shownController->presenting_ = nullptr;
      // The presented controller turns from Appearing to Disappearing and ends Disappeared, so it
      // never gets viewDidAppear. The presenter makes the opposite turn below, and the completion
      // is not called.
      shownController->beginAppearanceTransition(false, animated);
      if (auto v = shownController->viewIfLoaded()) v->removeFromSuperview();
      shownController->dropTransitionView();
      shownController->endAppearanceTransition();
      if (!custom) {
        root->beginAppearanceTransition(true, animated);
        root->endAppearanceTransition();
      }
      return;
    }
    // With the full-screen style the covered hierarchy leaves the window until the presented one goes.
    if (auto coveredView = root->viewIfLoaded(); !custom && coveredView && coveredView->superviewPointer()) {
      auto* parent = coveredView->superviewPointer();
      auto& siblings = parent->subviews();
      // The index is taken before the removal so that uncover() can restore the stacking order: a
      // view third among its siblings is stored as 2 and inserted at 2 again. The life token tells
      // later whether the raw superview pointer still holds.
      root->coveredIndex_ = static_cast<std::size_t>(
          std::find(siblings.begin(), siblings.end(), coveredView) - siblings.begin());
      root->coveredSuperview_ = parent;
      root->coveredSuperviewLife_ = parent->lifeToken();
      coveredView->removeFromSuperview();
    }
    if (!custom) root->endAppearanceTransition();
    shownController->endAppearanceTransition();
    if (completion) completion();
  });
  if (animator) {
    auto context = std::make_shared<ModalTransitionContext>(container, root->sharedAs<UIViewController>(), controller,
                                                            finish);
    // Registered before the animator starts, so a finish step called during runAnimator can clear
    // it. The other order would leave a stale step behind.
    root->runningTransition_ = [context] { context->completeTransition(true); };
    context->runAnimator(animator);
  } else if (animated) {
    // The start position is set without animation, one window height down: in a window 480 high
    // the view starts at y 480 and slides to 0.
    UIView::performWithoutAnimation([&] { shown->setFrame(full.offsetBy(0, full.height())); });
    // Ends the slide early. The once wrapper lets this call and the animation's own completion
    // both arrive without running the step twice.
    root->runningTransition_ = [finish, shown] {
      shown->layer().removeAllAnimations();
      finish(true);
    };
    UIView::animateWithDuration(kModalTransitionDuration, 0, UIViewAnimationOptionCurveEaseOut,
                                [&] { shown->setFrame(full); }, [finish](bool) { finish(true); });
  } else {
    shown->setFrame(full);
    finish(true);
  }
}

bool UIViewController::uncover() {
  auto coveredView = viewIfLoaded();
  // A view that still has a superview was never taken out, or is back already, so only its window
  // matters.
  if (!coveredView || coveredView->superviewPointer()) {
    coveredSuperview_ = nullptr;
    return coveredView && coveredView->window();
  }
  // If the old superview is gone, the window of the presented view serves instead. Callers must
  // therefore call this before they remove that view or reset presented_.
  UIView* parent = coveredSuperviewLife_.expired() ? nullptr : coveredSuperview_;
  if (!parent) {
    if (presented_ && presented_->viewIfLoaded()) parent = presented_->viewIfLoaded()->window();
  }
  coveredSuperview_ = nullptr;
  // A root that another root replaced on its window meanwhile stays off it.
  if (auto* window = dynamic_cast<UIWindow*>(parent); window && !presenting_ && window->rootViewController() &&
                                                      window->rootViewController().get() != this) {
    return false;
  }
  if (parent) parent->insertSubview(coveredView, coveredIndex_);
  return coveredView->window() != nullptr;
}

void UIViewController::dropTransitionView() {
  if (auto container = transitionView_.lock()) container->removeFromSuperview();
  transitionView_.reset();
}

// Takes down the whole chain above this controller without animation, deepest first. If A presents
// B and B presents C, dismissing B first removes C and puts B's view back. B is not told that it
// appears, since it is about to go itself.
void UIViewController::detachPresentations() {
  if (!presented_) return;
  finishTransition();
  presented_->detachPresentations();
  // Keeps the controller alive after presented_ is reset, for the last write to its presenting_.
  auto gone = presented_;
  uncover();
  gone->beginAppearanceTransition(false, false);
  if (auto v = gone->viewIfLoaded()) v->removeFromSuperview();
  gone->dropTransitionView();
  gone->endAppearanceTransition();
  presented_.reset();
  gone->presenting_ = nullptr;
}

// A presentation found up the parent chain goes first. Otherwise the root goes if it was presented
// itself, so a child of a presented navigation controller dismisses that whole navigation
// controller. With nothing to dismiss, the completion is not called.
void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
  std::shared_ptr<UIViewController> target = presentedViewController();
  if (!target) {
    UIViewController* root = rootOfHierarchy();
    if (root->presenting_) target = root->sharedAs<UIViewController>();
  }
  if (!target || !target->presenting_) return;
  UIViewController* presenter = target->presenting_;
  presenter->finishTransition();
  // If the step just finished was a dismissal of the same target, the link is gone and this second
  // request ends here.
  if (presenter->presented_ != target) return;
  // Must precede the window lookup: a target covered by its own presentation gets its view back
  // into the window here, and can then be animated out.
  target->detachPresentations();

  auto gone = target->viewIfLoaded();
  UIWindow* window = gone ? gone->window() : nullptr;
  bool custom = target->modalPresentationStyle_ == UIModalPresentationStyle::Custom;
  // uncover() stands first in the condition so that it runs whatever the style. A presenter that
  // does not end up in a window is not told that it appears.
  bool presenterShows = presenter->uncover() && !custom;
  if (presenterShows) presenter->beginAppearanceTransition(true, animated);
  target->beginAppearanceTransition(false, animated);
  std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
  if (auto delegate = target->transitioningDelegate(); delegate && custom && animated && window) {
    animator = delegate->animationControllerForDismissedController(*target);
  }

  // The target is captured strongly, so its view is removed and its callbacks run even if the
  // presenter is destroyed meanwhile. The presenter is touched only while its token lives.
  std::weak_ptr<int> presenterLife = presenter->lifeToken();
  auto finish = once([presenter, presenterLife, target, presenterShows, animated, completion](bool completed) {
    if (!completed) {
      // Called off: it stays presented.
      if (!presenterLife.expired()) presenter->runningTransition_ = nullptr;
      // A target that was Disappearing goes back through Appearing to Appeared. Its links and
      // container stay, and the completion is not called.
      target->beginAppearanceTransition(true, animated);
      target->endAppearanceTransition();
      if (presenterShows && !presenterLife.expired()) {
        presenter->beginAppearanceTransition(false, animated);
        presenter->endAppearanceTransition();
      }
      return;
    }
    if (auto v = target->viewIfLoaded()) v->removeFromSuperview();
    target->dropTransitionView();
    target->endAppearanceTransition();
    if (!presenterLife.expired()) {
      presenter->runningTransition_ = nullptr;
      if (presenterShows) presenter->endAppearanceTransition();
      // The appearance callbacks above can run arbitrary code, so the link is reset only if it
      // still names this target.
      if (presenter->presented_ == target) presenter->presented_.reset();
    }
    target->presenting_ = nullptr;
    // Both links are cleared by now, so the completion can present something new from the same
    // presenter.
    if (completion) completion();
  });
  if (animator) {
    auto container = target->transitionView_.lock();
    auto context = std::make_shared<ModalTransitionContext>(container ? container : gone->superview(), target,
                                                            presenter->sharedAs<UIViewController>(), finish);
    presenter->runningTransition_ = [context] { context->completeTransition(true); };
    context->runAnimator(animator);
  } else if (animated && gone && window) {
    CGRect full = window->bounds();
    presenter->runningTransition_ = [finish, gone] {
      gone->layer().removeAllAnimations();
      finish(true);
    };
    UIView::animateWithDuration(kModalTransitionDuration, 0, UIViewAnimationOptionCurveEaseIn,
                                [&] { gone->setFrame(full.offsetBy(0, full.height())); },
                                [finish](bool) { finish(true); });
  } else {
    finish(true);
  }
}

// Repeating the current direction does nothing, while the opposite one turns a running transition
// round: after Appearing comes viewWillDisappear with no viewDidAppear between. A callback may
// release the last reference to this controller, so the life token is checked before members are
// used again.
void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  auto life = lifeToken();
  if (isAppearing) {
    if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
    appearance_ = Appearance::Appearing;
    // Loads the view if needed, so that viewDidLoad comes before viewWillAppear.
    view();
    containerWillAppear(animated);
    if (life.expired()) return;
    viewWillAppear(animated);
  } else {
    if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
    appearance_ = Appearance::Disappearing;
    viewWillDisappear(animated);
  }
  if (life.expired()) return;
  appearanceAnimated_ = animated;
  for (auto* child : childrenForAppearance()) child->beginAppearanceTransition(isAppearing, animated);
}

// Has an effect only after a matching begin, and passes on the animated flag stored there. The
// state changes before the callbacks, so a nested call finds the transition already ended.
void UIViewController::endAppearanceTransition() {
  auto life = lifeToken();
  bool animated = appearanceAnimated_;
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(animated);
    if (life.expired()) return;
    containerDidAppear(animated);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(animated);
  } else {
    return;
  }
  if (life.expired()) return;
  for (auto* child : childrenForAppearance()) child->endAppearanceTransition();
}

// Counts every child as visible. A container that shows only some of them has to override this, or
// hidden ones get appearance calls too.
std::vector<UIViewController*> UIViewController::childrenForAppearance() const {
  std::vector<UIViewController*> out;
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

// The responder chain goes from the view to its controller and on to the view's superview. It
// reads view_ directly, so asking does not load the view.
UIResponder* UIViewController::nextResponder() const { return view_ ? view_->superviewPointer() : nullptr; }

}  // namespace zelvo::platform
