/*
 * Lays the bar out from both ends towards the middle: the measured send title fixes the room kept
 * at the right, the icons fix the room at the left, and the text field gets what remains. Taps on
 * the send button arrive through a closure and taps on icons through the relay; both end at the
 * weakly held delegate. The top line is drawn separately in drawRect.
 */
#include "src/controls/input_bar_view.h"

#include <cmath>

#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

InputBarView::InputBarView(const std::optional<std::string>& sendButtonTitle, const std::string& inputPlaceHolder,
                           const std::optional<std::vector<std::string>>& extraButtonsIconName, const CGRect& frame)
    : UIView(frame) {
  const double width = frame.size.width;
  const double height = frame.size.height;

  // Without a send button this leaves 5 points on either side of the field's background.
  double rightReserve = 10;
  if (sendButtonTitle) {
    // A provisional frame; the real one follows once the title has been measured.
    sendButton_ = std::make_shared<platform::UIButton>(CGRect::make(0, 0, 100, height));
    sendButton_->setTitle(*sendButtonTitle, platform::UIControlStateNormal);
    sendButton_->setTitle(*sendButtonTitle, platform::UIControlStateHighlighted);
    // Captures the bare pointer, as a strong reference would let the bar's own button keep the bar
    // alive.
    sendButton_->addTarget([this](platform::UIControl&, platform::UIEvent*) { sendButtonClick(); },
                           platform::UIControlEventTouchUpInside);
    // The bold font only sizes the button; its title keeps the button's own font.
    const double titleWidth = platform::measureText(*sendButtonTitle,
                                                    platform::UIFont::boldSystemFontOfSize(kSendTitleFontSize),
                                                    {20000, height})
                                  .width;
    sendButton_->setBackgroundColor(ColorTool::colorFromHex(0xFFFFCC00));
    sendButton_->layer().setCornerRadius(5);
    sendButton_->setClipsToBounds(true);
    sendButton_->setFrame(CGRect::make(width - (titleWidth + 24) - 5, 5, titleWidth + 24, height - 10));
    addSubview(sendButton_);
    // A title 40 wide gives a button 64 wide starting at width - 69 and a reserve of 79. The
    // field's background then ends at width - 74, 5 points before the button.
    rightReserve = std::trunc(sendButton_->frame().size.width + 15);
  }

  double iconsWidth = 0;
  if (extraButtonsIconName) {
    // Done before the loop so that an empty list of names gives an empty vector, while no list
    // leaves extraButtons_ unset.
    extraButtons_.emplace();
    for (std::size_t i = 0; i < extraButtonsIconName->size(); ++i) {
      // Each icon is a square as high as the bar: at height 44 they start at 0, 44, 88.
      auto icon = std::make_shared<TitleIcon>((*extraButtonsIconName)[i],
                                              CGRect::make(static_cast<double>(i) * height, 0, height, height));
      icon->setIconOffset(10);
      icon->setPositionInTitleIconView(static_cast<std::int64_t>(i));
      // The relay already exists here, because its in-class initialiser runs before the
      // constructor body.
      icon->setDelegate(relay_);
      addSubview(icon);
      extraButtons_->push_back(icon);
      // The fraction is dropped at each step: a height of 44.5 gives 44, then 88.
      iconsWidth = std::trunc(iconsWidth + height);
    }
  }

  auto fieldBackground =
      std::make_shared<UIView>(CGRect::make(iconsWidth + 5, 5, width - iconsWidth - rightReserve, height - 10));
  fieldBackground->setBackgroundColor(ColorTool::colorFromHex(0xFFEEEEEE));
  fieldBackground->layer().setBorderWidth(1);
  fieldBackground->layer().setBorderColor(ColorTool::colorFromHex(0xFFDDDDDD));
  fieldBackground->layer().setCornerRadius(5);
  fieldBackground->setClipsToBounds(true);
  addSubview(fieldBackground);

  // A sibling laid over the background, starting 5 points further right so the text stands clear
  // of the rounded edge.
  inputText_ = std::make_shared<platform::UITextField>(
      CGRect::make(iconsWidth + 10, 5, width - iconsWidth - rightReserve, height - 10));
  inputText_->setPlaceholder(inputPlaceHolder);
  addSubview(inputText_);
  setNeedsDisplay();
}

void InputBarView::sendButtonClick() {
  if (auto d = delegate()) d->inputBarViewDidClickSendButton(*this);
}

void InputBarView::titleIconDidClick(TitleIcon& icon) {
  // The position is the index given to the icon at construction.
  if (auto d = delegate()) d->inputBarView(*this, icon.positionInTitleIconView());
}

void InputBarView::drawRect(const CGRect&) {
  auto* context = platform::UIGraphicsGetCurrentContext();
  if (!context) return;
  context->setStrokeColor(ColorTool::colorFromHex(0xFFE6E6E6));
  context->setLineWidth(1);
  context->beginPath();
  // A stroke is centred on its path, so at y 0 half of the 1-point line falls inside the bar.
  context->moveToPoint({0, 0});
  context->addLineToPoint({frame().size.width, 0});
  context->strokePath();
}

}  // namespace zelvo
