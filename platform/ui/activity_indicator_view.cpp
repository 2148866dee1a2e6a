/*
 * Keeps a layer of spokes centred in a view and ties its spinning and visibility to one running
 * flag. The constructor leaves the view hidden and still; startAnimating shows it and then turns
 * the spokes, and stopAnimating halts them before hiding the view if hidesWhenStopped_ is set. The
 * style decides the spokes' size and, when no colour is set, their colour, so a style change
 * refreshes both.
 */
#include "platform/ui/activity_indicator_view.h"

#include <algorithm>

namespace zelvo::platform {

namespace {
double sideOf(UIActivityIndicatorViewStyle style) { return style == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20; }
}  // namespace

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : UIView(CGRect::make(0, 0, sideOf(style), sideOf(style))), style_(style) {
  setOpaque(false);
  setUserInteractionEnabled(false);
  layer().addSublayer(spokes_);
  updateColor();
  setHidden(true);
  setNeedsLayout();
}

UIActivityIndicatorView::UIActivityIndicatorView(const CGRect& frame)
    : UIActivityIndicatorView(UIActivityIndicatorViewStyle::White) {
  // The delegated constructor has already made the view 20 by 20; the caller's frame replaces
  // that.
  setFrame(frame);
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style) {
  style_ = style;
  updateColor();
  setNeedsLayout();
}

UIColor UIActivityIndicatorView::color() const {
  if (color_) return *color_;
  return style_ == UIActivityIndicatorViewStyle::Gray ? UIColor::colorWithWhite(0.5, 1) : UIColor::whiteColor();
}

void UIActivityIndicatorView::setColor(std::optional<UIColor> color) {
  color_ = std::move(color);
  updateColor();
}

void UIActivityIndicatorView::updateColor() { spokes_->setColor(color()); }

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // A stopped spinner hides at once, while a running one stays visible until stopAnimating reads
  // the flag.
  if (hides && !animating_) setHidden(true);
}

void UIActivityIndicatorView::startAnimating() {
  if (animating_) return;
  animating_ = true;
  setHidden(false);
  spokes_->startSpinning();
}

void UIActivityIndicatorView::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  spokes_->stopSpinning();
  if (hidesWhenStopped_) setHidden(true);
}

CGSize UIActivityIndicatorView::sizeThatFits(CGSize) const { return {sideOf(style_), sideOf(style_)}; }

void UIActivityIndicatorView::layoutSubviews() {
  // The spokes keep the style's size in the middle, however large the view is made.
  const double side = sideOf(style_);
  const CGRect b = bounds();
  // Actions are off so that the layer jumps to its new frame instead of sliding there by implicit
  // animation.
  CATransaction::begin();
  CATransaction::setDisableActions(true);
  // With a side of 20 and bounds of 100 by 60 at the origin, the spokes start at (40, 20).
  spokes_->setFrame(CGRect::make(b.midX() - side / 2, b.midY() - side / 2, side, side));
  CATransaction::commit();
}

}  // namespace zelvo::platform
