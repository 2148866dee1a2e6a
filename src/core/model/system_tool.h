#pragma once

#include <cstdint>
#include <string>

namespace zelvo {

// Answers about the device and the app, from the device profile and the app information.
class SystemTool {
 public:
  // The first two parts of the OS version as a number: 10.3 for "10.3.1".
  static double getIOSVersion();
  static std::string getBundleId();
  static std::string generateUniqueId() { return ""; }
  // "zelvo ios mobile browser", or "zelvo ios tablet browser" on a tablet.
  static std::string generateUAString();
  // 0 on a tablet, 1 otherwise (also when the device cannot tell its kind).
  static std::int32_t getCurrentDevice();
  // Opens the app's store page for a review.
  static void commentOnAppStore();
  static std::string getAppStoreAddress();
  static std::string getCurrentModelName();
  // "ZelvoChannelName" of the app information, "appstore" when missing.
  static std::string getChannel();
  static std::string fakeImei();
  static std::string fakeMac();
  static std::string getAppVersion();
  static std::string getAppBuildVersion();
};

}  // namespace zelvo
