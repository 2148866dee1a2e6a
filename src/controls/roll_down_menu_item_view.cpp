/*
 * Builds a menu row from an icon and a text, and turns its touch events into a pressed look and a
 * report to the delegate. The constructor lays out both subviews and wires three handlers: a touch
 * down runs press(), a lift inside runs release() and then tells the delegate, and a lift outside
 * or a cancel only runs release(). Pressing and selecting change different properties in each
 * style, so release() can restore its own without undoing the selection.
 */
#include "src/controls/roll_down_menu_item_view.h"

#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIControl;
using platform::UIEvent;

namespace {
constexpr double kPressedAlpha = 0.3;
constexpr double kReleaseDuration = 0.2;
}  // namespace

RollDownMenuItemView::RollDownMenuItemView(const RollLabel& label, const std::string& iconName, const CGRect& frame,
                                           std::int32_t style)
    : UIControl(frame), style_(style) {
  double w = frame.size.width;
  double h = frame.size.height;
  icon_ = std::make_shared<platform::UIImageView>(CGRect::make(10, 10, h - 20, h - 20));
  icon_->setImage(platform::UIImage::imageNamed(iconName));
  addSubview(icon_);

  double iconWidth = icon_->frame().size.width;
  label_ = std::make_shared<platform::UILabel>(CGRect::make(10 + iconWidth + 10, 0, w - iconWidth - 10, h));
  label_->setTextColor(ColorTool::colorFromHex(kTextColor));
  label_->setFont(platform::UIFont::systemFontOfSize(h / 3));
  // An empty label matches neither branch and leaves the row with its icon alone.
  if (auto* text = std::get_if<std::string>(&label)) {
    label_->setText(*text);
  } else if (auto* styled = std::get_if<platform::NSAttributedString>(&label)) {
    label_->setAttributedText(*styled);
  }
  addSubview(label_);

  if (style_ == RollDownMenuItemStyleGrey) setBackgroundColor(ColorTool::colorFromHex(kTileColor));

  addTarget([this](UIControl&, UIEvent*) { press(); }, platform::UIControlEventTouchDown);
  addTarget(
      [this](UIControl&, UIEvent*) {
        // The state is read when the finger lifts, so a row disabled during the press reports no
        // click.
        if (!isEnabled()) return;
        release();
        // The locked pointer keeps the menu alive for the length of the call; if the menu is gone,
        // the click is dropped.
        if (auto menu = delegate()) menu->rollDownMenuItemViewDidClick(*this);
      },
      platform::UIControlEventTouchUpInside);
  addTarget(
      [this](UIControl&, UIEvent*) {
        if (isEnabled()) release();
      },
      platform::UIControlEventTouchUpOutside | platform::UIControlEventTouchCancel);
}

void RollDownMenuItemView::press() {
  if (style_ == RollDownMenuItemStylePlain) {
    label_->setAlpha(kPressedAlpha);
    icon_->setAlpha(kPressedAlpha);
  } else if (style_ == RollDownMenuItemStyleGrey) {
    label_->setTextColor(ColorTool::colorFromHex(kSelectedTextColor));
  }
}

void RollDownMenuItemView::release() {
  if (style_ == RollDownMenuItemStylePlain) {
    // The block captures its own shared pointers instead of the row, so it does not depend on the
    // row still existing or on setLabel leaving label_ alone.
    auto label = label_;
    auto icon = icon_;
    UIView::animateWithDuration(kReleaseDuration, [label, icon] {
      label->setAlpha(1.0);
      icon->setAlpha(1.0);
    });
  } else if (style_ == RollDownMenuItemStyleGrey) {
    label_->setTextColor(ColorTool::colorFromHex(kTextColor));
  }
}

void RollDownMenuItemView::setEnabled(bool enabled) {
  UIControl::setEnabled(enabled);
  setAlpha(enabled ? 1.0 : kPressedAlpha);
}

void RollDownMenuItemView::setSelected(bool selected) {
  UIControl::setSelected(selected);
  if (style_ == RollDownMenuItemStyleGrey) {
    setBackgroundColor(ColorTool::colorFromHex(selected ? kSelectedTileColor : kTileColor));
  } else if (style_ == RollDownMenuItemStylePlain) {
    label_->setTextColor(ColorTool::colorFromHex(selected ? kSelectedTextColor : kTextColor));
  }
}

}  // namespace zelvo
