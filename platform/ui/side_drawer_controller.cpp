/*
 * Holds a menu and a centre screen as child controllers and slides the centre aside to reveal the
 * menu. The flag open_ decides the frames: frameOf turns it into positions, used both when a view
 * is placed and when it slides. Children may be set before the view is loaded; loadView then
 * places them.
 */
#include "platform/ui/side_drawer_controller.h"

#include "platform/ui/screen.h"

namespace zelvo::platform {

void SideDrawerController::setLeftViewController(std::shared_ptr<UIViewController> left) {
  replace(left_, std::move(left));
  // The cast gives null for an empty slot or a controller that doesn't take a drawer. It runs
  // after replace, which may already have loaded the child's view.
  if (auto* child = dynamic_cast<SideDrawerChild*>(left_.get())) {
    child->setDrawer(std::static_pointer_cast<SideDrawerController>(sharedAs<UIViewController>()));
  }
}

void SideDrawerController::setCentreViewController(std::shared_ptr<UIViewController> centre) {
  replace(centre_, std::move(centre));
}

void SideDrawerController::replace(std::shared_ptr<UIViewController>& slot, std::shared_ptr<UIViewController> next) {
  if (slot == next) return;
  // Appearance calls are sent only while the drawer itself is on screen.
  const bool visible = isAppearingOrAppeared() && viewIfLoaded() && viewIfLoaded()->window();
  if (auto old = slot) {
    if (visible) old->beginAppearanceTransition(false, false);
    if (auto v = old->viewIfLoaded()) v->removeFromSuperview();
    if (visible) old->endAppearanceTransition();
    old->willMoveToParentViewController(nullptr);
    old->removeFromParentViewController();
  }
  // Stored before placing, because place and frameOf recognise the child by its slot and
  // placeShade reads centre_.
  slot = std::move(next);
  if (!slot) {
    // The shade goes with the centre but is kept for the next one.
    if (&slot == &centre_ && shade_) shade_->removeFromSuperview();
    return;
  }
  addChildViewController(slot);
  if (isViewLoaded()) {
    if (visible) slot->beginAppearanceTransition(true, false);
    place(*slot);
    if (visible) slot->endAppearanceTransition();
  }
  slot->didMoveToParentViewController(this);
}

// The menu lies below the centre, which covers it while the drawer is closed.
void SideDrawerController::place(UIViewController& child) {
  auto container = view();
  auto v = child.view();
  v->setFrame(frameOf(child));
  if (&child == left_.get()) {
    v->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    container->insertSubview(v, 0);
  } else {
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    container->addSubview(v);
    // The centre was just added on top, so the shade has to be raised above it again.
    placeShade();
  }
}

void SideDrawerController::placeShade() {
  if (!shade_) {
    shade_ = std::make_shared<UIView>();
    shade_->setBackgroundColor(UIColor::blackColor());
    // Lets touches pass through to the centre.
    shade_->setUserInteractionEnabled(false);
    shade_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  }
  shade_->setFrame(frameOf(*centre_));
  shade_->setAlpha(open_ ? kShadeAlpha : 0);
  view()->addSubview(shade_);
}

CGRect SideDrawerController::frameOf(const UIViewController& child) const {
  const CGRect bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : UIScreen::mainScreen().bounds();
  if (&child == left_.get()) return CGRect::make(0, 0, kLeftPaneWidth, bounds.height());
  // The open centre keeps its full width and runs past the right edge.
  return CGRect::make(open_ ? kLeftPaneWidth : 0, 0, bounds.width(), bounds.height());
}

void SideDrawerController::open(bool animated) {
  if (open_) return;
  open_ = true;
  slide(animated);
}

void SideDrawerController::close(bool animated) {
  if (!open_) return;
  open_ = false;
  slide(animated);
}

void SideDrawerController::slide(bool animated) {
  // Without loaded views only open_ changes, and place applies it later.
  if (!centre_ || !centre_->isViewLoaded() || !isViewLoaded()) return;
  auto v = centre_->view();
  auto shade = shade_;
  const CGRect target = frameOf(*centre_);
  const double shadeAlpha = open_ ? kShadeAlpha : 0;
  // Captures copies, so the block keeps the views alive and doesn't depend on the drawer.
  auto move = [v, shade, target, shadeAlpha] {
    v->setFrame(target);
    if (shade) {
      shade->setFrame(target);
      shade->setAlpha(shadeAlpha);
    }
  };
  if (!animated) {
    move();
    return;
  }
  UIView::animateWithDuration(kSlideDuration, move);
}

void SideDrawerController::loadView() {
  UIViewController::loadView();
  // Menu first, then centre, whose placing also adds the shade.
  if (left_) place(*left_);
  if (centre_) place(*centre_);
}

}  // namespace zelvo::platform
