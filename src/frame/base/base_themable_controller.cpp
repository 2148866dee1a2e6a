/*
 * Carries a screen through its life: loading installs the title, back button and overlay,
 * appearing repaints it if the theme moved on and starts listening for theme and title changes,
 * and leaving undoes those registrations. Most of the work is done by free functions that share
 * state_, which also holds the weak link to the opener. Closing and handing back results follow
 * that link, so the opener must be set before the view loads.
 */
#include "src/frame/base/base_themable_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/frame/theme/theme.h"
#include "src/frame/base/themable_extension.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

using platform::CGRect;
using platform::UIViewController;

namespace {
const CGRect kTitleLabelFrame = CGRect::make(0, 0, 9999, 18);
}  // namespace

BaseThemableController::BaseThemableController() = default;

BaseThemableController::~BaseThemableController() {
  // The observer's callback captures a bare this. It normally goes in viewWillDisappear; this
  // covers a screen destroyed without that call.
  if (state_.titleObservation) removeObserver(*state_.titleObservation);
}

void BaseThemableController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Settled once, here: an opener set later does not change it, and chainDismiss relies on it to
  // know where to stop.
  rootController_ = !state_.opener.lock();
  view()->setFrame(platform::UIScreen::mainScreen().bounds());
  state_.cachedThemeResMode = ThemeResModeAuto;
  if (title()) installTitleView(*this, state_, kTitleLabelFrame, false);
  if (shouldHideNavigationBar()) {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    // Tells the first viewWillAppear that the bar is already hidden, so hiding it again there is
    // not animated.
    state_.navigationDidDisappear = true;
  }
  if (state_.opener.lock()) {
    installBackButton(*this, [this, life = lifeToken()] {
      // The life token is tested before this is touched, so a tap that arrives after the screen
      // has gone does nothing.
      if (!life.expired()) backButtonClick();
    });
  }
  registerView(view(), ThemeColor::Page);
  dimBackgroundView_ = makeDimBackgroundView();
  observeKeyboardIfInvoked(weak_from_this());
}

void BaseThemableController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  state_.isViewAppeared = true;
  if (shouldHideNavigationBar()) {
    // Animated only when the flag is false, as it is after startViewController: coming back from
    // an opened screen slides the bar away, while the first appearance does not.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, !state_.navigationDidDisappear);
    state_.navigationDidDisappear = true;
  }
  // Catches up with a theme change missed while unregistered; from the next line on, changes
  // arrive through the manager.
  repaintIfThemeChanged(state_, *this);
  Theme::defaultThemeManager().registerThemable(sharedAs<Themable>());
  // The guard keeps a single observer even if the screen is told to appear twice in a row.
  if (!state_.titleObservation) {
    state_.titleObservation = addObserver("title", [this] { titleChanged(); });
  }
}

void BaseThemableController::titleChanged() {
  // Comes first because the hook is given the label text and frame that this call leaves in
  // state_.
  updateTitleView(*this, state_, kTitleLabelFrame, false);
  onTitleFrameChanged(state_.titleLabel->text(), state_.titleLabelFrame);
}

void BaseThemableController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  if (shouldHideNavigationBar()) {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
  } else if (auto opener = state_.opener.lock()) {
    // The bar is showing as this screen leaves, so an opener that hides its own bar must find the
    // flag false and animate the hiding when it appears.
    transmissionOf(*opener).setNavigationBarDidDisappear(false);
  }
  if (state_.titleObservation) {
    removeObserver(*state_.titleObservation);
    state_.titleObservation.reset();
  }
}

void BaseThemableController::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  state_.isViewAppeared = false;
  // Done after the transition rather than at its start, so a theme change while the screen is
  // still moving out repaints it.
  Theme::defaultThemeManager().unregisterThemable(this);
}

void BaseThemableController::startViewController(const std::shared_ptr<UIViewController>& target, bool animated,
                                                 std::function<void()> completion) {
  // Without a target nothing opens and the completion is not run.
  if (!target) return;
  if (shouldHideNavigationBar()) state_.navigationDidDisappear = false;
  openScreen(*this, target, animated, std::move(completion));
}

void BaseThemableController::dismiss(bool animated, std::function<void()> completion) {
  closeScreen(*this, animated, std::move(completion));
}

