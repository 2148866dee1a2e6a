/*
 * Runs a stack of child screens under a navigation bar, and moves between them by push, pop,
 * wholesale replacement or an edge drag. The stack methods work out the next stack and hand it to
 * changeStack, which updates membership, bar and views and then slides the screens. The drag takes
 * its own path through handleInteractivePop and finishInteractivePop, and changes the stack only
 * once the pop completes. Both paths share transitioning_, interactive_ and runningTransition_,
 * which keep layout away from moving views and let a transition be ended early. Their closing step
 * restores resting frames, balances the appearance calls and tells the delegate.
 */
#include "platform/ui/navigation_controller.h"

#include <algorithm>

#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

namespace {

constexpr double kCoveredShift = 0.3;  // how far the screen underneath sits to the left

// A transition's last step, run once by whichever comes first: the animation's end or a forced
// finish. Only the controller keeps it (in runningTransition_); the animation's completion, which
// the moving views' layers keep, reaches it weakly, so a transition cut short leaves no cycle
// through the screens it carries.
using TransitionStep = std::shared_ptr<std::function<void()>>;

TransitionStep once(std::function<void()> step) {
  // The flag sits behind a shared pointer, so copies of the function share it. It is set before
  // the step runs, so a call made from inside the step does nothing.
  auto done = std::make_shared<bool>(false);
  return std::make_shared<std::function<void()>>([done, step = std::move(step)] {
    if (*done) return;
    *done = true;
    step();
  });
}

std::function<void(bool)> whileKept(const TransitionStep& step) {
  return [weak = std::weak_ptr(step)](bool) {
    // The locked pointer keeps the step alive while it runs, although the step itself clears
    // runningTransition_. If the controller has already dropped the step, the completion does
    // nothing.
    if (auto step = weak.lock()) (*step)();
  };
}

// The pop gesture begins only when there is something to go back to and nothing else moves.
class InteractivePopDelegate : public UIGestureRecognizerDelegate {
 public:
  explicit InteractivePopDelegate(UINavigationController* nav) : nav_(nav) {}
  bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override {
    return nav_->viewControllers().size() > 1 && !nav_->isTransitioning();
  }

 private:
  UINavigationController* nav_;
};

}  // namespace

// The controller's view: it lays the children and the bar out.
class NavigationContainerView : public UIView {
 public:
  NavigationContainerView(const CGRect& frame, UINavigationController* nav) : UIView(frame), nav_(nav) {}
  void layoutSubviews() override {
    // The controller's destructor nulls nav_, because the view is shared and may outlive the
    // controller.
    if (nav_) nav_->layoutContainer();
  }
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override {
    if (nav_ && &recognizer == nav_->pop_.get()) {
      // Whatever delegate the recogniser has, a pop needs a screen below and a still stack.
      return nav_->viewControllers().size() > 1 && !nav_->transitioning_ && !nav_->interactive_;
    }
    return true;
  }
  UINavigationController* nav_;
};

UINavigationController::UINavigationController(std::shared_ptr<UIViewController> root) {
  bar_ = std::make_shared<UINavigationBar>();
  bar_->setBarPosition(UIBarPosition::TopAttached);
  // The bar, the recogniser and the container view hold plain references to this controller, which
  // the destructor has to undo.
  bar_->onBack = [this] { popViewControllerAnimated(true); };
  pop_ = std::make_shared<UIScreenEdgePanGestureRecognizer>();
  pop_->setEdges(UIRectEdgeLeft);
  popDelegate_ = std::make_shared<InteractivePopDelegate>(this);
  pop_->setDelegate(popDelegate_);
  pop_->addTarget([this](UIGestureRecognizer&) { handleInteractivePop(); });
  // The root joins without going through changeStack: no view is loaded here, and loadView places
  // it later. The delegate hears of it through containerWillAppear and containerDidAppear.
  if (root) {
    addChildViewController(root);
    root->didMoveToParentViewController(this);
    updateBar();
  }
}

