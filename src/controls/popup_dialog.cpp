/*
 * Lays out a text above a row of buttons once, in the constructor, and passes a reported press on
 * to a weakly held delegate.
 */
#include "src/controls/popup_dialog.h"

#include "src/controls/popup_card.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

PopupDialog::PopupDialog(const std::optional<std::string>& title, const std::vector<std::string>& buttonTitles) {
  auto card = popup_card::makeCard(kCardHeight);
  titleLabel_ = std::make_shared<platform::UILabel>(CGRect::make(0, 0, kCardWidth, kTextHeight));
  titleLabel_->setTextColor(ColorTool::colorFromHex(popup_card::kTextColor));
  titleLabel_->setFont(platform::UIFont::systemFontOfSize(16));
  titleLabel_->setBackgroundColor(platform::UIColor::whiteColor());
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setTextAlignment(platform::NSTextAlignment::Center);
  titleLabel_->setText(title);
  card->addSubview(titleLabel_);
  // Covers the label's last point, y 85 to 86, so it is added after the label; 12 + 206 + 12 spans
  // the 230.
  horizontalSeparator_ = popup_card::makeLine(CGRect::make(12, kTextHeight - 1, 206, 1), true);
  card->addSubview(horizontalSeparator_);
  auto row = popup_card::addButtonRow(*card, buttonTitles, kTextHeight, itemDelegate());
  buttonContainers_ = std::move(row.items);
  buttons_ = std::move(row.labels);
  setContentView(card);
}

// Answers false when no delegate is alive; the locked pointer keeps the delegate alive until its
// call returns.
bool PopupDialog::reportPress(std::int32_t position) {
  auto d = delegate();
  if (!d) return false;
  d->popupDialog(*this, position);
  return true;
}

}  // namespace zelvo
