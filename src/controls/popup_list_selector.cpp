/*
 * Stacks one tappable row per title into a card and passes counted taps on to the delegate. The
 * touch lock is left entirely to PopupView, which calls reportPress once a tap matches the lock.
 */
#include "src/controls/popup_list_selector.h"

#include "src/controls/popup_card.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

PopupListSelector::PopupListSelector(const std::vector<std::string>& titles,
                                     const std::optional<std::vector<std::string>>& icons) {
  if (titles.empty()) return;
  // Equal sizes keep the icon index in range for every row; three titles with two icon names give
  // three rows without icons.
  const bool withIcons = icons && icons->size() == titles.size();
  auto card = popup_card::makeCard(kRowHeight * static_cast<double>(titles.size()));
  for (std::size_t i = 0; i < titles.size(); ++i) {
    auto row = popup_card::makeItem(CGRect::make(0, static_cast<double>(i) * kRowHeight, popup_card::kWidth, kRowHeight),
                                    static_cast<std::int64_t>(i), itemDelegate());
    if (withIcons) {
      auto icon = std::make_shared<platform::UIImageView>(CGRect::make(12, 16, 16, 16));
      icon->setImage(platform::UIImage::imageNamed((*icons)[i]));
      row->addSubview(icon);
      icons_.push_back(icon);
    }
    // With an icon the text starts at 40, which is 12 of margin, 16 of icon and 12 of gap. The
    // width is only a starting value, as sizeToFit fits the label to its text.
    auto label = std::make_shared<platform::UILabel>(CGRect::make(withIcons ? 40 : 12, 16, popup_card::kWidth, 16));
    label->setFont(platform::UIFont::systemFontOfSize(16));
    label->setTextColor(ColorTool::colorFromHex(popup_card::kTextColor));
    label->setText(titles[i]);
    label->sizeToFit();
    row->addSubview(label);
    card->addSubview(row);
    controlContainers_.push_back(row);
    titleLabels_.push_back(label);
  }
  setContentView(card);
}

bool PopupListSelector::reportPress(std::int32_t position) {
  auto d = delegate();
  if (!d) return false;
  d->popupList(*this, position);
  // True makes PopupView free the lock for the next press.
  return true;
}

}  // namespace zelvo
