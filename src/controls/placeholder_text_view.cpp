/*
 * Lays a label over the text view as its hint, and on each layout pass gives it the view's font, a
 * fitting frame and the right visibility.
 */
#include "src/controls/placeholder_text_view.h"

#include <algorithm>

#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

PlaceholderTextView::PlaceholderTextView(const CGRect& frame) : UITextView(frame) {
  placeholderLabel_ = addSubview<platform::UILabel>();
  placeholderLabel_->setNumberOfLines(0);
  placeholderLabel_->setBackgroundColor(platform::UIColor::clearColor());
  placeholderLabel_->setTextColor(ColorTool::colorFromHex(kDefaultPlaceholderColor));
  // Touches pass through the hint to the text view, so a tap on it still starts editing.
  placeholderLabel_->setUserInteractionEnabled(false);
}

void PlaceholderTextView::setPlaceholder(std::optional<std::string> placeholder) {
  placeholderLabel_->setText(std::move(placeholder));
  setNeedsLayout();
}

void PlaceholderTextView::layoutSubviews() {
  UITextView::layoutSubviews();
  const auto inset = textContainerInset();
  // Before the view has a size the subtraction goes negative, hence the floor of zero.
  const double width = std::max(0.0, bounds().width() - inset.left - inset.right - 2 * kLinePadding);
  placeholderLabel_->setFont(font());
  const double height = placeholderLabel_->sizeThatFits({width, 0}).height;
  placeholderLabel_->setFrame(CGRect::make(inset.left + kLinePadding, inset.top, width, height));
  placeholderLabel_->setHidden(!text().empty());
}

}  // namespace zelvo