// Cuts the ties by which shared objects could still call back into this controller: the view's
// nav_, the bar's onBack, and the recogniser's target, delegate and view. Anything new that
// captures this and is handed to a shared object needs undoing here too, or a life token.
UINavigationController::~UINavigationController() {
  if (auto v = viewIfLoaded()) {
    if (auto* container = dynamic_cast<NavigationContainerView*>(v.get())) container->nav_ = nullptr;
  }
  bar_->onBack = nullptr;
  pop_->removeTarget(nullptr);
  pop_->setDelegate({});
  if (auto* v = pop_->view()) v->removeGestureRecognizer(pop_.get());
}

void UINavigationController::loadView() {
  auto container = std::make_shared<NavigationContainerView>(UIScreen::mainScreen().bounds(), this);
  // The view is set before anything is measured, since barFrame and frameForChild read the loaded
  // view's bounds and otherwise fall back to the screen's.
  setView(container);
  container->addGestureRecognizer(pop_);
  bar_->setFrame(barFrame(barHidden_));
  bar_->setHidden(barHidden_);
  container->addSubview(bar_);
  // Screens go below the bar so that it stays on top of them; changeStack keeps the same order
  // when it inserts views.
  if (auto top = topViewController()) container->insertSubviewBelow(top->view(), bar_.get());
  layoutContainer();
}

CGRect UINavigationController::barFrame(bool hidden) const {
  double width = viewIfLoaded() ? viewIfLoaded()->bounds().width() : UIScreen::mainScreen().bounds().width();
  double top = UIScreen::mainScreen().statusBarHeight();
  // A hidden bar rests just above the top edge, so showing or hiding it with animation is a plain
  // slide between two frames.
  if (hidden) top = -kNavigationBarHeight;
  return CGRect::make(0, top, width, kNavigationBarHeight);
}

// The resting frame of a child, from which each slide is measured as an offset. With a 480-point
// view, a 20-point status bar and a 44-point bar, a child below the bar gets top 64 and height
// 416; with the bar hidden it gets all 480. The height never drops below zero in a very short
// view.
CGRect UINavigationController::frameForChild(const UIViewController& child) const {
  auto v = viewIfLoaded();
  CGRect b = v ? v->bounds() : UIScreen::mainScreen().bounds();
  bool underBar = !barHidden_ &&
                  ((!bar_->isTranslucent() && !child.extendedLayoutIncludesOpaqueBars()) ||
                   !(child.edgesForExtendedLayout() & 1));
  double top = underBar ? UIScreen::mainScreen().statusBarHeight() + kNavigationBarHeight : 0;
  return CGRect::make(0, top, b.width(), std::max(0.0, b.height() - top));
}

void UINavigationController::layoutContainer() {
  auto v = viewIfLoaded();
  if (!v) return;
  // While screens slide or follow a finger their frames belong to the transition, and a layout
  // pass would snap them to rest. The closing step sets the top screen's frame again.
  if (!transitioning_ && !interactive_) {
    bar_->setFrame(barFrame(barHidden_));
    if (auto top = topViewController(); top && top->isViewLoaded()) top->view()->setFrame(frameForChild(*top));
  }
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
  auto& stack = childViewControllers();
  return stack.empty() ? nullptr : stack.back();
}

// What the stack itself presents wins over what its top screen presents; an empty stack gives
// nullptr.
std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
  if (auto presented = presentedViewController()) return presented;
  auto top = topViewController();
  if (top) {
    if (auto presented = top->presentedViewController()) return presented;
  }
  return top;
}

std::vector<UIViewController*> UINavigationController::childrenForAppearance() const {
  // During a drag both screens get their appearance calls by hand in handleInteractivePop and the
  // closing step, so none is offered for forwarding.
  if (interactive_) return {};
  auto top = topViewController();
  if (top) return {top.get()};
  return {};
}

bool UINavigationController::isVisible() const {
  auto v = viewIfLoaded();
  return v && v->window() && isAppearingOrAppeared();
}

bool UINavigationController::wantsBottomBarHidden() const {
  auto& stack = childViewControllers();
  // Starts at 1 because the root's own wish does not count. One asking screen anywhere above the
  // root is enough: in a stack of A, B, C where only B asks, the bar stays hidden under C too.
  for (std::size_t i = 1; i < stack.size(); ++i) {
    if (stack[i]->hidesBottomBarWhenPushed()) return true;
  }
  return false;
}

