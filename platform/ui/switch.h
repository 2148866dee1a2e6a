#pragma once

#include "platform/ui/control.h"

namespace zelvo::platform {

// An on/off switch, 51 × 31 points; a tap flips it and sends value changed. It is drawn flat: a
// rounded track, green when on (or the on tint) and outlined grey when off, with a white thumb.
class UISwitch : public UIControl {
 public:
  UISwitch() : UISwitch(CGRect{}) {}
  explicit UISwitch(const CGRect& frame);

  bool isOn() const { return on_; }
  // Setting the value from code sends no event.
  void setOn(bool on, bool animated = false);
  const std::optional<UIColor>& onTintColor() const { return onTintColor_; }
  void setOnTintColor(std::optional<UIColor> color);
  const std::optional<UIColor>& thumbTintColor() const { return thumbTintColor_; }
  void setThumbTintColor(std::optional<UIColor> color);

  void setFrame(const CGRect& frame) override;
  CGSize sizeThatFits(CGSize) const override { return {51, 31}; }
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
  void drawRect(const CGRect& rect) override;

 private:
  bool on_ = false;
  std::optional<UIColor> onTintColor_;
  std::optional<UIColor> thumbTintColor_;
};

}  // namespace zelvo::platform
