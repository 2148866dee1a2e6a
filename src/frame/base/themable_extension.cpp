/*
 * Gives a screen theming, title, navigation and data passing through a companion object found by
 * the screen's address. `of` makes that object on first use, and its methods resolve the screen
 * through a life token, so calls made after the screen has gone fall back to doing nothing. The
 * theme steps follow the life cycle: loading builds the title view and back button, appearing
 * catches up with the theme and starts observing, and disappearing undoes the observing. The work
 * on views is done by shared functions that receive the screen and `state_`, while answers that
 * differ by screen come from its hooks.
 */
#include "src/frame/base/themable_extension.h"

#include <unordered_map>

#include "platform/foundation/shared_instance.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

using platform::CGRect;
using platform::UIViewController;

namespace {

// Extension state by screen; an entry whose screen has gone is dropped on the next look-up.
struct SideTable {
  // The weak token tells when the screen has gone without keeping it alive. The state sits behind
  // its own pointer, so references handed out by `of` survive a rehash of the map.
  struct Entry {
    std::weak_ptr<int> life;
    std::shared_ptr<UIViewControllerThemable> state;
  };
  std::unordered_map<const UIViewController*, Entry> entries;
};

SideTable& sideTable() {
  static platform::SharedInstance<SideTable> instance;
  return instance.get();
}

}  // namespace

void ThemableExtensionHooks::backButtonClick() {
  // A cross-cast: the hooks class is no view controller itself, so this acts only when the
  // complete object derives from both.
  if (auto* screen = dynamic_cast<UIViewController*>(this)) UIViewControllerThemable::of(*screen).dismiss(true);
}

UIViewControllerThemable& UIViewControllerThemable::of(UIViewController& screen) {
  auto& entries = sideTable().entries;
  // Must run before the look-up: a new screen can be allocated at the address of one that has
  // gone, and would otherwise inherit its title, opener and registered views.
  std::erase_if(entries, [](const auto& entry) { return entry.second.life.expired(); });
  auto& entry = entries[&screen];
  // `entries[&screen]` has already inserted an empty entry for an unknown screen, so a null state
  // marks a first use.
  if (!entry.state) entry = {screen.lifeToken(), std::make_shared<UIViewControllerThemable>(screen)};
  return *entry.state;
}

ProgressOverlay& UIViewControllerThemable::sharedProgressOverlay() {
  static platform::SharedInstance<ProgressOverlay> instance;
  return instance.get();
}

CrossControllerTransmissionProtocol& transmissionOf(UIViewController& screen) {
  if (auto* own = dynamic_cast<CrossControllerTransmissionProtocol*>(&screen)) return *own;
  return UIViewControllerThemable::of(screen);
}

UIViewControllerThemable::UIViewControllerThemable(UIViewController& screen)
    : screen_(&screen), screenLife_(screen.lifeToken()) {}

UIViewControllerThemable::~UIViewControllerThemable() {
  // The observation is removed only while the screen lives; after that `screen()` gives nullptr
  // and the stale pointer is not touched.
  if (auto* s = screen(); s && state_.titleObservation) s->removeObserver(*state_.titleObservation);
}

ThemableExtensionHooks* UIViewControllerThemable::hooks() const {
  // Casting a null pointer gives null, so a screen that has gone looks like one without hooks and
  // callers need a single check.
  return dynamic_cast<ThemableExtensionHooks*>(screen());
}

bool UIViewControllerThemable::shouldHideNavigationBar() const {
  auto* own = hooks();
  return own && own->shouldHideNavigationBar();
}

bool UIViewControllerThemable::shouldHideTabBar() const {
  auto* s = screen();
  return s && s->hidesBottomBarWhenPushed();
}

void UIViewControllerThemable::theme_viewDidLoad() {
  auto* s = screen();
  if (!s) return;
  s->view()->setFrame(platform::UIScreen::mainScreen().bounds());
  state_.cachedThemeResMode = ThemeResModeAuto;
  // A screen without a title gets no title view here; the first title change observed later
  // creates it in `updateTitleView`.
  if (s->title()) installTitleView(*s, state_, CGRect::make(0, 0, 0, 18), true);
  if (shouldHideNavigationBar()) {
    if (auto* navigation = s->navigationController()) navigation->setNavigationBarHidden(true, false);
    // Records that the bar is already hidden, so the next appearance hides it without animation.
    // `startViewController` clears the flag, so coming back from the opened screen passes `!false`
    // and the hiding is animated.
    state_.navigationDidDisappear = true;
  }
  // The opener must be set before the view loads, as `openScreen` does; a screen with no living
  // opener gets no back button.
  if (state_.opener.lock()) {
    // Checking the screen's token also protects `this`, since the side table drops the extension
    // only after that token has expired.
    installBackButton(*s, [this, life = screenLife_] {
      if (life.expired()) return;
      if (auto* own = hooks()) {
        own->backButtonClick();
      } else {
        backButtonClick();
      }
    });
  }
}