void UINavigationController::updateBar() {
  auto& stack = childViewControllers();
  if (stack.empty()) {
    bar_->showItem(nullptr, nullptr);
    return;
  }
  // The second item is that of the screen a pop would return to, and is null when only the root is
  // left.
  auto below = stack.size() > 1 ? stack[stack.size() - 2]->sharedNavigationItem() : nullptr;
  bar_->showItem(stack.back()->sharedNavigationItem(), below);
}

void UINavigationController::updateTabBar() {
  if (auto* tabs = tabBarController()) tabs->updateTabBarVisibility();
}

void UINavigationController::containerWillAppear(bool animated) {
  // Reports a top screen only if it differs from the last one reported, so a stack that disappears
  // and comes back with the same top stays silent. lastShown_ is left alone here; updating it now
  // would silence containerDidAppear.
  if (auto top = topViewController(); top && lastShown_.lock() != top) {
    if (auto d = delegate()) d->navigationControllerWillShowViewController(*this, *top, animated);
  }
}

void UINavigationController::containerDidAppear(bool animated) {
  if (auto top = topViewController(); top && lastShown_.lock() != top) {
    lastShown_ = top;
    if (auto d = delegate()) d->navigationControllerDidShowViewController(*this, *top, animated);
  }
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
  // A controller that already has a parent is ignored, so pushing the same one twice adds it once.
  if (!controller || controller->parentViewController()) return;
  finishTransition();
  // A copy, since changeStack compares the new stack with the old one still held in children_.
  auto next = childViewControllers();
  next.push_back(controller);
  changeStack(std::move(next), animated, Direction::Push);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
  finishTransition();
  auto next = childViewControllers();
  // The root cannot be popped; the caller gets nullptr.
  if (next.size() <= 1) return nullptr;
  auto popped = next.back();
  next.pop_back();
  changeStack(std::move(next), animated, Direction::Pop);
  return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
  finishTransition();
  auto& stack = childViewControllers();
  if (stack.size() <= 1) return {};
  return popToViewController(stack.front().get(), animated);
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const UIViewController* controller, bool animated) {
  finishTransition();
  auto stack = childViewControllers();
  auto it = std::find_if(stack.begin(), stack.end(), [&](auto& c) { return c.get() == controller; });
  // Nothing happens if the controller is not in the stack or is already on top. Otherwise, popping
  // A, B, C, D to B returns C and D in stack order and leaves A and B.
  if (it == stack.end() || it + 1 == stack.end()) return {};
  std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack.end());
  std::vector<std::shared_ptr<UIViewController>> next(stack.begin(), it + 1);
  changeStack(std::move(next), animated, Direction::Pop);
  return popped;
}

void UINavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                                                bool animated) {
  finishTransition();
  std::erase(controllers, nullptr);
  auto old = topViewController();
  // The direction follows the new top: one absent from the old stack slides in as a push, one
  // already there is uncovered as a pop. Going from A, B to A, C pushes, from A, B, C to A, B
  // pops, and an empty list counts as a pop.
  bool isPush = !controllers.empty() &&
                std::find(childViewControllers().begin(), childViewControllers().end(), controllers.back()) ==
                    childViewControllers().end();
  changeStack(std::move(controllers), animated && old, isPush ? Direction::Push : Direction::Pop);
}

