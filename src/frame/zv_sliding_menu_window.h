#pragma once

#include <memory>

#include "platform/ui/gestures.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace zelvo {

// The application's one window. It finds the screen the user is looking at, and has a handler
// that would slide the root view sideways under a pan; nothing connects that handler.
class ZVSlidingMenuWindow : public platform::UIWindow {
 public:
  using platform::UIWindow::UIWindow;

  // The screen the user sees below a controller: through the visible screen of a navigation
  // controller, the selected one of a tab bar controller, and what a controller presents. A
  // navigation or tab bar controller is never the answer; nullptr for nullptr or an empty stack.
  static std::shared_ptr<platform::UIViewController> getVisibleViewControllerFrom(
      const std::shared_ptr<platform::UIViewController>& controller);
  // The visible screen below the root controller, found anew on every call.
  std::shared_ptr<platform::UIViewController> visibleViewController() const;

  const std::shared_ptr<platform::UIPanGestureRecognizer>& slidingGestureRecognizer() const { return sliding_; }
  void setSlidingGestureRecognizer(std::shared_ptr<platform::UIPanGestureRecognizer> recognizer) {
    sliding_ = std::move(recognizer);
  }
  // Moves the first subview along with the pan and back to x 0 when it ends.
  void panGestureRecognizerAction(platform::UIPanGestureRecognizer& recognizer);

 private:
  std::shared_ptr<platform::UIPanGestureRecognizer> sliding_;
  platform::CGPoint initialLocation_;
};

}  // namespace zelvo
