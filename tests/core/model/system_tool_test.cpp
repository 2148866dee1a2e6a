/*
 * Checks what the app reports about its device, version and store page, mostly by changing the
 * shared DeviceProfile and asking again. The helpers read the profile on each call, so a change
 * shows up at once.
 */
#include "src/core/model/system_tool.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/device_profile.h"
#include "platform/foundation/url_opener.h"
#include "src/core/model/density_tool.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using platform::DeviceProfile;
using platform::UIUserInterfaceIdiom;

class SystemToolTest : public testkit::AppTest {};

TEST_F(SystemToolTest, DeviceKindAndUserAgent) {
  EXPECT_EQ(SystemTool::getCurrentDevice(), 1);
  EXPECT_EQ(SystemTool::generateUAString(), "zelvo ios mobile browser");
  DeviceProfile::current().setInterfaceIdiom(UIUserInterfaceIdiom::Pad);
  EXPECT_EQ(SystemTool::getCurrentDevice(), 0);
  EXPECT_EQ(SystemTool::generateUAString(), "zelvo ios tablet browser");
  // Only Pad counts as a tablet; an unspecified kind falls back to the phone value 1.
  DeviceProfile::current().setInterfaceIdiom(UIUserInterfaceIdiom::Unspecified);
  EXPECT_EQ(SystemTool::getCurrentDevice(), 1);
}

TEST_F(SystemToolTest, VersionsModelAndScale) {
  EXPECT_EQ(SystemTool::getIOSVersion(), 10.3);
  DeviceProfile::current().setSystemVersion("8.1.2");
  // Only the major and minor parts are kept, since the result is a single number: "8.1.2" becomes
  // 8.1, and "11" becomes 11.0.
  EXPECT_EQ(SystemTool::getIOSVersion(), 8.1);
  DeviceProfile::current().setSystemVersion("11");
  EXPECT_EQ(SystemTool::getIOSVersion(), 11.0);
  DeviceProfile::current().setModel("iPhone9,1");
  EXPECT_EQ(SystemTool::getCurrentModelName(), "iPhone9,1");
  // 2 is the scale the test profile starts with.
  EXPECT_EQ(DensityTool::getScaleFactor(), 2);
  DeviceProfile::current().setScale(3);
  EXPECT_EQ(DensityTool::getScaleFactor(), 3);
}

TEST_F(SystemToolTest, AppInformation) {
  EXPECT_EQ(SystemTool::getBundleId(), "com.zelvo.gaozhong");
  EXPECT_EQ(SystemTool::getChannel(), "appstore");
  EXPECT_FALSE(SystemTool::getAppVersion().empty());
  EXPECT_FALSE(SystemTool::getAppBuildVersion().empty());
  EXPECT_EQ(SystemTool::generateUniqueId(), "");
}

TEST_F(SystemToolTest, CommentOnAppStoreOpensTheStorePage) {
  auto address = SystemTool::getAppStoreAddress();
  EXPECT_EQ(address, platform::DeploymentSettings::current().appStoreAddress());
  SystemTool::commentOnAppStore();
  // Comparing the whole list also shows that the page was opened just once.
  EXPECT_EQ(platform::URLOpener::shared().openedURLs(), (std::vector<std::string>{address}));
}

TEST_F(SystemToolTest, FakeIdentifiersHaveTheirShapes) {
  // Parts may have one digit because they are not padded with a zero: 10 is written A.
  std::regex mac("([0-9A-F]{1,2}:){5}[0-9A-F]{1,2}");
  // The values change from call to call, so several are tried.
  for (int i = 0; i < 20; ++i) {
    auto text = SystemTool::fakeMac();
    EXPECT_TRUE(std::regex_match(text, mac)) << text;
    // Within one part only 255 would print as FF, and the colons keep two neighbouring F digits of
    // different parts from matching.
    EXPECT_EQ(text.find("FF"), std::string::npos) << text;  // parts run 0 to 254
    auto imei = SystemTool::fakeImei();
    EXPECT_TRUE(std::regex_match(imei, std::regex("[0-9]{2,15}"))) << imei;
  }
}

}  // namespace
}  // namespace zelvo
