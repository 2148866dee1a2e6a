#include "platform/ui/switch.h"

#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizer.h"

namespace zelvo::platform {

UISwitch::UISwitch(const CGRect& frame) : UIControl(frame) {
  UISwitch::setFrame(frame);
  addTarget(
      [this](UIControl&, UIEvent* event) {
        on_ = !on_;
        sendActions(UIControlEventValueChanged, event);
      },
      UIControlEventTouchUpInside);
}

void UISwitch::setOn(bool on, bool) { on_ = on; }

void UISwitch::setFrame(const CGRect& frame) { UIControl::setFrame(CGRect{frame.origin, {51, 31}}); }

bool UISwitch::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
  return recognizer.view() == this || !isSingleTapRecognizer(recognizer);
}

}  // namespace zelvo::platform
