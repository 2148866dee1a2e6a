/*
 * Lays out equal tappable buttons in a row and passes each tap to the bar's delegate as an index.
 * Every button is a full-height container around a pill-shaped label and stores its index as its
 * position. All buttons share relay_ as their delegate, and controlContainerDidClick reads the
 * position back from the container it is given.
 */
#include "src/controls/round_button_bar.h"

#include <algorithm>

#include "src/controls/gradient_layer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;
using platform::UILabel;

RoundButtonBar::RoundButtonBar(const std::vector<std::string>& titles, const CGRect& frame) : UIView(frame) {
  double width = frame.size.width;
  double height = frame.size.height;
  // The layout divides by the number of titles, so an empty list skips it and gets only the strip
  // and the background.
  if (!titles.empty()) {
    titles_ = titles;
    double n = static_cast<double>(titles.size());
    double buttonWidth = std::min(width / n - 20, kMaxButtonWidth);
    // Each button has this margin on both sides, so neighbours stand two margins apart. With width
    // 400 and two titles, 400 / 2 - 20 = 180 is capped at 150, the margin is (400 - 300) / 4 = 25,
    // and the buttons start at 25 and 225.
    double margin = (width - n * buttonWidth) / (2 * n);
    double pillHeight = std::min(height - 20, kMaxPillHeight);
    for (std::size_t i = 0; i < titles.size(); ++i) {
      auto button = std::make_shared<ControlContainer>(
          CGRect::make(margin + static_cast<double>(i) * (buttonWidth + 2 * margin), 0, buttonWidth, height));
      auto label = std::make_shared<UILabel>(CGRect::make(0, (height - pillHeight) / 2, buttonWidth, pillHeight));
      label->setText(titles[i]);
      label->setTextColor(UIColor::whiteColor());
      label->setTextAlignment(platform::NSTextAlignment::Center);
      label->setBackgroundColor(ColorTool::colorFromHex(0xFFFFCC00));
      // Half the height makes the ends semicircles: a bar 60 high gives a pill of 40 and a radius
      // of 20.
      label->layer().setCornerRadius(pillHeight / 2);
      label->setClipsToBounds(true);
      button->addSubview(label);
      titleLabels_.push_back(label);
      button->setDelegate(relay_);
      button->setPositionForSuperView(static_cast<std::int64_t>(i));
      addSubview(button);
      titleButtonViews_.push_back(button);
    }
  }

  auto strip = GradientLayer::layer();
  strip->setFrame(CGRect::make(0, -4, width, 4));
  strip->setStartColor(ColorTool::colorFromHex(0x10000000));
  strip->setEndColor(ColorTool::colorFromHex(0));
  strip->setDirection(2);
  layer().addSublayer(strip);
  setBackgroundColor(UIColor::whiteColor());
}

void RoundButtonBar::setTitleTextColor(const UIColor& color) {
  titleTextColor_ = color;
  for (auto& label : titleLabels_) label->setTextColor(color);
}

void RoundButtonBar::setButtonBackgroundColor(const UIColor& color) {
  buttonBackgroundColor_ = color;
  for (auto& label : titleLabels_) label->setBackgroundColor(color);
}

void RoundButtonBar::controlContainerDidClick(ControlContainer& container) {
  if (auto d = delegate()) d->roundButtonBar(*this, container.positionForSuperView());
}

}  // namespace zelvo
