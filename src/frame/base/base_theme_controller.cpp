/*
 * Carries an older-family screen from loading to leaving: viewDidLoad prepares the bar, the dim
 * view, the hidden empty view and the keyboard observers, and viewWillAppear applies the theme
 * mode. Screens without a navigation bar hide it as they appear and give it back as they leave.
 * navigationDidDisappear_ links these steps: it records that the bar is already hidden, so hiding
 * is animated only after the bar may have come back. pushViewController sets up the openers before
 * it shows a screen; backButtonClick leaves by a pop or a dismissal.
 */
#include "src/frame/base/base_theme_controller.h"

#include <cmath>

#include "platform/foundation/bundle.h"
#include "platform/foundation/json_values.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/view_toast.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"
#include "src/frame/base/global_empty_view.h"
#include "src/frame/theme/theme.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

using platform::CGRect;
using platform::UIViewController;

namespace {

void showNavigationBarShadow(bool show) {
  if (auto delegate = ZelvoAppDelegate::getAppDelegate()) delegate->showNavigationBarShadow(show);
}

}  // namespace

BaseThemeController::BaseThemeController() = default;
BaseThemeController::~BaseThemeController() = default;

void BaseThemeController::loadView() {
  UIViewController::loadView();
  auto v = view();
  v->setAutoresizesSubviews(true);
  v->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  v->setBackgroundColor(platform::UIColor::whiteColor());
}

void BaseThemeController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto* navigation = navigationController();
  if (navigation) navigation->navigationBar()->setTranslucent(false);
  // Only ever turned off here: the navigation controller decides when it is on.
  if (navigation && shouldDisableSwipeBackGesture()) navigation->interactivePopGestureRecognizer()->setEnabled(false);
  // An empty title is skipped, so a title set elsewhere stays.
  auto title = getTitleForNavigationBar();
  if (title && !title->empty()) setTitle(title);
  // Only created here; showDimBackground puts it into a view tree. Before this point there is no
  // dim view, and showing or dismissing it has no effect.
  dimBackgroundView_ = makeDimBackgroundView();
  auto empty = getEmptyViewWithExtraData(nullptr);
  view()->addSubview(empty);
  empty->setHidden(true);
  if (shouldHideNavigationBar()) {
    // Hidden without animation and recorded in the flag, so the first viewWillAppear does not
    // animate it either.
    if (navigation) navigation->setNavigationBarHidden(true, false);
    showNavigationBarShadow(false);
    navigationDidDisappear_ = true;
  }
  // The weak pointer is empty unless a shared_ptr owns the screen, so screens have to be created
  // through one to hear the keyboard.
  observeKeyboardIfInvoked(weak_from_this());
}

// The host is stored before the base handler runs, so an override of keyboardDidShowWithFrame can
// already put a toast on the keyboard.
void BaseThemeController::keyboardDidShow(const platform::NSNotification& notification) {
  // The keyboard lies in the application's second window; its last view hosts the option toast.
  auto windows = platform::UIApplication::sharedApplication().windows();
  if (windows.size() > 1 && !windows[1]->subviews().empty()) keyboardHost_ = windows[1]->subviews().back();
  KeyboardHooks::keyboardDidShow(notification);
}

void BaseThemeController::keyboardDidHide(const platform::NSNotification& notification) {
  keyboardHost_.reset();
  KeyboardHooks::keyboardDidHide(notification);
}

void BaseThemeController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  switchThemeByMode(Theme::defaultThemeManager().currentMode());
  if (shouldHideNavigationBar()) {
    // The flag is true after viewDidLoad, so the first hiding is immediate; pushViewController
    // clears it, so on the way back the bar leaves with an animation.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, !navigationDidDisappear_);
    navigationDidDisappear_ = true;
    showNavigationBarShadow(false);
  }
  if (navigationController() && !isFirstOnStack()) installModeBackButton();
}

