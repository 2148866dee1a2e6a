/*
 * Runs the app's two root screens, the login screen and the tab controller, and swaps them in the
 * window. A switch first collapses presented screens into a single root, then flips to the target,
 * and releases the screen left behind once the flip has completed. rootController_ and
 * welcomeController_ hold the two roots and are built when first needed, so a null one means that
 * side has to be made anew. The tab bar takes its colour from the theme when it is built and again
 * on each theme change.
 */
#include "src/frame/zelvo_app_delegate.h"

#include "platform/ui/application.h"
#include "platform/ui/appearance.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/screen.h"
#include "src/controls/gradient_layer.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/system_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/screen_classes.h"
#include "src/frame/session_check.h"
#include "src/frame/theme/theme.h"
#include "src/frame/theme/theme_res.h"

namespace zelvo {

using platform::UIColor;
using platform::UIViewController;

namespace {
constexpr double kTabBarAlpha = 0.94;
constexpr std::uint32_t kTabTint = 0xFF00BFFF;
constexpr std::uint32_t kBarColor = 0x0099FE;

// The theme's panel colour (cell and panel backgrounds).
UIColor tabBarColor(const ThemeRes* res, double alpha) {
  // White stands in both for missing resources and for a panel category without a colour.
  const auto color = res ? res->getGlobalColor(ThemeColor::Panel) : std::nullopt;
  return color.value_or(UIColor::whiteColor()).colorWithAlphaComponent(alpha);
}

std::shared_ptr<const platform::UIImage> tabImage(const std::string& name) {
  auto image = platform::UIImage::imageNamed(name);
  // AlwaysOriginal keeps the picture's own colours; otherwise the bar would draw it as a template
  // in its tint colour.
  return image ? image->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysOriginal) : nullptr;
}
}  // namespace

std::shared_ptr<ZelvoAppDelegate> ZelvoAppDelegate::getAppDelegate() {
  // The cast gives null when the application's delegate is of another type or not set.
  return std::dynamic_pointer_cast<ZelvoAppDelegate>(platform::UIApplication::sharedApplication().delegate());
}

ZelvoAppDelegate::ZelvoAppDelegate() : config_(std::make_shared<ZelvoConfig>()) {
  // If the session ends before a window exists, nothing happens, as switchRootViewController
  // returns at once.
  sessionEnd_ = platform::observeNotification(
      kSessionDidEndNotification, [this](const platform::NSNotification&) { switchRootViewController(kLoginRoot); });
}

std::shared_ptr<ZVNavigationController> ZelvoAppDelegate::getMainNavigationController() const {
  if (!rootController_) return nullptr;
  // Answers the navigation of the selected tab, so the result changes as the user moves between
  // tabs.
  return std::dynamic_pointer_cast<ZVNavigationController>(rootController_->selectedViewController());
}

void ZelvoAppDelegate::buildTabRoot() {
  // Assigned first because changeTabByType, called at the end, sets no tabs without it.
  rootController_ = std::make_shared<platform::UITabBarController>();
  rootController_->setDelegate(weak_from_this());
  // Empty images replace the system's hairline and background, which would otherwise cover the
  // layer colour set below.
  platform::UIAppearance::shared().tabBar().setShadowImage(std::make_shared<platform::UIImage>(platform::CGSize{}));
  platform::UIAppearance::shared().tabBar().setBackgroundImage(std::make_shared<platform::UIImage>(platform::CGSize{}),
                                                              platform::UIBarPosition::Any,
                                                              platform::UIBarMetrics::Default);
  auto& bar = *rootController_->tabBar();
  bar.layer().setBackgroundColor(tabBarColor(Theme::defaultThemeManager().currentThemeRes().get(), kTabBarAlpha));
  // A 4-point shade just above the bar, which spans the screen once it is laid out.
  auto shade = GradientLayer::layer();
  shade->setFrame(platform::CGRect::make(0, -4, platform::UIScreen::mainScreen().bounds().width(), 4));
  shade->setStartColor(ColorTool::colorFromHex(0x10000000));
  shade->setEndColor(ColorTool::colorFromHex(0));
  shade->setDirection(2);
  bar.layer().addSublayer(shade);
  bar.setTintColor(ColorTool::colorFromHex(kTabTint));
  changeTabByType(0);
}

void ZelvoAppDelegate::changeTabByType(std::int64_t type) {
  currentTabType_ = static_cast<std::int32_t>(type);
  if (!rootController_) return;
  // Both tabs are built afresh on each call, whatever the type, so screens pushed in the earlier
  // tabs are dropped. The type itself is just recorded.
  rootController_->setViewControllers({
      setupController(ScreenClasses::make("StudyController"), "学习", "tab_sync"),
      setupController(ScreenClasses::make("PersonalCenterController"), "我的", "tab_personal"),
  });
}

