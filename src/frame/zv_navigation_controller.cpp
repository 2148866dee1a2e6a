/*
 * Keeps a swipe back from starting while a push is still under way. pushViewController turns the
 * gesture off and the did-show callback turns it on again, which works because viewDidLoad makes
 * the controller its own delegate.
 */
#include "src/frame/zv_navigation_controller.h"

#include "src/core/model/system_tool.h"

namespace zelvo {

bool ZVNavigationController::swipeBackUnsupported() { return SystemTool::getCurrentModelName().starts_with("iPhone3"); }

void ZVNavigationController::viewDidLoad() {
  platform::UINavigationController::viewDidLoad();
  auto& pop = interactivePopGestureRecognizer();
  if (!pop) return;
  if (swipeBackUnsupported()) {
    pop->setEnabled(false);
    return;
  }
  auto self = sharedAs<ZVNavigationController>();
  pop->setDelegate(std::static_pointer_cast<platform::UIGestureRecognizerDelegate>(self));
  // Giving this controller another delegate would stop the did-show callback, and the gesture
  // would stay off after the next push.
  setDelegate(std::static_pointer_cast<platform::UINavigationControllerDelegate>(self));
}

void ZVNavigationController::pushViewController(const std::shared_ptr<platform::UIViewController>& controller,
                                                bool animated) {
  if (auto& pop = interactivePopGestureRecognizer()) pop->setEnabled(false);
  platform::UINavigationController::pushViewController(controller, animated);
}

void ZVNavigationController::navigationControllerDidShowViewController(platform::UINavigationController&,
                                                                       platform::UIViewController&, bool) {
  auto& pop = interactivePopGestureRecognizer();
  // The model is tested again because enabling the gesture here would undo what viewDidLoad
  // switched off.
  if (pop && !swipeBackUnsupported()) pop->setEnabled(true);
}

}  // namespace zelvo
