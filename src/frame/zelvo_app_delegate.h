#pragma once

#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/core/model/zelvo_config.h"
#include "src/frame/zv_navigation_controller.h"
#include "src/frame/zv_sliding_menu_window.h"

namespace zelvo {

// The application's delegate, as every part of the app reaches it: the configuration, the window,
// the tab root and the page of the selected tab. The launch issue adds the launch sequence and
// the life-cycle handling.
class ZelvoAppDelegate : public platform::UIApplicationDelegate {
 public:
  // The running application's delegate; nullptr when it is not one of these. Asked anew on every
  // call, so callers keep no copy.
  static std::shared_ptr<ZelvoAppDelegate> getAppDelegate();

  ZelvoAppDelegate();

  const std::shared_ptr<IConfig>& CONFIG() const { return config_; }
  void setCONFIG(std::shared_ptr<IConfig> config) { config_ = std::move(config); }
  std::shared_ptr<platform::UIWindow> window() const override { return window_; }
  const std::shared_ptr<ZVSlidingMenuWindow>& slidingMenuWindow() const { return window_; }
  void setWindow(std::shared_ptr<ZVSlidingMenuWindow> window) { window_ = std::move(window); }
  // The two-tab root; nullptr while the login page is the window's root.
  const std::shared_ptr<platform::UITabBarController>& rootController() const { return rootController_; }
  void setRootController(std::shared_ptr<platform::UITabBarController> controller) {
    rootController_ = std::move(controller);
  }

  // A view that the first-run guide's end takes off its superview when nobody is logged in;
  // nothing in the app sets it.
  const std::shared_ptr<platform::UIView>& cover() const { return cover_; }
  void setCover(std::shared_ptr<platform::UIView> cover) { cover_ = std::move(cover); }

  // The navigation controller of the selected tab; nullptr without a tab root.
  std::shared_ptr<ZVNavigationController> getMainNavigationController() const;
  // Nothing to do: the bars have no shadow.
  void showNavigationBarShadow(bool show) {}

 private:
  std::shared_ptr<IConfig> config_;
  std::shared_ptr<ZVSlidingMenuWindow> window_;
  std::shared_ptr<platform::UITabBarController> rootController_;
  std::shared_ptr<platform::UIView> cover_;
};

}  // namespace zelvo
