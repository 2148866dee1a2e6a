#pragma once

#include "platform/ui/control.h"

namespace zelvo::platform {

// An on/off switch, 51 × 31 points; a tap flips it and sends value changed.
class UISwitch : public UIControl {
 public:
  UISwitch() : UISwitch(CGRect{}) {}
  explicit UISwitch(const CGRect& frame);

  bool isOn() const { return on_; }
  // Setting the value from code sends no event.
  void setOn(bool on, bool animated = false);
  const std::optional<UIColor>& onTintColor() const { return onTintColor_; }
  void setOnTintColor(std::optional<UIColor> color) { onTintColor_ = std::move(color); }
  const std::optional<UIColor>& thumbTintColor() const { return thumbTintColor_; }
  void setThumbTintColor(std::optional<UIColor> color) { thumbTintColor_ = std::move(color); }

  void setFrame(const CGRect& frame) override;
  CGSize sizeThatFits(CGSize) const override { return {51, 31}; }
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

 private:
  bool on_ = false;
  std::optional<UIColor> onTintColor_;
  std::optional<UIColor> thumbTintColor_;
};

}  // namespace zelvo::platform
