/*
 * Gives a control a blue rounded border and two sublayers, one for the background and one for the
 * text. The constructor makes both from its frame, so a later setFrame restyles the control's own
 * border and finds no layer missing.
 */
#include "src/controls/rounded_button.h"

#include "src/core/model/color_tool.h"

namespace zelvo {

namespace {
platform::UIColor brandBlue() { return ColorTool::colorFromHex(0x99FE); }
}  // namespace

RoundedButton::RoundedButton(const platform::CGRect& frame) : UIControl(frame) {
  addMissingSublayers(frame, false);
  styleBorder(layer());
}

void RoundedButton::setFrame(const platform::CGRect& frame) {
  UIControl::setFrame(frame);
  styleBorder(layer());
  addMissingSublayers(frame, true);
}

void RoundedButton::styleBorder(platform::CALayer& target) {
  target.setBorderColor(brandBlue());
  target.setBorderWidth(1);
  target.setCornerRadius(5);
}

// Both sublayers take the rectangle as their frame and as their bounds.
void RoundedButton::addMissingSublayers(const platform::CGRect& frame, bool fillBackground) {
  // Each layer has its own null check, so repeated calls do not stack up duplicates.
  if (!backgroundLayer_) {
    backgroundLayer_ = platform::CALayer::layer();
    backgroundLayer_->setFrame(frame);
    backgroundLayer_->setBounds(frame);
    styleBorder(*backgroundLayer_);
    // The constructor passes false, so its background layer has a border but no fill.
    if (fillBackground) backgroundLayer_->setBackgroundColor(brandBlue());
    layer().addSublayer(backgroundLayer_);
  }
  if (!labelLayer_) {
    labelLayer_ = platform::CATextLayer::layer();
    labelLayer_->setFrame(frame);
    labelLayer_->setBounds(frame);
    labelLayer_->setString("xxx");
    layer().addSublayer(labelLayer_);
  }
}

}  // namespace zelvo
