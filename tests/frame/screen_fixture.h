#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/navigation_controller.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/frame/theme/theme.h"
#include "tests/support/ui/screenshot_test.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::testing {

// A newer-base screen that records what the base asks of it.
class RecordingScreen : public BaseThemableController {
 public:
  bool hidesBar = false;
  bool consumes = false;
  int repaints = 0;
  std::vector<nlohmann::json> handled;

  bool shouldHideNavigationBar() const override { return hidesBar; }
  void reloadThemableResource(ThemeRes&) override { ++repaints; }
  bool handleData(const nlohmann::json& data, const std::string&) override {
    handled.push_back(data);
    return consumes;
  }
};

// A window, the shipped theme made active, and screens in a navigation controller; over
// ScreenshotTest for look checks.
template <class Window>
class ScreenFixtureOn : public Window {
 protected:
  ScreenFixtureOn() { Theme::defaultThemeManager().initThemeResFromUserDefault(); }
  using Window::loop;
  using Window::showRoot;

  // A navigation controller holding the screen, shown as the window's root.
  std::shared_ptr<platform::UINavigationController> showInNavigation(const std::shared_ptr<platform::UIViewController>& screen) {
    auto navigation = std::make_shared<platform::UINavigationController>(screen);
    showRoot(navigation);
    loop().advance(1);
    return navigation;
  }
  // Lets transitions and bar animations end.
  void settle() {
    loop().advance(1);
    updateUI();
  }
};

using ScreenFixture = ScreenFixtureOn<WindowTest>;

}  // namespace zelvo::testing
