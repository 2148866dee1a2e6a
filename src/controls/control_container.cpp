/*
 * Turns touches into three delegate calls and a change of opacity. The touches overrides let
 * UIControl work first and then store the finger's point; the targets added in the constructor
 * bring its control events back to the private handlers, which dim or restore the layer and tell
 * the delegate. Those handlers do nothing on a disabled item, while performClick skips that test.
 */
#include "src/controls/control_container.h"

#include "platform/ui/touch.h"

namespace zelvo {

using platform::UIControl;
using platform::UIEvent;

ControlContainer::ControlContainer(const platform::CGRect& frame) : UIControl(frame) {
  addTarget([this](UIControl&, UIEvent*) { touchDownEvent(); }, platform::UIControlEventTouchDown);
  addTarget([this](UIControl&, UIEvent*) { touchUpInsideEvent(); }, platform::UIControlEventTouchUpInside);
  addTarget([this](UIControl&, UIEvent*) { touchUpOutsideEvent(); }, platform::UIControlEventTouchUpOutside);
  addTarget([this](UIControl&, UIEvent*) { touchCancelEvent(); }, platform::UIControlEventTouchCancel);
}

void ControlContainer::setEnabled(bool enabled) {
  UIControl::setEnabled(enabled);
  layer().setOpacity(enabled ? 1.0 : kPressedAlpha);
}

void ControlContainer::performClick() {
  if (auto d = delegate()) d->controlContainerDidClick(*this);
}

void ControlContainer::touchesBegan(const platform::TouchSet& touches, UIEvent* event) {
  UIControl::touchesBegan(touches, event);
  rememberTouch(touches);
}

void ControlContainer::touchesMoved(const platform::TouchSet& touches, UIEvent* event) {
  UIControl::touchesMoved(touches, event);
  rememberTouch(touches);
}

void ControlContainer::touchesEnded(const platform::TouchSet& touches, UIEvent* event) {
  // The delegate may let go of the item when told of the click.
  auto keep = weak_from_this().lock();
  // Without keep, the write to currentTouchPoint_ after this call could reach a destroyed item.
  // Locking a weak pointer gives null, not an exception, for an item that no shared_ptr owns.
  UIControl::touchesEnded(touches, event);
  rememberTouch(touches);
}

void ControlContainer::rememberTouch(const platform::TouchSet& touches) {
  if (!touches.empty()) currentTouchPoint_ = touches.front()->locationInView(this);
}

void ControlContainer::touchDownEvent() {
  if (!isEnabled()) return;
  layer().setOpacity(kPressedAlpha);
  if (auto d = delegate()) d->controlContainerWillClick(*this);
}

void ControlContainer::touchUpInsideEvent() {
  // An item disabled while the finger is down skips release as well, so it keeps the 0.3 that
  // setEnabled gave it.
  if (!isEnabled()) return;
  release();
  // The click is told while the look is still coming back.
  if (auto d = delegate()) d->controlContainerDidClick(*this);
}

void ControlContainer::touchUpOutsideEvent() {
  if (!isEnabled()) return;
  release();
  if (auto d = delegate()) d->controlContainerCancelClick(*this);
}

void ControlContainer::touchCancelEvent() { touchUpOutsideEvent(); }

void ControlContainer::release() {
  UIView::animateWithDuration(kReleaseDuration, [this] { layer().setOpacity(1.0); });
}

}  // namespace zelvo
