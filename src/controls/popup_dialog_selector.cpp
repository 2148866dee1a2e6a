/*
 * Builds the card from the top down: an optional title row, one row per entry, a separator and the
 * button row. Taps then become either a moved dot with a selection report or a button report. A
 * press locks a pair, position and sign, and a tap counts only when both match, since a position
 * alone does not tell an entry from a button. Containers, labels and dots are filled in one loop,
 * so one index reaches the same entry in all three lists and in the titles.
 */
#include "src/controls/popup_dialog_selector.h"

#include "src/controls/overlay_support.h"
#include "src/controls/popup_card.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

PopupDialogSelector::PopupDialogSelector(const std::optional<std::string>& title, const std::vector<std::string>& items,
                                         const std::vector<std::string>& buttonTitles)
    : itemTitles_(items), buttonTitles_(buttonTitles) {
  // The title row takes space only when there is a title. With a title and three entries the list
  // ends at 43 + 129 = 172, and a button row makes the card 215 high.
  const double titleHeight = title ? kRowHeight : 0;
  const double listBottom = titleHeight + kRowHeight * static_cast<double>(items.size());
  auto card = popup_card::makeCard(listBottom + (buttonTitles.empty() ? 0 : kRowHeight));

  if (title) {
    titleContainer_ = std::make_shared<platform::UIView>(CGRect::make(0, 0, popup_card::kWidth, kRowHeight));
    titleContainer_->setBackgroundColor(platform::UIColor::whiteColor());
    titleLabel_ = std::make_shared<platform::UILabel>(CGRect::make(12, 0, 206, kRowHeight));
    titleLabel_->setFont(platform::UIFont::boldSystemFontOfSize(14));
    titleLabel_->setTextColor(themeColor(ThemeColor::Accent));
    titleLabel_->setText(title);
    titleContainer_->addSubview(titleLabel_);
    card->addSubview(titleContainer_);
  }

  for (std::size_t i = 0; i < items.size(); ++i) {
    // The index becomes the item's position, which later indexes the dots and titles directly.
    // Below a title, entry 2 starts at 43 + 86 = 129.
    auto entry = popup_card::makeItem(
        CGRect::make(0, titleHeight + static_cast<double>(i) * kRowHeight, popup_card::kWidth, kRowHeight),
        static_cast<std::int64_t>(i), itemDelegate());
    entry->setSign(kItemSign);
    auto label = std::make_shared<platform::UILabel>(CGRect::make(12, 0, 206, kRowHeight));
    label->setFont(platform::UIFont::systemFontOfSize(16));
    label->setTextColor(ColorTool::colorFromHex(popup_card::kTextColor));
    label->setText(items[i]);
    entry->addSubview(label);
    // The dot covers the last 16 points of the label, both ending at 218, so it is added after the
    // label to lie above it.
    auto mark = std::make_shared<platform::UIImageView>(CGRect::make(202, 13, 16, 16));
    mark->setImage(platform::UIImage::imageNamed("dot_selected"));
    mark->setHidden(true);
    entry->addSubview(mark);
    card->addSubview(entry);
    listItemContainers_.push_back(entry);
    listItems_.push_back(label);
    listItemIcons_.push_back(mark);
  }

  // Drawn inside the last point of the list, not below it: a list ending at 172 has its line at
  // 171.
  horizontalSeparator_ = popup_card::makeLine(CGRect::make(12, listBottom - 1, 206, 1), true);
  card->addSubview(horizontalSeparator_);
  auto row = popup_card::addButtonRow(*card, buttonTitles, listBottom, itemDelegate());
  for (auto& button : row.items) button->setSign(kButtonSign);
  buttonContainers_ = std::move(row.items);
  buttons_ = std::move(row.labels);
  setContentView(card);
}

std::optional<std::string> PopupDialogSelector::currentSelectedTitle() const {
  // With three titles only 0 to 2 yield a title; the initial -1 yields nothing.
  if (lastItemSelection_ < 0 || static_cast<std::size_t>(lastItemSelection_) >= itemTitles_.size()) return std::nullopt;
  return itemTitles_[lastItemSelection_];
}

void PopupDialogSelector::controlContainerWillClick(ControlContainer& item) {
  lockItem(static_cast<std::int32_t>(item.positionForSuperView()));
  // The sign follows the same first-come rule as the position. If entry 1 is held and button 0 is
  // then pressed, the lock stays at 1 and "item", so the button's tap is not counted.
  if (!itemLockSign_) itemLockSign_ = item.sign();
}

void PopupDialogSelector::controlContainerDidClick(ControlContainer& item) {
  auto d = delegate();
  auto position = static_cast<std::int32_t>(item.positionForSuperView());
  if (!d || position != itemLockPosition() || item.sign() != itemLockSign_) return;
  // The delegate may let go of the dialog inside its callback; this reference keeps it alive until
  // the lock is freed.
  auto keep = sharedAs<PopupDialogSelector>();
  if (item.sign() == kItemSign) {
    if (lastItemSelection_ != -1 && static_cast<std::size_t>(lastItemSelection_) < listItemIcons_.size()) {
      listItemIcons_[lastItemSelection_]->setHidden(true);
    }
    // Stored before the delegate is called, so a delegate that asks for the current position or
    // title gets the new choice. Tapping the chosen entry again hides and shows the same dot and
    // is reported again.
    lastItemSelection_ = position;
    listItemIcons_[position]->setHidden(false);
    d->popupDialogSelectorDidSelectItemAtPosition(*this, position);
  } else if (item.sign() == kButtonSign) {
    d->popupDialogSelectorDidClickButtonAtPosition(*this, position);
  }
  freeLock();
}

void PopupDialogSelector::controlContainerCancelClick(ControlContainer&) { freeLock(); }

// Both halves go together: a sign left behind would survive the next press and reject a tap of the
// other kind.
void PopupDialogSelector::freeLock() {
  unlockItem();
  itemLockSign_.reset();
}

}  // namespace zelvo
