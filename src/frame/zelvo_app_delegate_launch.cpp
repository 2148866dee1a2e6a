/*
 * Builds the window, chooses its first root and lays the count-down over it. makeWindow has to run
 * first, because the other two steps use window_ without a null check.
 */
#include "src/frame/zelvo_app_delegate.h"

#include "platform/foundation/json_values.h"
#include "platform/ui/appearance.h"
#include "platform/ui/screen.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/screen_classes.h"

namespace zelvo {

using platform::UIAppearance;
using platform::UIBarMetrics;
using platform::UIBarPosition;

namespace {
constexpr std::uint32_t kSeparatorColor = 0xE6E6E6;
constexpr std::uint32_t kTextFieldTint = 0x0099FE;

// An image of zero size draws nothing, yet counts as a custom image and so replaces the bar's
// default one.
std::shared_ptr<const platform::UIImage> emptyImage() { return std::make_shared<platform::UIImage>(platform::CGSize{}); }
}  // namespace

void ZelvoAppDelegate::makeWindow() {
  window_ = std::make_shared<ZVSlidingMenuWindow>(platform::UIScreen::mainScreen().bounds());
  window_->setBackgroundColor(platform::UIColor::whiteColor());
  window_->makeKeyAndVisible();
  platform::UIApplication::sharedApplication().setStatusBarStyle(platform::UIStatusBarStyle::LightContent, true);

  auto& appearance = UIAppearance::shared();
  // UIKit honours a custom shadow image only together with a custom background image, so both are
  // set to remove the line under the bar.
  appearance.navigationBar().setShadowImage(emptyImage());
  for (auto position : {UIBarPosition::Any, UIBarPosition::Bottom, UIBarPosition::Top, UIBarPosition::TopAttached}) {
    appearance.navigationBar().setBackgroundImage(emptyImage(), position, UIBarMetrics::Default);
  }
  appearance.setTableViewSeparatorColor(ColorTool::colorFromHex(kSeparatorColor));
  appearance.setTextFieldTintColor(ColorTool::colorFromHex(kTextFieldTint));
}

void ZelvoAppDelegate::showFirstRoot() {
  // Both conditions are needed: a first-time visitor sees the login page even if a login is
  // stored.
  if (!ZelvoUserDefaults::isFirstTimeVisit() && ZelvoUserDefaults::isLogin()) {
    buildTabRoot();
    const auto stored = platform::longLongValue(ZelvoUserDefaults::getValue(kLastSelectedTab, -1));
    // The sign is tested before the cast, since -1, the value for nothing stored, would become a
    // huge index. With two tabs only 0 and 1 are accepted; a stored 5 leaves the root's own
    // selection.
    if (stored >= 0 && static_cast<std::uint64_t>(stored) < rootController_->viewControllers().size()) {
      rootController_->setSelectedIndex(static_cast<std::size_t>(stored));
    }
    window_->setRootViewController(rootController_);
    return;
  }
  welcomeController_ = ScreenClasses::make("ZVLoginController");
  window_->setRootViewController(welcomeController_);
}

void ZelvoAppDelegate::showCountDown() {
  countDownScreen_ = std::make_shared<CountDownScreenView>();
  // Filled before it is shown, so that the user does not see it without its texts.
  countDownScreen_->fillTexts();
  countDownScreen_->showOverWindow(*window_);
}

}  // namespace zelvo
