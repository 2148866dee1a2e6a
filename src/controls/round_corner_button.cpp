/*
 * Dresses a button through its title label, which holds the text, the fill and the corners. Each
 * setter stores its value and pushes it to the label, making the label first if there is none, so
 * the setters work in any order. build() runs them, swaps in a new label and dresses that one from
 * the same values.
 */
#include "src/controls/round_corner_button.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;
using platform::UIFont;
using platform::UILabel;

RoundCornerButton::RoundCornerButton(const CGRect& frame) : ControlContainer(frame) {}

RoundCornerButton::RoundCornerButton(const std::string& title, double cornerRadius, const UIColor& titleColor,
                                     const UIColor& backgroundColor, const CGRect& frame)
    : ControlContainer(frame) {
  build(title, cornerRadius, titleColor, backgroundColor);
}

void RoundCornerButton::reinitWithTitle(const std::string& title, double cornerRadius, const UIColor& titleColor,
                                        const UIColor& backgroundColor) {
  build(title, cornerRadius, titleColor, backgroundColor);
}

void RoundCornerButton::build(const std::string& title, double cornerRadius, const UIColor& titleColor,
                              const UIColor& backgroundColor) {
  setTitle(title);
  setCornerRadius(cornerRadius);
  setTitleColor(titleColor);
  setBackgroundColor(backgroundColor);

  if (titleLabel_) titleLabel_->removeFromSuperview();
  // Clearing the pointer is what makes ensureTitleLabel create and add a new label; otherwise it
  // would return the one just taken out of the view.
  titleLabel_ = nullptr;
  auto& label = ensureTitleLabel();
  label.setText(title_);
  label.setTextColor(titleColor);
  label.setBackgroundColor(backgroundColor);
  label.layer().setCornerRadius(cornerRadius);
  // The new label has no frame of its own until this call.
  styleForHeight();
}

void RoundCornerButton::setTitle(const std::string& title) {
  title_ = title;
  ensureTitleLabel().setText(title);
}

void RoundCornerButton::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  ensureTitleLabel().layer().setCornerRadius(radius);
}

void RoundCornerButton::setTitleColor(const UIColor& color) {
  titleColor_ = color;
  ensureTitleLabel().setTextColor(color);
}

// The base setter is not called: a filled view would show its square corners behind the label's
// rounded ones.
void RoundCornerButton::setBackgroundColor(std::optional<UIColor> color) {
  fillColor_ = color;
  ensureTitleLabel().setBackgroundColor(color);
}

void RoundCornerButton::setFrame(const CGRect& frame) {
  ControlContainer::setFrame(frame);
  // styleForHeight uses the label without a null check, so the label has to exist first.
  ensureTitleLabel();
  styleForHeight();
}

UILabel& RoundCornerButton::ensureTitleLabel() {
  if (!titleLabel_) {
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextAlignment(platform::NSTextAlignment::Center);
    titleLabel_->setClipsToBounds(true);
    addSubview(titleLabel_);
  }
  return *titleLabel_;
}

void RoundCornerButton::styleForHeight() {
  auto size = frame().size;
  titleLabel_->setFrame(CGRect::make(0, 0, size.width, size.height));
  // A button 44 high gets a 22 point font.
  titleLabel_->setFont(UIFont::systemFontOfSize(size.height / 2));
}

}  // namespace zelvo