void UIViewControllerThemable::theme_viewWillAppear(bool) {
  auto* s = screen();
  if (!s) return;
  state_.isViewAppeared = true;
  if (shouldHideNavigationBar()) {
    if (auto* navigation = s->navigationController()) navigation->setNavigationBarHidden(true, !state_.navigationDidDisappear);
    state_.navigationDidDisappear = true;
  }
  // While off screen the extension is unregistered and misses theme changes, so it compares and
  // repaints here before registering again.
  repaintIfThemeChanged(state_, *this);
  Theme::defaultThemeManager().registerThemable(shared_from_this());
  // Two appearances without a disappearance between them still leave one observation, so a title
  // change is handled once.
  if (!state_.titleObservation) {
    state_.titleObservation = s->addObserver("title", [this, life = screenLife_, s] {
      if (!life.expired()) theme_observeValueForKeyPath("title", s);
    });
  }
}

void UIViewControllerThemable::theme_observeValueForKeyPath(const std::string& keyPath, const void* object) {
  auto* s = screen();
  if (!s || keyPath != "title" || object != s) return;
  updateTitleView(*s, state_, CGRect::make(0, 0, 0, 18), true);
  // Runs after the update, which guarantees a label and has stored the newly measured frame.
  if (auto* own = hooks()) own->onTitleFrameChanged(state_.titleLabel->text(), state_.titleLabelFrame);
}

void UIViewControllerThemable::theme_viewWillDisappear(bool) {
  auto* s = screen();
  if (!s) return;
  if (shouldHideNavigationBar()) {
    if (auto* navigation = s->navigationController()) navigation->setNavigationBarHidden(false, true);
  } else if (auto* opener = dynamic_cast<BaseThemableController*>(state_.opener.lock().get())) {
    opener->setNavigationBarDidDisappear(false);
  }
  if (state_.titleObservation) {
    // The reset lets the next appearance observe again and keeps the destructor from removing the
    // same observation twice.
    s->removeObserver(*state_.titleObservation);
    state_.titleObservation.reset();
  }
}

void UIViewControllerThemable::theme_viewDidDisappear(bool) {
  state_.isViewAppeared = false;
  Theme::defaultThemeManager().unregisterThemable(this);
}

void UIViewControllerThemable::backButtonClick() { dismiss(true); }

void UIViewControllerThemable::startViewController(const std::shared_ptr<UIViewController>& target, bool animated,
                                                   std::function<void()> completion) {
  auto* s = screen();
  if (!s || !target) return;
  if (shouldHideNavigationBar()) state_.navigationDidDisappear = false;
  openScreen(*s, target, animated, std::move(completion));
}

void UIViewControllerThemable::dismiss(bool animated, std::function<void()> completion) {
  if (auto* s = screen()) closeScreen(*s, animated, std::move(completion));
}

void UIViewControllerThemable::showToastWithMessage(const std::string& message, const nlohmann::json& options,
                                                    std::function<void()>, std::function<void()>) {
  if (auto* s = screen()) showOptionToastOnLastWindow(message, options, s->view()->bounds().size);
}

void UIViewControllerThemable::sendData(const nlohmann::json& data) {
  if (auto* s = screen()) sendDataToOpener(*s, state_, data, std::nullopt);
}

void UIViewControllerThemable::sendData(const nlohmann::json& data, const std::string& controllerClassName) {
  if (auto* s = screen()) sendDataToOpener(*s, state_, data, controllerClassName);
}

bool UIViewControllerThemable::receivedData(const nlohmann::json& data, const std::string& fromController,
                                            const std::optional<std::string>& toController) {
  auto* s = screen();
  if (!s) return true;
  // The shared routing decides whether this screen is the addressee; the lambda only gives it a
  // way back to `handleData`.
  return receiveTransmission(*s, state_, data, fromController, toController,
                             [this](const nlohmann::json& d, const std::string& from) { return handleData(d, from); });
}

bool UIViewControllerThemable::handleData(const nlohmann::json& data, const std::string& fromController) {
  auto* own = hooks();
  // Without hooks the answer is false, so data addressed to this very class still travels on to
  // the opener.
  return own && own->handleData(data, fromController);
}

void UIViewControllerThemable::onThemeChangeForRes(ThemeRes& res) {
  auto* s = screen();
  if (!s) return;
  repaintScreen(*s, state_, res, ThemePaintStyle::Layers);
  // Comes after the shared painting, so colours the screen sets itself are not overwritten by it.
  if (auto* own = hooks()) own->reloadThemableResource(res);
}

void UIViewControllerThemable::registerView(std::shared_ptr<platform::UIView> view, ThemeColor category) {
  registerThemableView(state_, std::move(view), category);
}

void UIViewControllerThemable::registerMultipleViews(const std::vector<std::shared_ptr<platform::UIView>>& views,
                                                     ThemeColor category) {
  for (auto& view : views) registerView(view, category);
}

CGRect UIViewControllerThemable::getContentFrame() const {
  auto* s = screen();
  return s ? contentFrame(*s, shouldHideNavigationBar(), shouldHideTabBar()) : CGRect{};
}

double UIViewControllerThemable::getTopInset() const {
  auto* s = screen();
  return s ? topInset(*s, shouldHideNavigationBar()) : 0;
}

double UIViewControllerThemable::getBottomInset() const {
  auto* s = screen();
  if (!s || shouldHideTabBar()) return 0;
  return tabBarHeightOf(*s);
}

}  // namespace zelvo
