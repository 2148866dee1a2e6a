#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/subscription.h"
#include "platform/services/push_service.h"
#include "platform/services/qq_authorization.h"
#include "platform/ui/application.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/view.h"
#include "src/core/model/zelvo_config.h"
#include "src/frame/count_down_screen_view.h"
#include "src/frame/theme/themable.h"
#include "src/frame/zv_navigation_controller.h"
#include "src/frame/zv_sliding_menu_window.h"

namespace zelvo {

// The application's delegate, as every part of the app reaches it: the configuration, the
// window, the two roots (the two-tab root and the login page) and the switch between them,
// and the tab bar painted in the theme. The app's own delegate (AppDelegate) runs the launch,
// which reaches subsystems above the frame, through the steps below.
class ZelvoAppDelegate : public platform::UIApplicationDelegate,
                         public platform::UITabBarControllerDelegate,
                         public platform::QQLoginDelegate,
                         public platform::PushServiceDelegate,
                         public Themable,
                         public std::enable_shared_from_this<ZelvoAppDelegate> {
 public:
  // The two roots of switchRootViewController.
  static constexpr std::int32_t kTabRoot = 0;
  static constexpr std::int32_t kLoginRoot = 1;
  // How long the flip between the roots takes.
  static constexpr double kRootFlipDuration = 0.65;
  // The user-default key of the tab the user chose last.
  static constexpr const char* kLastSelectedTab = "last_selected_tab";

  // The running application's delegate; nullptr when it is not one of these. Asked anew on every
  // call, so callers keep no copy.
  static std::shared_ptr<ZelvoAppDelegate> getAppDelegate();

  // Shows the login page whenever the session check posts that the server has ended the session.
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
  // The login page while it is, or is about to become, the root.
  const std::shared_ptr<platform::UIViewController>& welcomeController() const { return welcomeController_; }
  void setWelcomeController(std::shared_ptr<platform::UIViewController> controller) {
    welcomeController_ = std::move(controller);
  }
  // The social-login page a phone sign-in started from, for the phone-binding page to close;
  // nullptr once it has gone.
  std::shared_ptr<platform::UIViewController> loginController() const { return loginController_.lock(); }
  void setLoginController(std::weak_ptr<platform::UIViewController> page) { loginController_ = std::move(page); }
  // A view that the first-run guide's end and a social login take off its superview; nothing in
  // the app sets it.
  const std::shared_ptr<platform::UIView>& cover() const { return cover_; }
  void setCover(std::shared_ptr<platform::UIView> cover) { cover_ = std::move(cover); }
  // The type last passed to changeTabByType.
  std::int32_t currentTabType() const { return currentTabType_; }
  // The QQ client's authorisation object, made at launch when a QQ app id is configured.
  const std::shared_ptr<platform::QQAuthorization>& tencentOAuth() const { return tencentOAuth_; }
  void setTencentOAuth(std::shared_ptr<platform::QQAuthorization> oauth) { tencentOAuth_ = std::move(oauth); }
  // The login type the social gateway last asked for; stored only.
  std::int64_t requestLoginType() const { return requestLoginType_; }
  void setRequestLoginType(std::int64_t type) { requestLoginType_ = type; }
  // The exam count-down laid over the window at launch; nullptr when none was.
  const std::shared_ptr<CountDownScreenView>& countDownScreen() const { return countDownScreen_; }

  // Launch: the white full-screen window made key and visible, the light status bar and the
  // global look of bars, table separators and text fields.
  void makeWindow();
  // Launch: the tab root on the stored tab for a logged-in user who has been here before, else
  // the login page.
  void showFirstRoot();
  // Launch: the exam count-down, filled, over the window.
  void showCountDown();

  // The navigation controller of the selected tab; nullptr without a tab root.
  std::shared_ptr<ZVNavigationController> getMainNavigationController() const;
  // Nothing to do: the bars have no shadow.
  void showNavigationBarShadow(bool show) {}

  // Makes the two-tab root, its bar painted in the theme, and fills its pages.
  void buildTabRoot();
  // Builds the pages afresh: the study tab and the personal centre; every type builds the same.
  void changeTabByType(std::int64_t type);
  // The screen, titled, in a tab's navigation controller with the tab's images (stem +
  // "_normal", stem + "_highlight", never tinted) and the blue bar.
  std::shared_ptr<ZVNavigationController> setupController(const std::shared_ptr<platform::UIViewController>& screen,
                                                          const std::string& title, const std::string& imageName);
  // Flips the window to the tab root (0) or the login page (1), from whatever screen is on top;
  // any other number only brings the top screen to the root.
  void switchRootViewController(std::int32_t target);

  // Stores the tab the user chose under "last_selected_tab".
  void tabBarControllerDidSelectViewController(platform::UITabBarController& tabBarController,
                                               platform::UIViewController& viewController) override;
  // The tab bar in the theme's panel colour, the status bar light on dark themes.
  void onThemeChangeForRes(ThemeRes& res) override;

  // Life-cycle: leaving the front stores the time, for the day rollover of the next activation.
  void applicationWillResignActive(platform::UIApplication& application) override;
  void applicationDidEnterBackground(platform::UIApplication& application) override;
  // Repaints with the theme while in front, returns the theme to automatic a day after an
  // exercise-screen toggle, and starts the plan counters afresh on a new day.
  void applicationDidBecomeActive(platform::UIApplication& application) override;
  // Empties the shared URL cache, the pages' responses kept in the browser.
  void applicationDidReceiveMemoryWarning(platform::UIApplication& application) override;
  // The plan reminder opened by the user: schedules it again and opens the reminder page.
  void applicationDidReceiveLocalNotification(platform::UIApplication& application,
                                              const std::shared_ptr<platform::UILocalNotification>& notification) override;

  // The push client's answers: a bound device token makes the stored user's id the alias.
  void pushRequestSucceeded(const std::string& request, const nlohmann::json& data) override;
  // How a QQ login ended, posted as "ZelvoDidBindWithQQ" with the bind status: 1 bound,
  // 2 failed, 3 cancelled by the user, 4 without network.
  void qqDidLogin() override;
  void qqDidNotLogin(bool cancelled) override;
  void qqDidNotReachNetwork() override;

 private:
  // Takes every presented screen's view off and makes the top-most one the window's root.
  void bringTopScreenToRoot();
  void flipTo(const std::shared_ptr<platform::UIViewController>& next, std::function<void()> done);
  // Answered 0 and unanswered the day's target.
  static void resetPlanCounters();
  // Resets the counters at the next local midnight, and again at each one after, while active.
  void armMidnightReset();

  std::shared_ptr<IConfig> config_;
  std::shared_ptr<ZVSlidingMenuWindow> window_;
  std::shared_ptr<platform::UITabBarController> rootController_;
  std::shared_ptr<platform::UIViewController> welcomeController_;
  std::weak_ptr<platform::UIViewController> loginController_;
  std::shared_ptr<platform::UIView> cover_;
  std::shared_ptr<platform::QQAuthorization> tencentOAuth_;
  std::shared_ptr<CountDownScreenView> countDownScreen_;
  std::int64_t requestLoginType_ = 0;
  std::int32_t currentTabType_ = 0;
  std::shared_ptr<platform::Timer> midnightReset_;
  platform::Subscription sessionEnd_;
};

}  // namespace zelvo
