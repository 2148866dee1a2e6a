/*
 * Gives the frame tests a screen that records what its base asks of it, and a fixture on a window
 * to show it in. Tests set the two flags before the base reads them.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/frame/base/base_themable_controller.h"
#include "src/frame/theme/theme.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/screenshot_test.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::testkit {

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
    // Recorded before the answer, so data counts as handled whether or not the screen consumes it.
    handled.push_back(data);
    return consumes;
  }
};

using ScreenFixture = ScreenFixtureOn<WindowTest>;

}  // namespace zelvo::testkit