// The common path of every stack change except the interactive pop. Membership and the bar change
// at once, while views and the old top's departure wait for the closing step. Callers finish a
// running transition first, so that two never overlap. The life token is taken before any outside
// code runs, because a delegate may release this controller.
void UINavigationController::changeStack(std::vector<std::shared_ptr<UIViewController>> next, bool animated,
                                         Direction direction) {
  auto life = lifeToken();
  auto oldTop = topViewController();
  auto newTop = next.empty() ? nullptr : next.back();
  // Children that leave, children that join.
  std::vector<std::shared_ptr<UIViewController>> leaving, joining;
  for (auto& c : childViewControllers()) {
    if (std::find(next.begin(), next.end(), c) == next.end()) leaving.push_back(c);
  }
  for (auto& c : next) {
    // A controller already parented here merely changes position and gets no parent callbacks.
    if (c->parentViewController() != this) joining.push_back(c);
  }
  for (auto& c : joining) {
    c->removeFromParentViewController();
    c->willMoveToParentViewController(this);
  }
  for (auto& c : leaving) c->willMoveToParentViewController(nullptr);
  children_ = next;
  for (auto& c : next) c->parent_ = this;
  for (auto& c : leaving) {
    // Covered screens leave at once since nothing shows them move. The old top keeps its parent
    // until its slide has ended.
    if (c != oldTop) {
      c->parent_ = nullptr;
      if (auto v = c->viewIfLoaded()) v->removeFromSuperview();
      c->didMoveToParentViewController(nullptr);
    }
  }
  // The second half of the parent callbacks, held back until the views have settled. The parent
  // check spares an old top that has gained another parent in the meantime.
  auto finishMembership = [this, joining, leaving, oldTop, newTop] {
    for (auto& c : leaving) {
      if (c == oldTop && c->parent_ == this) c->parent_ = nullptr;
      if (c == oldTop) c->didMoveToParentViewController(nullptr);
    }
    for (auto& c : joining) c->didMoveToParentViewController(this);
  };
  updateBar();
  updateTabBar();
  // Only screens beneath the top changed, or both stacks were empty, so there is no view to move
  // and no appearance to report.
  if (oldTop == newTop) {
    finishMembership();
    return;
  }
  auto container = viewIfLoaded();
  bool visible = isVisible();
  if (newTop && visible) {
    if (auto d = delegate()) d->navigationControllerWillShowViewController(*this, *newTop, animated);
    if (life.expired()) return;
  }
  // With no view loaded there is nothing to place; loadView will add whichever screen is then on
  // top.
  if (!container) {
    finishMembership();
    return;
  }
  std::shared_ptr<UIView> newView = newTop ? newTop->view() : nullptr;
  std::shared_ptr<UIView> oldView = oldTop && oldTop->isViewLoaded() ? oldTop->viewIfLoaded() : nullptr;
  CGRect full = newTop ? frameForChild(*newTop) : CGRect{};
  double width = container->bounds().width();
  if (newView) {
    UIView::performWithoutAnimation([&] { newView->setFrame(full); });
    // A pushed screen covers the old one, and a popped one lies beneath it and is uncovered. With
    // no old view in the container, the new one just goes under the bar.
    if (oldView && oldView->superviewPointer() == container.get()) {
      if (direction == Direction::Push) {
        container->insertSubviewAbove(newView, oldView.get());
      } else {
        container->insertSubviewBelow(newView, oldView.get());
      }
    } else {
      container->insertSubviewBelow(newView, bar_.get());
    }
  }
  // A slide needs both views and a stack on screen. Otherwise the same steps run in one go.
  bool animate = animated && visible && oldView && newView;
  if (visible) {
    if (oldTop) oldTop->beginAppearanceTransition(false, animate);
    if (newTop) newTop->beginAppearanceTransition(true, animate);
  }
  std::weak_ptr<UIViewController> weakNew = newTop;
  // Closes animated, unanimated and cut-short transitions alike. It captures visible and animate
  // from the start, so each begun appearance call is matched by exactly one end call, even if the
  // stack has left its window by then.
  auto finish = once([this, life, oldTop, weakNew, oldView, visible, animate, finishMembership] {
    if (life.expired()) return;
    auto newTop = weakNew.lock();
    transitioning_ = false;
    runningTransition_ = nullptr;
    // The old view stays if the new top uses that very view.
    if (oldView && (!newTop || oldView != newTop->viewIfLoaded())) oldView->removeFromSuperview();
    if (auto v = viewIfLoaded(); v && newTop && newTop->isViewLoaded()) {
      // The bounds or the bar may have changed during the slide, when layout left the screens
      // alone, so the frame is worked out afresh.
      UIView::performWithoutAnimation([&] { newTop->view()->setFrame(frameForChild(*newTop)); });
    }
    if (visible) {
      if (oldTop) oldTop->endAppearanceTransition();
      if (newTop) newTop->endAppearanceTransition();
    }
    finishMembership();
    if (visible && newTop) {
      // Recorded before the delegate hears of it, so that containerDidAppear does not report the
      // same screen again.
      lastShown_ = newTop;
      if (auto d = delegate()) d->navigationControllerDidShowViewController(*this, *newTop, animate);
    }
  });
  if (!animate) {
    (*finish)();
    return;
  }
  transitioning_ = true;
  UIView::performWithoutAnimation([&] {
    if (direction == Direction::Push) {
      // The starting place is set without animation, or the view would animate towards it. On a
      // 320-point width a pushed screen starts 320 to the right, and an uncovered one 96 to the
      // left.
      newView->setFrame(full.offsetBy(width, 0));
    } else {
      newView->setFrame(full.offsetBy(-width * kCoveredShift, 0));
    }
  });
  CGRect oldFrame = oldView->frame();
  // Ends the slide early: the animations go first, so the closing step's frames are not overridden
  // by a layer still moving. Should the animation's completion come as well, the guard in once
  // ignores it.
  runningTransition_ = [finish, oldView, newView] {
    oldView->layer().removeAllAnimations();
    newView->layer().removeAllAnimations();
    (*finish)();
  };
  UIView::animateWithDuration(
      kNavigationTransitionDuration, 0, UIViewAnimationOptionCurveEaseInOut,
      [&] {
        newView->setFrame(full);
        oldView->setFrame(direction == Direction::Push ? oldFrame.offsetBy(-width * kCoveredShift, 0)
                                                       : oldFrame.offsetBy(width, 0));
      },
      whileKept(finish));
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  if (hidden == barHidden_) return;
  barHidden_ = hidden;
  auto container = viewIfLoaded();
  if (!container) return;
  auto top = topViewController();
  // Without a window there is nothing to see, so the change is applied directly even if animation
  // was asked for.
  if (!animated || !container->window()) {
    bar_->setHidden(hidden);
    bar_->setFrame(barFrame(hidden));
    if (top && top->isViewLoaded() && !transitioning_) top->view()->setFrame(frameForChild(*top));
    return;
  }
  // The bar must be visible while it slides, in either direction; on a hide it is marked hidden
  // only at the end.
  bar_->setHidden(false);
  auto life = lifeToken();
  UIView::animateWithDuration(
      UINavigationControllerHideShowBarDuration, 0, 0,
      [&] {
        bar_->setFrame(barFrame(hidden));
        if (top && top->isViewLoaded() && !transitioning_) top->view()->setFrame(frameForChild(*top));
      },
      [this, life](bool) {
        // The flag is read again because a show may have come during the hide. Its bar must not
        // vanish when the older animation completes.
        if (!life.expired() && barHidden_) bar_->setHidden(true);
      });
}