std::shared_ptr<ZVNavigationController> ZelvoAppDelegate::setupController(const std::shared_ptr<UIViewController>& screen,
                                                                          const std::string& title,
                                                                          const std::string& imageName) {
  // A tab's first screen has nothing to go back to. Screens of other classes skip this step, but
  // the screen itself must not be null.
  if (auto* older = dynamic_cast<BaseThemeController*>(screen.get())) older->disableBackButton(true);
  screen->setTitle(title);
  auto navigation = std::make_shared<ZVNavigationController>(screen);
  // The image name is a stem: "tab_sync" loads "tab_sync_normal" and "tab_sync_highlight".
  navigation->setTabBarItem(std::make_shared<platform::UITabBarItem>(title, tabImage(imageName + "_normal"),
                                                                     tabImage(imageName + "_highlight")));
  auto& bar = *navigation->navigationBar();
  bar.setTitleTextAttributes(platform::TextAttributes{}.withForegroundColor(UIColor::whiteColor()));
  const UIColor blue = ColorTool::colorFromHex(kBarColor);
  bar.setBackgroundColor(blue);
  // barTintColor exists from iOS 7 on, where bars are also translucent by default; turning that
  // off keeps the blue solid.
  if (SystemTool::getIOSVersion() >= 7) {
    bar.setBarTintColor(blue);
    bar.setTranslucent(false);
  }
  bar.setTintColor(UIColor::whiteColor());
  return navigation;
}

// Makes the topmost presented screen the window's root. If A presents B and B presents C, the
// views of all three leave their superviews and C becomes the root, so the flip starts from what
// the user sees. The window must exist, which switchRootViewController checks beforehand.
void ZelvoAppDelegate::bringTopScreenToRoot() {
  auto current = window_->rootViewController();
  if (!current) return;
  current->view()->removeFromSuperview();
  while (auto presented = current->presentedViewController()) {
    presented->view()->removeFromSuperview();
    current = presented;
  }
  window_->setRootViewController(current);
  window_->addSubview(current->view());
}

void ZelvoAppDelegate::flipTo(const std::shared_ptr<UIViewController>& next, std::function<void()> done) {
  auto current = window_->rootViewController();
  // With nothing on screen there is nothing to flip from, so the screen is installed directly and
  // done runs before this method returns.
  if (!current) {
    window_->setRootViewController(next);
    done();
    return;
  }
  auto from = current->view();
  std::weak_ptr<ZelvoAppDelegate> weak = weak_from_this();
  platform::UIView::transitionFromView(
      from, next->view(), kRootFlipDuration, platform::UIViewAnimationOptionTransitionFlipFromRight,
      [weak, next, done = std::move(done)](bool) {
        auto self = weak.lock();
        // The callbacks given as done use the delegate through a bare this, so they must not run
        // once it is gone. The next screen is held by the closure itself and lives through the
        // animation.
        if (!self) return;
        auto& window = *self->window_;
        window.setRootViewController(next);
        // A copy is walked because removing a view changes the window's own list.
        auto subviews = window.subviews();
        for (const auto& view : subviews) {
          if (view->className() == "UITransitionView") view->removeFromSuperview();
        }
        window.addSubview(next->view());
        done();
      });
}

void ZelvoAppDelegate::switchRootViewController(std::int32_t target) {
  if (!window_) return;
  bringTopScreenToRoot();
  // Read after the collapse, so a screen presented over the tabs counts as the root here, and
  // asking for the tabs flips back to them.
  const auto root = window_->rootViewController();
  if (target == kLoginRoot && root != welcomeController_) {
    if (!welcomeController_) welcomeController_ = ScreenClasses::make("ZVLoginController");
    // The tab controller is released in the callback rather than here, since its view is still
    // being animated out.
    flipTo(welcomeController_, [this] {
      if (!rootController_) return;
      rootController_->dismissViewControllerAnimated(true);
      rootController_ = nullptr;
    });
  } else if (target == kTabRoot && (!root || root != rootController_)) {
    if (!rootController_) buildTabRoot();
    flipTo(rootController_, [this] {
      if (!welcomeController_) return;
      if (auto* newer = dynamic_cast<BaseThemableController*>(welcomeController_.get())) newer->dismiss(false);
      welcomeController_ = nullptr;
    });
  }
}

void ZelvoAppDelegate::tabBarControllerDidSelectViewController(platform::UITabBarController& tabBarController,
                                                               UIViewController& viewController) {
  // Stores the position, 0 for the first tab and 1 for the second.
  ZelvoUserDefaults::insertValue(static_cast<std::uint64_t>(tabBarController.selectedIndex()), kLastSelectedTab);
}

void ZelvoAppDelegate::onThemeChangeForRes(ThemeRes& res) {
  // Before the tabs exist there is no bar to colour; buildTabRoot asks the theme manager itself
  // later on.
  if (rootController_) rootController_->tabBar()->layer().setBackgroundColor(tabBarColor(&res, kTabBarAlpha));
  // Day and automatic resources get light status bar text, night ones the default style; any other
  // mode leaves the bar as it was.
  switch (res.resMode()) {
    case 0:
    case 2:
      platform::UIApplication::sharedApplication().setStatusBarStyle(platform::UIStatusBarStyle::LightContent, true);
      break;
    case 1:
      platform::UIApplication::sharedApplication().setStatusBarStyle(platform::UIStatusBarStyle::Default, true);
      break;
    default:
      break;
  }
}

}  // namespace zelvo