// A screen that hides the bar brings it back for the next one. A screen that shows it clears its
// older-family opener's flag instead, so an opener that hides the bar animates that when it
// reappears.
void BaseThemeController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  if (shouldHideNavigationBar()) {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
  } else if (auto* opener = dynamic_cast<BaseThemeController*>(CCPDelegate().get())) {
    opener->navigationDidDisappear_ = false;
  }
}

void BaseThemeController::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  if (shouldHideNavigationBar()) showNavigationBarShadow(true);
}

// Also true without a navigation controller or with an empty stack; backButtonClick then dismisses
// the screen instead of popping it.
bool BaseThemeController::isFirstOnStack() const {
  auto* navigation = navigationController();
  if (!navigation) return true;
  auto& stack = navigation->viewControllers();
  return stack.empty() || stack.front().get() == this;
}

void BaseThemeController::backButtonClick() {
  if (auto* navigation = navigationController(); navigation && !isFirstOnStack()) {
    navigation->popViewControllerAnimated(true);
  } else {
    dismissViewControllerAnimated(true);
  }
}

// Openers and the bottom-bar setting come before the push, since showing the screen can load it
// and lay it out. Older-family screens get both opener links, others only the CCTPDelegate one.
void BaseThemeController::pushViewController(const std::shared_ptr<UIViewController>& screen) {
  if (!screen) return;
  auto self = sharedAs<UIViewController>();
  if (auto* older = dynamic_cast<BaseThemeController*>(screen.get())) older->setCCPDelegate(self);
  transmissionOf(*screen).setCCTPDelegate(self);
  if (shouldHideNavigationBar()) navigationDidDisappear_ = false;
  if (auto* navigation = navigationController()) {
    if (navigation->tabBarController()) screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
  } else {
    presentViewController(screen, true);
  }
}

void BaseThemeController::showToastWithMessage(const std::string& message, const nlohmann::json& options,
                                               std::function<void()>, std::function<void()>) {
  auto label = makeOptionToastLabel(message, options, view()->bounds().size);
  if (keyboardHost_) {
    CGRect b = keyboardHost_->bounds();
    platform::showToastView(*keyboardHost_, label, kOptionToastDuration, {b.width() * 0.5, b.height() - kOptionToastLift});
    return;
  }
  auto window = lastWindow();
  if (!window) return;
  CGRect b = view()->bounds();
  platform::showToastView(*window, label, kOptionToastDuration, {b.width() * 0.5, b.height() - kOptionToastLift});
}

void BaseThemeController::showDimBackgroundAnimated(bool animated, bool underNavigationBar,
                                                    std::function<void()> completion) {
  showDimBackground(dimBackgroundView_, *this, animated, underNavigationBar, std::move(completion));
}

void BaseThemeController::dismissDimBackgroundAnimated(bool animated, std::function<void()> completion) {
  dismissDimBackground(dimBackgroundView_, animated, std::move(completion));
}

// Without a navigation controller nothing happens, not even reloadThemeableResources. An unknown
// mode keeps the bar colour but still renews the rest. The argument picks only the bar colour; the
// button image follows the theme manager's current mode.
void BaseThemeController::switchThemeByMode(std::int64_t mode) {
  auto* navigation = navigationController();
  if (!navigation) return;
  if (mode == ThemeModeDay || mode == ThemeModeAuto) {
    navigation->navigationBar()->setBackgroundColor(ColorTool::colorFromHex(0x0099FE));
  } else if (mode == ThemeModeNight) {
    navigation->navigationBar()->setBackgroundColor(ColorTool::colorFromHex(0x343434));
  }
  if (!isFirstOnStack()) installModeBackButton();
  reloadThemeableResources();
}

void BaseThemeController::installModeBackButton() {
  auto image = platform::UIImage::imageNamed(getCurrentModeResourcesByName("navigation_back_button", "png"));
  navigationItem().setLeftBarButtonItem(platform::UIBarButtonItem::itemWithImage(
      image, platform::UIBarButtonItemStyle::Bordered, lifeToken(),
      [this](platform::UIBarButtonItem&) { backButtonClick(); }));
}

std::string BaseThemeController::getResourcesByMode(std::int64_t mode, const std::string& name, const std::string&) {
  return name + (mode == ThemeModeNight ? "_night" : "_day");
}

