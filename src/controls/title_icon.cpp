/*
 * Builds the image view and turns control events into dimming and clicks. Touch down dims the
 * image, and the handlers that end a touch go through release to bring it back; only a lift inside
 * also reaches the delegate. The image's frame is derived from the control's size and the offset,
 * so setFrame and setIconOffset both end in layoutIcon.
 */
#include "src/controls/title_icon.h"

namespace zelvo {

using platform::UIControl;
using platform::UIEvent;

TitleIcon::TitleIcon(const std::string& iconName, const platform::CGRect& frame) : UIControl(frame) {
  auto image = platform::UIImage::imageNamed(iconName);
  icon_ = std::make_shared<platform::UIImageView>(
      image ? image->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate) : nullptr);
  icon_->setTintColor(platform::UIColor::whiteColor());
  icon_->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  addSubview(icon_);
  layoutIcon();

  addTarget(
      [this](UIControl&, UIEvent*) {
        if (isEnabled()) icon_->setAlpha(kPressedAlpha);
      },
      platform::UIControlEventTouchDown);
  addTarget(
      [this](UIControl&, UIEvent*) {
        // The state is read as the finger lifts, so an icon disabled during the touch neither
        // clicks nor brightens its image.
        if (!isEnabled()) return;
        release();
        if (auto d = delegate()) d->titleIconDidClick(*this);
      },
      platform::UIControlEventTouchUpInside);
  addTarget(
      [this](UIControl&, UIEvent*) {
        if (isEnabled()) release();
      },
      platform::UIControlEventTouchUpOutside | platform::UIControlEventTouchCancel);
}

void TitleIcon::setIconOffset(std::int64_t offset) {
  iconOffset_ = offset;
  layoutIcon();
}

void TitleIcon::setFrame(const platform::CGRect& frame) {
  UIControl::setFrame(frame);
  if (icon_) layoutIcon();
}

void TitleIcon::setTintColor(std::optional<platform::UIColor> color) {
  UIControl::setTintColor(color);
  if (icon_) icon_->setTintColor(color);
}

void TitleIcon::setEnabled(bool enabled) {
  UIControl::setEnabled(enabled);
  setAlpha(enabled ? 1.0 : kPressedAlpha);
}

void TitleIcon::layoutIcon() {
  auto size = frame().size;
  double inset = static_cast<double>(iconOffset_);
  // The inset comes off both sides: a 40 by 40 control with offset 6 gets a 28 by 28 image at (6,
  // 6).
  icon_->setFrame(platform::CGRect::make(inset, inset, size.width - 2 * inset, size.height - 2 * inset));
}

void TitleIcon::release() {
  UIView::animateWithDuration(kReleaseDuration, [this] { icon_->setAlpha(1.0); });
}

}  // namespace zelvo
