/*
 * Answers questions about the device and the app by asking the platform's profile, app information
 * and deployment settings at each call. The random identifiers draw on one engine shared through
 * randomBelow, and are made afresh each time, so a caller that needs a stable one must keep it.
 */
#include "src/core/model/system_tool.h"

#include <random>

#include "platform/foundation/app_info.h"
#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/device_profile.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/url_opener.h"

namespace zelvo {

namespace {

using platform::AppInfo;
using platform::DeviceProfile;

// Seeded once, on first use; later draws continue the same sequence.
std::mt19937& randomEngine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

// Gives 0 to bound - 1. The bound must be at least 1, since 0 would wrap around, and is 64 bits
// wide so that 1ull << 32 fits and covers every 32-bit result.
std::uint32_t randomBelow(std::uint64_t bound) {
  return static_cast<std::uint32_t>(
      std::uniform_int_distribution<std::uint64_t>(0, bound - 1)(randomEngine()));
}

}  // namespace

double SystemTool::getIOSVersion() {
  // The reading stops at the second dot, which leaves the first two parts.
  return platform::doubleValue(DeviceProfile::current().systemVersion());
}

std::string SystemTool::getBundleId() { return AppInfo::main().bundleIdentifier(); }

std::string SystemTool::generateUAString() {
  return std::string("zelvo ios ") + (getCurrentDevice() == 1 ? "mobile" : "tablet") + " browser";
}

std::int32_t SystemTool::getCurrentDevice() {
  return DeviceProfile::current().interfaceIdiom() == platform::UIUserInterfaceIdiom::Pad ? 0 : 1;
}

void SystemTool::commentOnAppStore() {
  platform::URLOpener::shared().openURL(getAppStoreAddress());
}

std::string SystemTool::getAppStoreAddress() {
  return platform::DeploymentSettings::current().appStoreAddress();
}

std::string SystemTool::getCurrentModelName() { return DeviceProfile::current().model(); }

std::string SystemTool::getChannel() { return AppInfo::main().channelName(); }

std::string SystemTool::fakeImei() {
  // Neither number is padded, so the length varies from 2 to 15 digits.
  return std::to_string(randomBelow(1ull << 32)) + std::to_string(randomBelow(99999));
}

std::string SystemTool::fakeMac() {
  static const char digits[] = "0123456789ABCDEF";
  std::string mac;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) mac += ':';
    auto part = randomBelow(255);
    // The high digit is written only when it is not zero: 171 gives "AB", 10 gives just "A".
    if (part >= 16) mac += digits[part >> 4];
    mac += digits[part & 0xF];
  }
  return mac;
}

std::string SystemTool::getAppVersion() { return AppInfo::main().shortVersionString(); }

std::string SystemTool::getAppBuildVersion() { return AppInfo::main().bundleVersion(); }

}  // namespace zelvo