void UINavigationController::handleInteractivePop() {
  auto state = pop_->state();
  auto container = viewIfLoaded();
  if (!container) return;
  double width = container->bounds().width();
  if (state == UIGestureRecognizer::State::Began) {
    auto& stack = childViewControllers();
    if (stack.size() < 2 || transitioning_) return;
    // Set before the views are touched: from here layoutContainer and childrenForAppearance leave
    // both screens alone. The stack itself stays as it is, since the drag may still be abandoned.
    interactive_ = Interactive{stack.back(), stack[stack.size() - 2]};
    auto belowView = interactive_->below->view();
    UIView::performWithoutAnimation([&] {
      belowView->setFrame(frameForChild(*interactive_->below).offsetBy(-width * kCoveredShift, 0));
    });
    container->insertSubviewBelow(belowView, interactive_->top->view().get());
    if (auto d = delegate()) d->navigationControllerWillShowViewController(*this, *interactive_->below, true);
    interactive_->top->beginAppearanceTransition(false, true);
    interactive_->below->beginAppearanceTransition(true, true);
    return;
  }
  // Also drops the later events of a drag whose start was refused above.
  if (!interactive_) return;
  // Clamped so that the top screen never moves left of its resting place or past the right edge.
  double x = std::clamp(pop_->translationInView(container.get()).x, 0.0, width);
  if (state == UIGestureRecognizer::State::Changed) {
    UIView::performWithoutAnimation([&] {
      interactive_->top->view()->setFrame(frameForChild(*interactive_->top).offsetBy(x, 0));
      // The lower screen moves at 0.3 of the finger's speed, so that both arrive together. On a
      // 320-point width it starts at -96, stands at -72 when x is 80, and reaches 0 when x is 320.
      interactive_->below->view()->setFrame(
          frameForChild(*interactive_->below).offsetBy(-width * kCoveredShift * (1 - x / width), 0));
    });
    return;
  }
  double velocity = pop_->velocityInView(container.get()).x;
  // The pop completes on a release past half the width or on a rightward flick faster than 500. On
  // 320 points, a slow release at 170 completes and one at 100 goes back. A drag that ends in any
  // state but Ended goes back too.
  bool complete = state == UIGestureRecognizer::State::Ended && (x > width / 2 || velocity > 500);
  finishInteractivePop(complete, velocity);
}

