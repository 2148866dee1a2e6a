#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/navigation_controller.h"
#include "src/core/model/color_tool.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/frame/theme/theme.h"
#include "src/frame/theme/theme_res.h"
#include "tests/support/fake_host.h"
#include "tests/support/screens/overlay_probe.h"
#include "tests/support/ui/screen_test.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::testkit {

// The design colours the screens' texts by the current theme's text categories, primary (2), the
// navigation bar's (3), accent (4) and secondary (9), and by colours that recur from screen to
// screen: the light blue of hints, names and tags (at 0.6 by night), the grey of times, counts
// and placeholders, the body text's grey and the app's blue.
inline std::vector<platform::UIColor> themedFixedTextColours() {
  const auto sky = ColorTool::colorFromHex(0xFF00BFFF);
  std::vector<platform::UIColor> colours = {sky,
                                            ColorTool::colorFromHex(0xFFA0A0A0),
                                            ColorTool::colorFromHex(0xFF5C5C5C),
                                            ColorTool::colorFromHex(0x99FE)};
  auto res = Theme::defaultThemeManager().currentThemeRes();
  if (res && res->resMode() == ThemeResModeNight) colours.push_back(sky.colorWithAlphaComponent(0.6));
  for (ThemeColor category : {ThemeColor::Text, ThemeColor::BarText, ThemeColor::Accent, ThemeColor::SecondaryText}) {
    if (auto color = res ? res->getGlobalColor(category) : std::nullopt) colours.push_back(*color);
  }
  return colours;
}

// A window with the shipped theme made active, screens shown in a navigation controller, and
// what the screens show over themselves (the toast queue, the progress overlay).
template <class Window>
class ScreenFixtureOn : public Window {
 protected:
  ScreenFixtureOn() { Theme::defaultThemeManager().initThemeResFromUserDefault(); }
  using Window::loop;
  using Window::showRoot;

  // Where the window takes screenshots (ScreenshotTest), these name the theme and its colours.
  std::string themeName() const {
    return Theme::defaultThemeManager().currentMode() == ThemeModeNight ? "night" : "day";
  }
  std::vector<platform::UIColor> fixedTextColours() const { return themedFixedTextColours(); }

  // A navigation controller holding the screen, shown as the window's root.
  std::shared_ptr<platform::UINavigationController> showInNavigation(const std::shared_ptr<platform::UIViewController>& screen) {
    auto navigation = std::make_shared<platform::UINavigationController>(screen);
    showRoot(navigation);
    loop().advance(1);
    return navigation;
  }
  // The screen started from the opener, the opener shown in a navigation controller as the
  // window's root; nothing run after the start yet.
  std::shared_ptr<platform::UINavigationController> openFrom(const std::shared_ptr<BaseThemableController>& opener,
                                                             const std::shared_ptr<platform::UIViewController>& screen,
                                                             bool animated = false) {
    auto navigation = showInNavigation(opener);
    opener->startViewController(screen, animated);
    return navigation;
  }
  // Lets transitions and bar animations end.
  void settle() {
    loop().advance(1);
    updateUI();
  }
  // Waits for the requests sent, then lets transitions end.
  void settleAll() {
    FakeHost::settle();
    settle();
  }

  static std::optional<ToastSeen> toastOnScreen() { return OverlayProbe::toastOnScreen(); }
  static std::vector<ToastSeen> waitingToasts() { return OverlayProbe::waitingToasts(); }
  static ProgressOverlaySeen progressOverlay() { return OverlayProbe::progressOverlay(); }
  static std::shared_ptr<platform::UIAlertView> shownAlert() { return OverlayProbe::shownAlert(); }
};

// The base of the app's screen tests: ScreenTest (data root, clock, window, screenshots, the
// fake server as the hosts) with the theme, navigation and overlays above.
using AppScreenTest = ScreenFixtureOn<ScreenTest>;

}  // namespace zelvo::testkit
