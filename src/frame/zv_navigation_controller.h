#pragma once

#include <memory>

#include "platform/ui/navigation_controller.h"

namespace zelvo {

// The navigation controller of each tab. Its swipe-back gesture is off from the start of a push
// until the pushed screen is shown, and always off on models whose name begins with "iPhone3".
class ZVNavigationController : public platform::UINavigationController,
                               public platform::UIGestureRecognizerDelegate,
                               public platform::UINavigationControllerDelegate {
 public:
  using platform::UINavigationController::UINavigationController;

  void viewDidLoad() override;
  void pushViewController(const std::shared_ptr<platform::UIViewController>& controller, bool animated) override;
  void navigationControllerDidShowViewController(platform::UINavigationController& navigationController,
                                                 platform::UIViewController& viewController, bool animated) override;

 private:
  static bool swipeBackUnsupported();
};

}  // namespace zelvo
