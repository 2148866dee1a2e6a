/*
 * Reads and writes the main screen's size, scale and status bar height straight in the current
 * device profile; nothing is cached here, so a getter asks the profile anew on each call.
 */
#include "platform/graphics/screen_metrics.h"

#include "platform/foundation/device_profile.h"
#include "platform/graphics/screen_metrics_override.h"

namespace zelvo::platform {

CGSize mainScreenSize() { return DeviceProfile::current().screenSize(); }
double mainScreenScale() { return DeviceProfile::current().scale(); }
double mainStatusBarHeight() { return DeviceProfile::current().statusBarHeight(); }

void setMainScreenMetrics(CGSize size, double scale, double statusBarHeight) {
  auto& profile = DeviceProfile::current();
  profile.setScreenSize(size);
  profile.setScale(scale);
  profile.setStatusBarHeight(statusBarHeight);
}

}  // namespace zelvo::platform
