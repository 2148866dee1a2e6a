/*
 * Drives pull-to-refresh from the scroll view that the control is a subview of. Joining one starts
 * an observation of its contentOffset; a change re-places the control in the gap above the content
 * and may start refreshing. While refreshing, holdRoom enlarges the top inset and heldRoom_
 * records by how much, so that measuring the pull and giving the room back can both allow for it.
 */
#include "platform/ui/refresh_control.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/scroll_view.h"

namespace zelvo::platform {

namespace {
constexpr double kSpinnerSide = 20;
constexpr double kTitleHeight = 16;
}  // namespace

UIRefreshControl::UIRefreshControl() : UIControl(CGRect::make(0, -kHeight, 320, kHeight)) {
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  setHidden(true);
  spokes_->setShownSpokes(0);
  spokes_->setColor(spinnerColor());
  layer().addSublayer(spokes_);
  titleLabel_->setFont(UIFont::systemFontOfSize(12));
  titleLabel_->setTextColor(UIColor::colorWithWhite(0.5, 1));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  titleLabel_->setHidden(true);
  addSubview(titleLabel_);
}

UIScrollView* UIRefreshControl::scrollView() const { return dynamic_cast<UIScrollView*>(superviewPointer()); }

UIColor UIRefreshControl::spinnerColor() const {
  for (const UIView* v = this; v; v = v->superviewPointer()) {
    if (v->hasOwnTintColor()) return v->tintColor();
  }
  return UIColor::colorWithWhite(0.5, 1);
}

void UIRefreshControl::tintColorDidChange() { spokes_->setColor(spinnerColor()); }

void UIRefreshControl::setAttributedTitle(std::optional<NSAttributedString> title) {
  title_ = std::move(title);
  titleLabel_->setAttributedText(title_);
  titleLabel_->setHidden(!title_ || title_->length() == 0);
  setNeedsLayout();
}

void UIRefreshControl::layoutSubviews() {
  // The spinner keeps to the top of the gap the pull opens, the title under it.
  const CGRect b = bounds();
  const bool titled = !titleLabel_->isHidden();
  // With a title the spinner spans 12 to 32 and the title 38 to 54 of the 60 points; without one
  // the spinner spans 20 to 40.
  const double centerY = titled ? 22 : kHeight / 2;
  CATransaction::begin();
  // The spokes are a bare layer, so a new frame would otherwise animate by itself and trail behind
  // the pull.
  CATransaction::setDisableActions(true);
  spokes_->setFrame(CGRect::make(b.midX() - kSpinnerSide / 2, centerY - kSpinnerSide / 2, kSpinnerSide, kSpinnerSide));
  CATransaction::commit();
  titleLabel_->setFrame(CGRect::make(0, 38, b.width(), kTitleHeight));
}

void UIRefreshControl::willMoveToSuperview(UIView* newSuperview) {
  auto* scroll = scrollView();
  // The old superview is still in place here, so the inset and the observer can be undone on the
  // scroll view being left. The observer goes first, so that giving the room back is not taken for
  // a scroll.
  if (!scroll || newSuperview == scroll) return;
  if (observation_) scroll->removeObserver(*observation_);
  observation_.reset();
  if (heldRoom_ > 0) holdRoom(false);
  // Clears the link only if it still names this control, as another may have taken its place.
  if (scroll->refreshControl_.lock().get() == this) scroll->refreshControl_.reset();
}

void UIRefreshControl::didMoveToSuperview() {
  auto* scroll = scrollView();
  if (!scroll) return;
  scroll->refreshControl_ = sharedAs<UIRefreshControl>();
  observation_ = scroll->addObserver("contentOffset", [this] { scrollViewDidScroll(); });
  setFrame(CGRect::make(0, -kHeight, scroll->bounds().width(), kHeight));
  // A control that began refreshing before it was added gets its room here, as there was no scroll
  // view to hold it then.
  if (refreshing_ && !scroll->isDragging()) holdRoom(true);
  place();
}

double UIRefreshControl::pulledDistance() const {
  auto* scroll = scrollView();
  if (!scroll) return 0;
  // With a top inset of 64 and an offset of -104 the pull is 40. Held room raises the inset to
  // 124, and subtracting its 60 still gives 40.
  return -(scroll->contentOffset().y + scroll->contentInset().top - heldRoom_);
}

void UIRefreshControl::place() {
  auto* scroll = scrollView();
  if (!scroll) return;
  const double pulled = pulledDistance();
  const double height = std::max(kHeight, pulled);
  // The bottom edge stays at the content's top while the height follows the pull: 90 points pulled
  // give y -90 and height 90.
  setFrame(CGRect::make(0, -height, scroll->bounds().width(), height));
  setHidden(!refreshing_ && pulled <= 0);
  // A pull of 40 is half the threshold and shows half the spokes, rounded down.
  spokes_->setShownSpokes(refreshing_ ? SpokesLayer::kSpokeCount
                                      : static_cast<int>(std::floor(SpokesLayer::kSpokeCount *
                                                                    std::clamp(pulled / kThreshold, 0.0, 1.0))));
}

void UIRefreshControl::scrollViewDidScroll() {
  auto* scroll = scrollView();
  if (!scroll) return;
  place();
  // firedThisDrag_ outlasts refreshing_, so when the refresh ends with the finger still down, the
  // same drag cannot start another.
  if (refreshing_ || firedThisDrag_ || !scroll->isDragging() || pulledDistance() < kThreshold) return;
  refreshing_ = true;
  firedThisDrag_ = true;
  spokes_->startSpinning();
  place();
  // Sent last, so a handler that calls endRefreshing at once finds a refresh to end.
  sendActions(UIControlEventValueChanged, nullptr);
}

void UIRefreshControl::scrollViewWillEndDragging() {
  // The room is made when the finger lets go, so the pull does not jump under it.
  firedThisDrag_ = false;
  if (refreshing_ && heldRoom_ == 0) holdRoom(true);
}

void UIRefreshControl::holdRoom(bool hold) {
  auto* scroll = scrollView();
  if (!scroll || hold == (heldRoom_ > 0)) return;
  UIEdgeInsets inset = scroll->contentInset();
  // Only the recorded amount is taken off, so changes others made to the inset meanwhile are kept.
  // heldRoom_ is updated before the inset is set, so a scroll this causes is measured with the new
  // value.
  inset.top += hold ? kHeight : -heldRoom_;
  heldRoom_ = hold ? kHeight : 0;
  scroll->setContentInset(inset);
}

void UIRefreshControl::beginRefreshing() {
  if (refreshing_) return;
  refreshing_ = true;
  spokes_->startSpinning();
  if (auto* scroll = scrollView(); scroll && !scroll->isDragging()) holdRoom(true);
  place();
}

void UIRefreshControl::endRefreshing() {
  if (!refreshing_) return;
  refreshing_ = false;
  spokes_->stopSpinning();
  auto* scroll = scrollView();
  if (scroll && heldRoom_ > 0) {
    holdRoom(false);
    const CGPoint rest = scroll->minimumContentOffset();
    // Content under a finger is left alone, and the horizontal offset is kept.
    if (!scroll->isDragging() && scroll->contentOffset().y < rest.y) scroll->settleAt({scroll->contentOffset().x, rest.y});
  }
  place();
}

}  // namespace zelvo::platform
