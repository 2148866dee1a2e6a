#pragma once

#include <string>
#include <vector>

#include "platform/foundation/device_profile.h"
#include "platform/ui/layer.h"
#include "platform/ui/view.h"
#include "src/core/model/color_tool.h"
#include "tests/support/ui/ui_driver.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::testkit {

// A key window to show popups on, of a chosen screen size, and readings of what is on screen.
class PopupTest : public WindowTest {
 protected:
  // The device's screen and the window take the size.
  void useScreen(double width, double height) {
    platform::DeviceProfile::current().setScreenSize({width, height});
    window().setFrame(platform::CGRect::make(0, 0, width, height));
  }

  static double shown(const platform::CALayer& layer, const std::string& key) {
    return platform::layerDouble(layer.presentationValueForKey(key));
  }
  static double shownScale(const platform::UIView& view) { return shown(view.layer(), "transform.scale"); }
  static double shownAlpha(const platform::UIView& view) { return shown(view.layer(), "opacity"); }
  static std::uint32_t argb(const std::optional<platform::UIColor>& color) {
    return color ? ColorTool::colorToInt(*color) : 0;
  }
  bool isOnWindow(const platform::UIView& view) { return view.window() == &window(); }
};

// Collects the calls a delegate got, as texts.
struct CallLog {
  std::vector<std::string> calls;
  void add(std::string call) { calls.push_back(std::move(call)); }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

}  // namespace zelvo::testkit
