#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

std::shared_ptr<ZelvoAppDelegate> ZelvoAppDelegate::getAppDelegate() {
  return std::dynamic_pointer_cast<ZelvoAppDelegate>(platform::UIApplication::sharedApplication().delegate());
}

ZelvoAppDelegate::ZelvoAppDelegate() : config_(std::make_shared<ZelvoConfig>()) {}

std::shared_ptr<ZVNavigationController> ZelvoAppDelegate::getMainNavigationController() const {
  if (!rootController_) return nullptr;
  return std::dynamic_pointer_cast<ZVNavigationController>(rootController_->selectedViewController());
}

}  // namespace zelvo
