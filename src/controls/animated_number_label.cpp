/*
 * Draws a number through a layer that is rebuilt at 0 on construction and on each setFrame, so the
 * number must be set again after a resize.
 */
#include "src/controls/animated_number_label.h"

#include "src/core/model/color_tool.h"

namespace zelvo {

// The base constructor cannot reach this class's setFrame, so the first layer is made here.
AnimatedNumberLabel::AnimatedNumberLabel(const platform::CGRect& frame) : UIView(frame) { replaceNumberLayer(); }

void AnimatedNumberLabel::setFrame(const platform::CGRect& frame) {
  UIView::setFrame(frame);
  replaceNumberLayer();
}

void AnimatedNumberLabel::replaceNumberLayer() {
  // Only the newest layer shows: an older one would keep its stale number under it.
  if (numberLayer_) numberLayer_->removeFromSuperlayer();
  auto size = frame().size;
  numberLayer_ = NumberLayer::layer();
  numberLayer_->setFontString("Helvetica");
  numberLayer_->setFontSize(14);
  numberLayer_->setColor(ColorTool::colorFromHex(0xFF000000));
  numberLayer_->setFrame(platform::CGRect::make(0, 0, size.width, size.height));
  numberLayer_->setNumber(0);
  layer().addSublayer(numberLayer_);
}

// Needs no null check, because each constructor leaves a layer in place.
void AnimatedNumberLabel::setNumber(double number) { numberLayer_->setNumber(number); }

}  // namespace zelvo