std::string BaseThemeController::getCurrentModeResourcesByName(const std::string& name, const std::string& type) const {
  return getResourcesByMode(Theme::defaultThemeManager().currentMode(), name, type);
}

std::optional<std::string> BaseThemeController::getCurrentModeResourcePath(const std::string& name,
                                                                           const std::string& type) const {
  bool night = Theme::defaultThemeManager().currentMode() == ThemeModeNight;
  auto bundlePath = platform::NSBundle::mainBundle()->pathForResource(night ? "ThemeNight" : "ThemeDay", "bundle");
  if (!bundlePath) return std::nullopt;
  auto bundle = platform::NSBundle::bundleWithPath(*bundlePath);
  if (!bundle) return std::nullopt;
  std::string file = name;
  // The scale is cut to a whole number: at 2 the name "icon" becomes "icon@2x", at 1 it stays
  // "icon". No other scale is tried when that file is missing.
  int scale = static_cast<int>(platform::UIScreen::mainScreen().scale());
  if (scale > 1) file += "@" + std::to_string(scale) + "x";
  auto path = bundle->pathForResource(file, type);
  if (!path) return std::nullopt;
  return path->string();
}

// The same view is returned each time, so a frame or alpha set by one call lasts until another
// call changes it.
std::shared_ptr<platform::UIView> BaseThemeController::getEmptyViewWithExtraData(const nlohmann::json& extra) {
  if (!emptyView_) {
    CGRect b = view()->frame();
    emptyView_ = makeGlobalEmptyView(CGRect::make(0, 0, b.width(), b.height()));
  }
  if (extra.is_object()) {
    if (auto frame = extra.find("frame"); frame != extra.end() && frame->is_object()) {
      auto at = [&](const char* key) { return platform::doubleValue(platform::fieldOf(*frame, key)); };
      emptyView_->setFrame(CGRect::make(at("x"), at("y"), at("width"), at("height")));
    }
    if (auto alpha = extra.find("alpha"); alpha != extra.end() && alpha->is_number()) {
      emptyView_->setAlpha(platform::floatValue(*alpha));
    }
  }
  return emptyView_;
}

// Takes the bars off the screen height. With a height of 667, a status bar of 20, a navigation bar
// of 44 and a tab bar of 49, a tab screen gets 667 - 20 - 44 - 49 = 554, or 598 when it hides the
// navigation bar. A screen that hides the bottom bar gets 603, or the full 667 when it hides the
// navigation bar too, as the status bar is then not taken off.
CGRect BaseThemeController::getFrameForContent() const {
  CGRect f = viewIfLoaded() ? viewIfLoaded()->frame() : CGRect{};
  double height = platform::UIScreen::mainScreen().bounds().height();
  auto* navigation = navigationController();
  double bar = navigation ? navigation->navigationBar()->frame().height() : 0;
  double status = platform::UIScreen::mainScreen().statusBarHeight();
  if (hidesBottomBarWhenPushed()) {
    if (!shouldHideNavigationBar()) height -= bar + status;
  } else {
    height -= status;
    if (!shouldHideNavigationBar()) height -= bar;
    height -= tabBarHeightOf(*this);
  }
  return CGRect::make(f.minX(), f.minY(), f.width(), height);
}

// Here the arguments, not the screen's own settings, choose what is taken off. The status bar goes
// with the navigation part, even when there is no navigation controller and the bar counts as 0.
CGRect BaseThemeController::getFrameWithNavigation(bool navigation, bool tab) const {
  CGRect f = viewIfLoaded() ? viewIfLoaded()->frame() : CGRect{};
  double height = platform::UIScreen::mainScreen().bounds().height();
  if (navigation) {
    auto* nav = navigationController();
    height -= (nav ? nav->navigationBar()->frame().height() : 0) + platform::UIScreen::mainScreen().statusBarHeight();
  }
  if (tab) height -= tabBarHeightOf(*this);
  return CGRect::make(f.minX(), f.minY(), f.width(), height);
}

}  // namespace zelvo
