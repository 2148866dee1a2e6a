/*
 * Shows progress with two subviews, a track and a fill whose width is the finished share of the
 * bar. Both a change of progress and a layout pass take the fill's frame from fillFrame, so they
 * agree. Colours are resolved when read, and updateColors pushes them into the subviews after a
 * change of style, colour or tint.
 */
#include "platform/ui/progress_view.h"

#include <algorithm>

namespace zelvo::platform {

UIProgressView::UIProgressView(UIProgressViewStyle style) : UIView(CGRect::make(0, 0, 0, kHeight)), style_(style) {
  setClipsToBounds(true);
  setUserInteractionEnabled(false);
  addSubview(track_);
  addSubview(fill_);
  updateColors();
}

UIProgressView::UIProgressView(const CGRect& frame) : UIProgressView(UIProgressViewStyle::Default) {
  UIProgressView::setFrame(frame);
}

void UIProgressView::setProgressViewStyle(UIProgressViewStyle style) {
  style_ = style;
  updateColors();
}

void UIProgressView::setFrame(const CGRect& frame) { UIView::setFrame(CGRect{frame.origin, {frame.width(), kHeight}}); }

// A bar 200 points wide at progress 0.25 gets a fill 50 points wide.
CGRect UIProgressView::fillFrame() const { return CGRect::make(0, 0, bounds().width() * progress_, bounds().height()); }

void UIProgressView::setProgress(double progress, bool animated) {
  progress_ = std::clamp(progress, 0.0, 1.0);
  if (!animated) {
    // Keeps the change immediate even when the caller is inside an animation block.
    UIView::performWithoutAnimation([&] { fill_->setFrame(fillFrame()); });
    return;
  }
  // Starting from the current state lets a second change during a slide go on from where the fill
  // is shown. By then progress_ already holds the final value.
  UIView::animateWithDuration(kAnimationDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
                              [this] { fill_->setFrame(fillFrame()); });
}

void UIProgressView::layoutSubviews() {
  track_->setFrame(bounds());
  fill_->setFrame(fillFrame());
}

UIColor UIProgressView::progressTintColor() const { return progressColor_.value_or(tintColor()); }

void UIProgressView::setProgressTintColor(std::optional<UIColor> color) {
  progressColor_ = std::move(color);
  updateColors();
}

UIColor UIProgressView::trackTintColor() const {
  if (trackColor_) return *trackColor_;
  return style_ == UIProgressViewStyle::Bar ? UIColor::clearColor() : UIColor::colorWithWhite(0.72, 1);
}

void UIProgressView::setTrackTintColor(std::optional<UIColor> color) {
  trackColor_ = std::move(color);
  updateColors();
}

void UIProgressView::updateColors() {
  UIView::performWithoutAnimation([&] {
    track_->setBackgroundColor(trackTintColor());
    fill_->setBackgroundColor(progressTintColor());
  });
}

}  // namespace zelvo::platform
