/*
 * Turns mouse presses into touches on one window and wheel steps into content offsets. A press
 * finds its window by hit testing and remembers it weakly, so later moves and the release reach
 * that window even when the pointer has left it, and are dropped once it is gone. The wheel uses
 * no press state and tests afresh each time.
 */
#include "platform/ui/screen_input.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

namespace {

// Inverts the layer's mapping to its superlayer, so a moved or scaled window gets the point in its
// own coordinates.
CGPoint inWindow(const UIWindow& window, CGPoint point) {
  return window.layer().modelProperties().toSuperlayer().invert().apply(point);
}

// The frontmost window with a view under the point, and that view.
std::pair<std::shared_ptr<UIWindow>, std::shared_ptr<UIView>> hit(CGPoint point) {
  auto windows = UIApplication::sharedApplication().windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (auto view = (*it)->hitTest(inWindow(**it, point), nullptr)) return {*it, view};
  }
  return {};
}

}  // namespace

void ScreenInput::send(CGPoint point, UITouchPhase phase) {
  auto window = pressed_.lock();
  if (!window) return;
  window->sendTouchEvent({TouchInput{kFinger, phase, inWindow(*window, point)}});
}

void ScreenInput::mouseDown(CGPoint point) {
  if (isPressed()) return;
  auto [window, view] = hit(point);
  if (!window) return;
  // Set before the send, which takes its window from here; mouseUp clears it only after its own
  // send for the same reason.
  pressed_ = window;
  send(point, UITouchPhase::Began);
}

void ScreenInput::mouseMoved(CGPoint point) { send(point, UITouchPhase::Moved); }

void ScreenInput::mouseUp(CGPoint point) {
  send(point, UITouchPhase::Ended);
  pressed_.reset();
}

void ScreenInput::cancel() {
  if (auto window = pressed_.lock()) window->cancelAllTouches();
  pressed_.reset();
}

void ScreenInput::wheel(CGPoint point, double dx, double dy) {
  auto [window, view] = hit(point);
  for (UIView* v = view.get(); v; v = v->superviewPointer()) {
    auto* scroll = dynamic_cast<UIScrollView*>(v);
    if (!scroll || !scroll->isScrollEnabled()) continue;
    const CGSize content = scroll->contentSize();
    const CGSize shown = scroll->bounds().size;
    const UIEdgeInsets inset = scroll->contentInset();
    const double minX = -inset.left, minY = -inset.top;
    // Kept from falling below the minimum, as std::clamp needs, when the content is smaller than
    // the view.
    const double maxX = std::max(minX, content.width + inset.right - shown.width);
    const double maxY = std::max(minY, content.height + inset.bottom - shown.height);
    const CGPoint from = scroll->contentOffset();
    // One step away from the user at offset 100 gives 60; at offset 20 it stops at 0 when there is
    // no inset.
    const CGPoint to{std::clamp(from.x + dx * kPointsPerWheelStep, minX, maxX),
                     std::clamp(from.y - dy * kPointsPerWheelStep, minY, maxY)};
    if (to == from) continue;  // at its end: the scroll view around it may still move
    scroll->setContentOffset(to);
    return;
  }
}

}  // namespace zelvo::platform
