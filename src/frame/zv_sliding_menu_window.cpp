/*
 * Finds the screen on view by walking down from the root controller, and separately moves the
 * window's first subview with a pan. The walk keeps no state; the pan keeps its starting point in
 * initialLocation_ between callbacks.
 */
#include "src/frame/zv_sliding_menu_window.h"

#include "platform/ui/navigation_controller.h"
#include "platform/ui/tab_bar_controller.h"

namespace zelvo {

using platform::UIGestureRecognizerState;
using platform::UIViewController;

// Each call goes one level down. A tab bar controller whose selected navigation controller shows a
// list that presents a picker takes four calls and returns the picker.
std::shared_ptr<UIViewController> ZVSlidingMenuWindow::getVisibleViewControllerFrom(
    const std::shared_ptr<UIViewController>& controller) {
  if (!controller) return nullptr;
  if (auto* navigation = dynamic_cast<platform::UINavigationController*>(controller.get())) {
    return getVisibleViewControllerFrom(navigation->visibleViewController());
  }
  if (auto* tabs = dynamic_cast<platform::UITabBarController*>(controller.get())) {
    return getVisibleViewControllerFrom(tabs->selectedViewController());
  }
  if (auto presented = controller->presentedViewController()) return getVisibleViewControllerFrom(presented);
  return controller;
}

std::shared_ptr<UIViewController> ZVSlidingMenuWindow::visibleViewController() const {
  return getVisibleViewControllerFrom(rootViewController());
}

void ZVSlidingMenuWindow::panGestureRecognizerAction(platform::UIPanGestureRecognizer& recognizer) {
  if (subviews().empty()) return;
  auto& content = subviews().front();
  auto location = recognizer.locationInView(recognizer.view());
  switch (recognizer.state()) {
    case UIGestureRecognizerState::Began:
      initialLocation_ = location;
      break;
    case UIGestureRecognizerState::Changed: {
      auto frame = content->frame();
      // The offset is the whole distance from the start of the pan, not a step added to the last
      // position: a pan from x 40 to x 100 puts the view at 60, and one back to x 10 puts it at
      // -30.
      frame.origin.x = location.x - initialLocation_.x;
      content->setFrame(frame);
      break;
    }
    case UIGestureRecognizerState::Ended: {
      auto frame = content->frame();
      frame.origin.x = 0;
      content->setFrame(frame);
      break;
    }
    default:
      break;
  }
}

}  // namespace zelvo
