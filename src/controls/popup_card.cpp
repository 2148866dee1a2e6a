/*
 * Builds the pieces of a popup card: a clipped grey base, separator lines and white items that
 * carry a position for their delegate. addButtonRow combines them and returns items and labels in
 * title order, so index i means the same button in both lists and in the item's position.
 */
#include "src/controls/popup_card.h"

#include <cmath>

#include "src/core/model/color_tool.h"

namespace zelvo::popup_card {

using platform::CGRect;

namespace {
constexpr double kButtonHeight = 43;
constexpr double kButtonLineHeight = 15;
constexpr double kButtonLineOffset = 14;
}  // namespace

std::shared_ptr<platform::UIView> makeCard(double height) {
  auto card = std::make_shared<platform::UIView>(CGRect::make(0, 0, kWidth, height));
  // Without clipping, the square corners of the white parts would cover the card's rounded ones.
  card->layer().setMasksToBounds(true);
  card->layer().setCornerRadius(4);
  card->layer().setBackgroundColor(ColorTool::colorFromHex(kCardColor));
  return card;
}

std::shared_ptr<SingleLineView> makeLine(const CGRect& frame, bool horizontal) {
  return SingleLineView::separator(frame, horizontal, kLineColor);
}

std::shared_ptr<ControlContainer> makeItem(const CGRect& frame, std::int64_t position,
                                           const std::weak_ptr<ControlContainerDelegate>& delegate) {
  auto item = std::make_shared<ControlContainer>(frame);
  item->setBackgroundColor(platform::UIColor::whiteColor());
  item->setDelegate(delegate);
  item->setPositionForSuperView(position);
  return item;
}

ButtonRow addButtonRow(platform::UIView& card, const std::vector<std::string>& titles, double y,
                       const std::weak_ptr<ControlContainerDelegate>& delegate) {
  ButtonRow row;
  if (titles.empty()) return row;
  // Rounding down keeps the buttons' side edges on whole points; three titles give 76 each, 228 in
  // all, and the last 2 points show the card's grey.
  const double width = std::floor(kWidth / static_cast<double>(titles.size()));
  for (std::size_t i = 0; i < titles.size(); ++i) {
    auto label = std::make_shared<platform::UILabel>(CGRect::make(0, 0, width, kButtonHeight));
    label->setNumberOfLines(1);
    label->setTextColor(ColorTool::colorFromHex(kTextColor));
    label->setFont(platform::UIFont::systemFontOfSize(15));
    label->setTextAlignment(platform::NSTextAlignment::Center);
    label->setText(titles[i]);
    auto item = makeItem(CGRect::make(static_cast<double>(i) * width, y, width, kButtonHeight),
                         static_cast<std::int64_t>(i), delegate);
    item->addSubview(label);
    card.addSubview(item);
    // The line is added after its item so that it lies over the white background; 14 above, 15 of
    // line and 14 below fill the 43.
    if (i > 0) {
      card.addSubview(makeLine(CGRect::make(item->frame().minX(), y + kButtonLineOffset, 1, kButtonLineHeight), false));
    }
    row.items.push_back(item);
    row.labels.push_back(label);
  }
  return row;
}

}  // namespace zelvo::popup_card
