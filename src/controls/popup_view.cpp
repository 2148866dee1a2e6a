/*
 * Puts the popup on the last window in layers, animates it in and out, and runs the default touch
 * lock. Showing takes a new picture of the screen, centres the card, adds the layers from back to
 * front and then starts the scale and the fade side by side. Dismissing reverses both and removes
 * the views in two delayed steps, each of which first checks that the popup still exists.
 */
#include "src/controls/popup_view.h"

#include "platform/foundation/run_loop.h"
#include "src/controls/overlay_support.h"
#include "src/controls/ui_data_gesture_recognizer.h"

namespace zelvo {

using platform::CAMediaTimingFunction;
using platform::CGRect;
using platform::UIView;

PopupView::PopupView(Look look) : look_(look) {}

std::shared_ptr<platform::CABasicAnimation> PopupView::createPopupShowAnimation() {
  return scaleAnimation(0.0, 1.0, kAnimationDuration, CAMediaTimingFunction::Name::EaseOut);
}

std::shared_ptr<platform::CABasicAnimation> PopupView::createPopupHideAnimation() {
  return scaleAnimation(std::nullopt, 0.0, kAnimationDuration, CAMediaTimingFunction::Name::EaseIn, true);
}

void PopupView::controlContainerWillClick(ControlContainer& item) {
  lockItem(static_cast<std::int32_t>(item.positionForSuperView()));
}

void PopupView::controlContainerDidClick(ControlContainer& item) {
  auto position = static_cast<std::int32_t>(item.positionForSuperView());
  if (position != itemLockPosition_) return;
  // The delegate may dismiss and release the popup during the report, and the lock is still
  // touched afterwards.
  auto keep = weak_from_this().lock();
  if (reportPress(position)) unlockItem();
}

void PopupView::controlContainerCancelClick(ControlContainer&) { unlockItem(); }

void PopupView::show() {
  auto host = lastWindow();
  if (!host) return;
  const CGRect hostBounds = host->bounds();
  if (!backgroundContainer_) {
    backgroundContainer_ = std::make_shared<UIView>(hostBounds);
    blurBackgroundView_ = backgroundContainer_->addSubview<platform::UIImageView>(hostBounds);
    backgroundCover_ = std::make_shared<UIView>(backgroundContainer_->frame());
    backgroundCover_->layer().setBackgroundColor(platform::UIColor::blackColor());
  }
  // Taken before the popup joins the window further down, at each show, since the screen behind
  // may have changed.
  blurBackgroundView_->setImage(blurredScreenSnapshot(look_.blurRadius));

  if (contentView_) {
    auto size = contentView_->frame().size;
    // The card keeps its size and only moves: 230 by 172 in a 375 by 667 window lands at 72.5,
    // 247.5.
    contentView_->setFrame(CGRect::make((hostBounds.width() - size.width) / 2,
                                        (hostBounds.height() - size.height) / 2, size.width, size.height));
  }
  setFrame(hostBounds);
  UIDataGestureRecognizer::addGestureForView(*backgroundCover_, weak_from_this(),
                                             [this](UIDataGestureRecognizer&) { backgroundClick(); });
  // The order sets the depth: picture, cover, card. The card must come last so that the cover
  // neither darkens it nor takes its taps.
  addSubview(backgroundContainer_);
  addSubview(backgroundCover_);
  if (contentView_) addSubview(contentView_);
  // Both start clear, otherwise the fade would have nothing to animate from.
  backgroundContainer_->setAlpha(0);
  backgroundCover_->setAlpha(0);
  host->addSubview(sharedAs<UIView>());

  if (contentView_) {
    contentView_->layer().removeAllAnimations();
    contentView_->layer().addAnimation(createPopupShowAnimation(), "scale_show");
  }
  UIView::animateWithDuration(kAnimationDuration, [this] {
    backgroundContainer_->setAlpha(1);
    backgroundCover_->setAlpha(look_.coverAlpha);
  });
}

void PopupView::dismiss() {
  if (!backgroundContainer_) return;  // never shown
  // Held weakly so that a pending removal does not prolong the popup's life; each callback locks
  // it before touching a member.
  auto self = weakAs<UIResponder>();
  if (contentView_) {
    contentView_->layer().removeAllAnimations();
    contentView_->layer().addAnimation(createPopupHideAnimation(), "scale_hide");
    // The card goes before its shrinking ends.
    platform::RunLoop::main().dispatchAfter(kCardRemovalDelay, [this, self] {
      if (auto keep = self.lock()) contentView_->removeFromSuperview();
    });
  }
  UIView::animateWithDuration(
      kAnimationDuration,
      [this] {
        backgroundContainer_->setAlpha(0);
        backgroundCover_->setAlpha(0);
      },
      [this, self](bool) {
        // Leaving the window may drop the last other reference, so this one must last through all
        // three removals.
        auto keep = self.lock();
        if (!keep) return;
        backgroundContainer_->removeFromSuperview();
        backgroundCover_->removeFromSuperview();
        removeFromSuperview();
      });
}

}  // namespace zelvo
