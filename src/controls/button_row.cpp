/*
 * Builds a row of equal buttons in one pass of the constructor and reports clicks by index. Each
 * button is a container carrying its position, with a label and perhaps an icon inside; its clicks
 * come back through the relay to controlContainerDidClick, which passes the position to the row's
 * delegate. Frames are computed from the constructor's frame alone, so a later resize does not
 * move the buttons.
 */
#include "src/controls/button_row.h"

#include <cmath>

#include "platform/graphics/text_measurer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;
using platform::UIFont;

ButtonRow::ButtonRow(const std::vector<std::string>& titles, const std::optional<std::vector<std::string>>& icons,
                     const CGRect& frame)
    : UIView(frame) {
  // Without titles there is nothing to divide the width by; the row stays empty and both
  // separators stay null.
  if (titles.empty()) return;
  titles_ = titles;
  icons_ = icons;
  double width = frame.size.width;
  double height = frame.size.height;
  // Truncation keeps edges on whole points: 320 over three titles gives 106 each, leaving 2 points
  // unused at the right.
  double buttonWidth = std::trunc(width / static_cast<double>(titles.size()));
  double y0 = std::trunc((height - kIconSize) / 2);
  bool withIcons = icons && icons->size() == titles.size();
  auto font = UIFont::systemFontOfSize(kFontSize);
  double x = 0;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    auto button = std::make_shared<ControlContainer>(CGRect::make(x, 0, buttonWidth, height));
    button->setBackgroundColor(UIColor::whiteColor());
    button->setDelegate(relay_);
    button->setPositionForSuperView(static_cast<std::int64_t>(i));
    buttonContainers_.push_back(button);

    // The very wide box lets the title be measured on a single line.
    double titleWidth = platform::measureText(titles[i], font, {9999, kFontSize}).width;
    double labelX = std::trunc((buttonWidth - titleWidth) / 2);
    if (withIcons) {
      // Icon, gap and title are centred as one group: in a 106-point button a 40-point title puts
      // the icon at (106 - 64) / 2 = 21 and the label at 45.
      double iconX = std::trunc((buttonWidth - (titleWidth + kIconSize + kIconGap)) / 2);
      auto icon = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed((*icons)[i]));
      icon->setFrame(CGRect::make(iconX, y0, kIconSize, kIconSize));
      button->addSubview(icon);
      iconImages_.push_back(icon);
      labelX = iconX + kIconSize + kIconGap;
    }
    auto label = std::make_shared<platform::UILabel>(CGRect::make(labelX, y0, titleWidth, kFontSize));
    label->setFont(font);
    label->setTextAlignment(platform::NSTextAlignment::Center);
    label->setText(titles[i]);
    label->setTextColor(ColorTool::colorFromHex(0xFF5C5C5C));
    button->addSubview(label);
    titleLabels_.push_back(label);
    addSubview(button);

    // Added after its button, so the line lies above that button's white ground on its left edge;
    // the first button gets none.
    if (i > 0) addSubview(makeLine(CGRect::make(x, 12, 1, height - 24), false));
    x += buttonWidth;
  }
  topSeparator_ = makeLine(CGRect::make(0, 0, width, 1), true);
  bottomSeparator_ = makeLine(CGRect::make(0, height - 1, width, 1), true);
  addSubview(topSeparator_);
  addSubview(bottomSeparator_);
}

std::shared_ptr<SingleLineView> ButtonRow::makeLine(const CGRect& frame, bool horizontal) {
  auto line = std::make_shared<SingleLineView>(frame);
  line->setDirection(horizontal);
  line->setColor(static_cast<std::int32_t>(kLineColor));
  line->setBackgroundColor(UIColor::clearColor());
  return line;
}

void ButtonRow::controlContainerDidClick(ControlContainer& container) {
  // The delegate is held weakly, so a click after it has gone does nothing.
  if (auto d = delegate()) d->buttonRow(*this, static_cast<int>(container.positionForSuperView()));
}

}  // namespace zelvo
