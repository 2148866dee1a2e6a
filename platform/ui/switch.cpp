/*
 * A control that keeps one boolean and redraws itself from it. A touch up inside runs the target
 * added in the constructor, which flips the value through setOn and then reports the change; the
 * setters merely store and ask for a redraw. The size is fixed, so drawRect derives the track and
 * thumb from the bounds.
 */
#include "platform/ui/switch.h"

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/recording_context.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizer.h"

namespace zelvo::platform {

namespace {
constexpr double kThumbInset = 2;
const UIColor kOnGreen = UIColor::colorWithRGBA(0x4C / 255.0, 0xD9 / 255.0, 0x64 / 255.0, 1);
const UIColor kOffLine = UIColor::colorWithRGBA(0xE5 / 255.0, 0xE5 / 255.0, 0xE5 / 255.0, 1);
}  // namespace

UISwitch::UISwitch(const CGRect& frame) : UIControl(frame) {
  // The base constructor took the frame as given; this call brings it to the fixed size.
  UISwitch::setFrame(frame);
  setBackgroundColor(UIColor::clearColor());
  addTarget(
      [this](UIControl&, UIEvent* event) {
        // Flipped before the event goes out, so handlers read the new value from isOn.
        setOn(!on_);
        sendActions(UIControlEventValueChanged, event);
      },
      UIControlEventTouchUpInside);
}

void UISwitch::setOn(bool on, bool) {
  on_ = on;
  setNeedsDisplay();
}

void UISwitch::setOnTintColor(std::optional<UIColor> color) {
  onTintColor_ = std::move(color);
  setNeedsDisplay();
}

void UISwitch::setThumbTintColor(std::optional<UIColor> color) {
  thumbTintColor_ = std::move(color);
  setNeedsDisplay();
}

void UISwitch::drawRect(const CGRect&) {
  auto* context = UIGraphicsGetCurrentContext();
  if (!context) return;
  const CGRect track = bounds();
  const double radius = track.height() / 2;
  // Half a point in, so the 1-point line stays within the bounds; at height 31 the corner radius
  // is 15, half of the remaining 30.
  auto outline = UIBezierPath::bezierPathWithRoundedRect(track.insetBy(0.5, 0.5), radius - 0.5);
  context->setFillColor(on_ ? onTintColor_.value_or(kOnGreen) : UIColor::whiteColor());
  outline.fill();
  if (!on_) {
    context->setStrokeColor(kOffLine);
    outline.setLineWidth(1);
    outline.stroke();
  }
  const double side = track.height() - 2 * kThumbInset;
  // At 51 × 31 the thumb is 27 wide, at x = 22 when on and 2 when off.
  const CGRect thumb = CGRect::make(on_ ? track.width() - kThumbInset - side : kThumbInset, kThumbInset, side, side);
  context->setFillColor(thumbTintColor_.value_or(UIColor::whiteColor()));
  context->fillEllipseInRect(thumb);
  context->setStrokeColor(kOffLine);
  context->setLineWidth(0.5);
  context->strokeEllipseInRect(thumb);
}

// Keeps the origin and drops the requested size.
void UISwitch::setFrame(const CGRect& frame) { UIControl::setFrame(CGRect{frame.origin, {51, 31}}); }

// Refuses a single tap recognised by another view, such as an enclosing one, which would compete
// with the switch's own tap; other gestures may begin.
bool UISwitch::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
  return recognizer.view() == this || !isSingleTapRecognizer(recognizer);
}

}  // namespace zelvo::platform