// Needs a loaded view and an engaged interactive_, both of which handleInteractivePop has checked.
void UINavigationController::finishInteractivePop(bool complete, double) {
  auto container = viewIfLoaded();
  // A copy, because the closing step resets interactive_ while still using both screens.
  auto pop = *interactive_;
  double width = container->bounds().width();
  double x = pop.top->view()->frame().minX() - frameForChild(*pop.top).minX();
  // The share of the way still to go, which scales the duration. Released at 240 of 320 and
  // completing, 0.25 remains, so the slide takes 0.35 * 0.25 = 0.0875 seconds; the 0.05 floor
  // below keeps very short ones visible.
  double remaining = complete ? (width - x) / width : x / width;
  transitioning_ = true;
  auto life = lifeToken();
  auto finish = once([this, life, pop, complete] {
    if (life.expired()) return;
    transitioning_ = false;
    runningTransition_ = nullptr;
    interactive_.reset();
    if (complete) {
      pop.top->view()->removeFromSuperview();
      pop.top->willMoveToParentViewController(nullptr);
      // Only now does the screen leave the stack. The bar and tab bar are updated after this
      // because they read the shortened stack.
      std::erase(children_, pop.top);
      pop.top->parent_ = nullptr;
      updateBar();
      updateTabBar();
      pop.top->endAppearanceTransition();
      pop.below->endAppearanceTransition();
      pop.top->didMoveToParentViewController(nullptr);
      lastShown_ = pop.below;
      if (auto d = delegate()) d->navigationControllerDidShowViewController(*this, *pop.below, true);
    } else {
      pop.below->view()->removeFromSuperview();
      // The screens go back to where they were: the top one appears again.
      pop.below->beginAppearanceTransition(false, true);
      // Reverses the transitions begun at the start of the drag, then ends them, so both screens
      // are told where they finally stand.
      pop.top->beginAppearanceTransition(true, true);
      pop.below->endAppearanceTransition();
      pop.top->endAppearanceTransition();
      UIView::performWithoutAnimation([&] { pop.top->view()->setFrame(frameForChild(*pop.top)); });
    }
  });
  runningTransition_ = [finish, pop] {
    pop.top->view()->layer().removeAllAnimations();
    pop.below->view()->layer().removeAllAnimations();
    (*finish)();
  };
  CGRect topFrame = frameForChild(*pop.top), belowFrame = frameForChild(*pop.below);
  UIView::animateWithDuration(
      std::max(0.05, kNavigationTransitionDuration * remaining), 0, UIViewAnimationOptionCurveEaseOut,
      [&] {
        pop.top->view()->setFrame(complete ? topFrame.offsetBy(width, 0) : topFrame);
        pop.below->view()->setFrame(complete ? belowFrame : belowFrame.offsetBy(-width * kCoveredShift, 0));
      },
      whileKept(finish));
}

}  // namespace zelvo::platform
