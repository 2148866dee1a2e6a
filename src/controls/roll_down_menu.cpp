/*
 * Lays the entries out as row views in one or two columns, fits the menu's height to them and
 * forwards row taps with their position. The subviews are the only record of the rows and are cast
 * without a check, so nothing else may be added to the menu.
 */
#include "src/controls/roll_down_menu.h"

#include <cmath>

namespace zelvo {

using platform::CGRect;

RollDownMenu::RollDownMenu(const std::vector<RollItem>& items, const CGRect& frame, double itemHeight,
                           std::int32_t itemStyle, bool singleRow)
    : UIView(frame) {
  if (items.empty()) return;
  const double width = frame.size.width;
  const double rowWidth = singleRow ? width : width / 2;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto index = static_cast<double>(i);
    // Two columns fill left to right, then down: entry 3 is odd, so it goes right, and floor(3 /
    // 2) puts it in the second row.
    CGRect rowFrame = singleRow ? CGRect::make(0, index * itemHeight, width, itemHeight)
                                : CGRect::make(i % 2 == 0 ? 0 : width / 2, std::floor(index / 2) * itemHeight,
                                               rowWidth, itemHeight);
    auto row = std::make_shared<RollDownMenuItemView>(items[i].label(), items[i].iconName().value_or(""), rowFrame,
                                                      itemStyle);
    row->setPositionInRollDownMenu(static_cast<std::int64_t>(i));
    row->setDelegate(relay_);
    addSubview(row);
  }
  const auto count = static_cast<double>(items.size());
  // Rounded up so that an odd last entry gets its own row: five entries need three rows.
  const double rows = singleRow ? count : std::ceil(count / 2);
  setFrame(CGRect::make(frame.origin.x, frame.origin.y, width, rows * itemHeight));
}

void RollDownMenu::setSelected(bool selected, std::int32_t forItem) {
  // A negative position wraps to a huge value, -1 to 4294967295, which matches no row, so every
  // row is unmarked without a separate branch.
  const auto position = static_cast<std::uint32_t>(forItem);
  for (std::size_t i = 0; i < subviews().size(); ++i) row(i).setSelected(selected && i == position);
}

void RollDownMenu::rollDownMenuItemViewDidClick(RollDownMenuItemView& row) {
  if (auto d = delegate()) d->rollDownMenu(*this, row.positionInRollDownMenu());
}

}  // namespace zelvo
