/*
 * Slides a menu out of a clipping container placed at the anchor, and fills the window above and
 * below it with covers that dismiss on a tap. The menu itself does the moving, from just above the
 * container to its top and back, while the container stays still. Row taps travel from the menu
 * through this object to the delegate. The animations hold the views they need themselves, so they
 * can finish after the roll-down has been released.
 */
#include "src/controls/roll_down.h"

#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "src/controls/ui_data_gesture_recognizer.h"

namespace zelvo {

using platform::CGRect;
using platform::UIView;

std::shared_ptr<RollDown> RollDown::makeWithAnchorPoint(platform::CGPoint anchorPoint,
                                                        const std::vector<RollItem>& rollItems, double itemHeight,
                                                        std::weak_ptr<RollDownDelegate> delegate,
                                                        std::function<void()> completion) {
  // The object must already be in a shared_ptr when show runs, because show hands out weak
  // references to it; that is why showing is not part of construction.
  auto rollDown = std::make_shared<RollDown>();
  rollDown->setDelegate(std::move(delegate));
  rollDown->show(anchorPoint, rollItems, itemHeight, std::move(completion));
  return rollDown;
}

void RollDown::show(platform::CGPoint anchorPoint, const std::vector<RollItem>& rollItems, double itemHeight,
                    std::function<void()> completion) {
  auto window = platform::UIApplication::sharedApplication().keyWindow();
  if (!window) return;
  const double width = window->bounds().width();
  const double height = window->bounds().height();

  // The height of 1 is a placeholder: with entries, the menu sets its own height from its rows.
  // The hidden frame and the container depend on that height, so both come after.
  rollDownMenu_ = std::make_shared<RollDownMenu>(rollItems, CGRect::make(0, 0, width, 1), itemHeight);
  rollDownMenu_->setBackgroundColor(platform::UIColor::whiteColor());
  rollDownMenu_->setDelegate(weak_from_this());
  rollDownMenu_->setFrame(menuFrame(false));
  const double menuHeight = rollDownMenu_->frame().height();

  rollDownMenuContainer_ = std::make_shared<UIView>(CGRect::make(anchorPoint.x, anchorPoint.y, width, menuHeight));
  // Without clipping, the menu would be visible above the anchor before it rolls down.
  rollDownMenuContainer_->setClipsToBounds(true);
  rollDownMenuContainer_->addSubview(rollDownMenu_);
  window->addSubview(rollDownMenuContainer_);

  // Four entries of height 50 make two rows, 100 high. Anchored at 64 in a 667-high window, the
  // top cover is 64 high and the bottom one runs from 164 for 503.
  const double below = anchorPoint.y + menuHeight;
  rollDownMenuTopCover_ = std::make_shared<UIView>(CGRect::make(0, 0, width, anchorPoint.y));
  rollDownMenuBottomCover_ = std::make_shared<UIView>(CGRect::make(0, below, width, height - below));
  for (auto* cover : {rollDownMenuTopCover_.get(), rollDownMenuBottomCover_.get()}) {
    window->addSubview(cover->sharedAs<UIView>());
    UIDataGestureRecognizer::addGestureForView(*cover, weak_from_this(),
                                               [this](UIDataGestureRecognizer&) { coverClick(); });
  }

  auto menu = rollDownMenu_;
  auto shown = menuFrame(true);
  UIView::animateWithDuration(
      kAnimationDuration, [menu, shown] { menu->setFrame(shown); },
      [completion = std::move(completion)](bool) {
        if (completion) completion();
      });
}

CGRect RollDown::menuFrame(bool shown) const {
  const auto& frame = rollDownMenu_->frame();
  // Coordinates are the container's: a 100-high menu hides at -100 and shows at 0.
  return CGRect::make(0, shown ? 0 : -frame.height(), frame.width(), frame.height());
}

void RollDown::dismissRollDownMenuWithCompletion(std::function<void()> completion) {
  if (!rollDownMenu_) return;
  // Told before anything moves, while the views are still in the window.
  tell(&RollDownDelegate::rollDownWillDismiss);
  auto menu = rollDownMenu_;
  auto hidden = menuFrame(false);
  // The views leave the window even when the roll-down is dropped meanwhile.
  std::vector<std::shared_ptr<UIView>> views = {rollDownMenu_, rollDownMenuContainer_, rollDownMenuTopCover_,
                                                rollDownMenuBottomCover_};
  std::weak_ptr<RollDown> self = weak_from_this();
  UIView::animateWithDuration(
      kAnimationDuration, [menu, hidden] { menu->setFrame(hidden); },
      [self, views = std::move(views), completion = std::move(completion)](bool) {
        // Views go first, then the delegate hears of it, then the completion runs, so both find
        // the window already cleared. The delegate is skipped if the roll-down is gone; the
        // completion is not.
        for (const auto& view : views) view->removeFromSuperview();
        if (auto rollDown = self.lock()) rollDown->tell(&RollDownDelegate::rollDownDidDismiss);
        if (completion) completion();
      });
}

void RollDown::rollDownMenu(RollDownMenu&, std::int64_t position) {
  if (auto d = delegate()) d->onRollDown(*this, position);
}

// Takes the delegate method as a pointer, so both dismissal calls share one check for a missing
// delegate; overrides are still reached.
void RollDown::tell(void (RollDownDelegate::*call)(RollDown&)) {
  if (auto d = delegate()) ((*d).*call)(*this);
}

}  // namespace zelvo