void BaseThemableController::chainDismiss(bool animated, std::function<void()> completion) {
  auto finish = [completion = std::move(completion)](double after) {
    if (!completion) return;
    // Even a delay of 0 goes through the main run loop, rather than calling the completion
    // directly from here.
    platform::RunLoop::main().dispatchAfter(after, completion);
  };
  if (auto* navigation = navigationController()) {
    navigation->popToRootViewControllerAnimated(animated);
    finish(animated ? platform::kNavigationTransitionDuration : 0);
    return;
  }
  // The openers from the nearest on, up to (not including) the first root screen; only the
  // newer family knows whether it is one.
  std::vector<std::shared_ptr<UIViewController>> openers;
  // The walk starts at the opener, so this screen is not in the list. If root A opened B, B opened
  // C and C opened this one, openers holds C then B and stops at A.
  for (auto opener = state_.opener.lock(); opener;) {
    auto* newer = dynamic_cast<BaseThemableController*>(opener.get());
    if (newer && newer->rootController()) break;
    openers.push_back(opener);
    opener = transmissionOf(*opener).CCTPDelegate();
  }
  // Farthest first: B, then C in that example. The list holds strong pointers, so each screen
  // stays alive until its turn although the opener links are weak.
  for (auto it = openers.rbegin(); it != openers.rend(); ++it) {
    if (auto* newer = dynamic_cast<BaseThemableController*>(it->get())) {
      newer->dismiss(animated);
    } else {
      UIViewControllerThemable::of(**it).dismiss(animated);
    }
  }
  // One transition's length however many screens were closed, or 0 when not animated.
  finish(animated ? platform::kModalTransitionDuration : 0);
}

void BaseThemableController::showToastWithMessage(const std::string& message, const nlohmann::json& options,
                                                  std::function<void()>, std::function<void()>) {
  showOptionToastOnLastWindow(message, options, view()->bounds().size);
}

void BaseThemableController::showDimBackgroundAnimated(bool animated, bool underNavigationBar,
                                                       std::function<void()> completion) {
  showDimBackground(dimBackgroundView_, *this, animated, underNavigationBar, std::move(completion));
}

void BaseThemableController::dismissDimBackgroundAnimated(bool animated, std::function<void()> completion) {
  dismissDimBackground(dimBackgroundView_, animated, std::move(completion));
}

void BaseThemableController::sendData(const nlohmann::json& data) {
  sendDataToOpener(*this, state_, data, std::nullopt);
}

void BaseThemableController::sendData(const nlohmann::json& data, const std::string& controllerClassName) {
  sendDataToOpener(*this, state_, data, controllerClassName);
}

bool BaseThemableController::receivedData(const nlohmann::json& data, const std::string& fromController,
                                          const std::optional<std::string>& toController) {
  // The handler is passed as a callable that makes a virtual call, so a subclass's handleData is
  // the one that answers.
  return receiveTransmission(*this, state_, data, fromController, toController,
                             [this](const nlohmann::json& d, const std::string& from) { return handleData(d, from); });
}

void BaseThemableController::onThemeChangeForRes(ThemeRes& res) {
  // Registered views are painted before the hook runs, so colours a subclass sets there are not
  // painted over.
  repaintScreen(*this, state_, res, ThemePaintStyle::Views);
  reloadThemableResource(res);
}

void BaseThemableController::registerView(std::shared_ptr<platform::UIView> view, ThemeColor category) {
  registerThemableView(state_, std::move(view), category);
}

void BaseThemableController::registerMultipleViews(const std::vector<std::shared_ptr<platform::UIView>>& views,
                                                   ThemeColor category) {
  for (auto& view : views) registerView(view, category);
}

CGRect BaseThemableController::getContentFrame() const {
  return contentFrame(*this, shouldHideNavigationBar(), shouldHideTabBar());
}

double BaseThemableController::getTopInset() const { return topInset(*this, shouldHideNavigationBar()); }

double BaseThemableController::getBottomInset() const {
  if (shouldHideTabBar()) return 0;
  // Measured on the app's root tab bar, not on a bar of this screen's own container. The result is
  // 0 when the app delegate or its root controller is not there yet.
  auto delegate = ZelvoAppDelegate::getAppDelegate();
  auto tabs = delegate ? delegate->rootController() : nullptr;
  return tabs ? tabs->tabBar()->frame().height() : 0;
}

}  // namespace zelvo
