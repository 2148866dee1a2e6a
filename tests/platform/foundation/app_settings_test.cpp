/*
 * Checks where the app's settings come from and which source wins: shipped values, then the
 * settings file, then environment variables. The values are read once per process, so the helpers
 * write a file or set a variable and then call restartProcess() to have them read again.
 * References obtained before a restart are not used after it. The last tests cover the device
 * defaults and the list of opened addresses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/foundation/app_info.h"
#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/device_profile.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/url_opener.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The name is kept as a pointer, so it must outlive this object; the string literals used here
  // do. The old value is copied, because the text getenv points to may change with the next
  // setenv.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again instead of being set to empty, since programs can
    // tell the two apart.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class AppSettingsTest : public testkit::AppTest {
 protected:
  // A resources folder of the test's own whose Info.json holds the text.
  std::unique_ptr<ScopedEnv> useInfo(const std::string& text) {
    auto dir = home() / "resources";
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // restart reads it.
    std::ofstream(dir / "Info.json") << text;
    // Must be set before the restart. The caller has to keep the returned object, because its
    // destruction puts the old folder back.
    auto env = std::make_unique<ScopedEnv>("ZELVO_RESOURCES", dir.string());
    restartProcess();
    return env;
  }

  void writeSettings(const std::string& text) {
    // Needs the same order as above: the file is closed first, then the process restarts and reads
    // it.
    std::ofstream(FileLocations::dataRoot() / "settings.json") << text;
    restartProcess();
  }
};

TEST_F(AppSettingsTest, ShippedInfoNamesTheAppAndTheDefaultChannel) {
  auto& info = AppInfo::main();
  EXPECT_EQ(info.bundleIdentifier(), "com.zelvo.gaozhong");
  EXPECT_FALSE(info.shortVersionString().empty());
  EXPECT_FALSE(info.bundleVersion().empty());
  EXPECT_EQ(info.displayName(), "泽沃高中");
  EXPECT_EQ(info.channelName(), "appstore");
}

TEST_F(AppSettingsTest, ResourcesFolderCanBeOverridden) {
  auto env = useInfo(R"({"CFBundleIdentifier": "test.app", "ZelvoChannelName": "beta"})");
  EXPECT_EQ(resourcesDirectory(), home() / "resources");
  EXPECT_EQ(AppInfo::main().bundleIdentifier(), "test.app");
  EXPECT_EQ(AppInfo::main().channelName(), "beta");
}

TEST_F(AppSettingsTest, MissingOrBrokenInfoGivesEmptyValues) {
  auto env = useInfo("{ broken");
  // With unreadable info the identifier and the host become empty, but the channel name falls back
  // to "appstore" and the key table keeps its ten entries.
  EXPECT_EQ(AppInfo::main().bundleIdentifier(), "");
  EXPECT_EQ(AppInfo::main().channelName(), "appstore");
  EXPECT_EQ(DeploymentSettings::current().globalHost(), "");
  EXPECT_EQ(DeploymentSettings::current().serviceKeys().size(), 10u);
}

TEST_F(AppSettingsTest, KeyTableHoldsItsTenKeysEmptyByDefault) {
  const auto& keys = DeploymentSettings::current().serviceKeys();
  ASSERT_EQ(keys.size(), 10u);
  for (const auto& name : DeploymentSettings::serviceKeyNames()) {
    // Stops before at(), which would throw for a missing name.
    ASSERT_TRUE(keys.count(name)) << name;
    EXPECT_EQ(keys.at(name), "") << name;
  }
  EXPECT_TRUE(keys.count("weixin_app_secret"));
  EXPECT_TRUE(keys.count("usage_analytics_app_key"));
}

TEST_F(AppSettingsTest, SettingsFileThenEnvironmentOverrideTheShippedValues) {
  const auto& shipped = DeploymentSettings::current();
  EXPECT_EQ(shipped.globalHost(), "https://www.zelvo.com");
  // Copied as a string and checked now, while the shipped settings are still in force.
  std::string storeAddress = shipped.appStoreAddress();
  EXPECT_EQ(storeAddress, shipped.appStorePageAddress() + shipped.appStoreId());

  // Covers several rules at once: a slash at the end of a host is dropped, a key outside the table
  // is ignored, and a key whose value is the number 7 instead of a string keeps its empty default.
  writeSettings(R"({"global_host": "http://127.0.0.1:9/", "picture_host": "http://127.0.0.1:8",
                    "upload_host": "http://127.0.0.1:7/", "app_store_id": "42",
                    "service_keys": {"weixin_app_id": "wx0123456789abcdef", "unknown": "x",
                                     "tencent_app_id": 7}})");
  // Fetched again, because the restart inside writeSettings may have replaced the earlier object.
  auto& fromFile = DeploymentSettings::current();
  EXPECT_EQ(fromFile.globalHost(), "http://127.0.0.1:9");
  EXPECT_EQ(fromFile.pictureHost(), "http://127.0.0.1:8");
  EXPECT_EQ(fromFile.uploadHost(), "http://127.0.0.1:7");
  // The file does not mention this address, so the shipped one remains: the sources are merged
  // value by value.
  EXPECT_EQ(fromFile.cdnApiBase(), "https://cdn.zelvo.com/api/v1");
  EXPECT_EQ(fromFile.appStoreId(), "42");
  EXPECT_EQ(fromFile.serviceKeys().at("weixin_app_id"), "wx0123456789abcdef");
  EXPECT_EQ(fromFile.serviceKeys().at("tencent_app_id"), "");
  EXPECT_EQ(fromFile.serviceKeys().count("unknown"), 0u);

  // The variable overrides the global host alone, and the picture host still comes from the file.
  ScopedEnv host("ZELVO_GLOBAL_HOST", "http://127.0.0.1:4000");
  restartProcess();
  EXPECT_EQ(DeploymentSettings::current().globalHost(), "http://127.0.0.1:4000");
  EXPECT_EQ(DeploymentSettings::current().pictureHost(), "http://127.0.0.1:8");
}

TEST_F(AppSettingsTest, ABrokenSettingsFileLeavesTheShippedValues) {
  writeSettings("not json");
  EXPECT_EQ(DeploymentSettings::current().globalHost(), "https://www.zelvo.com");
}

TEST_F(AppSettingsTest, DeviceProfileDefaultsToAPhone) {
  auto& device = DeviceProfile::current();
  EXPECT_EQ(device.screenSize(), (CGSize{375, 667}));
  EXPECT_EQ(device.scale(), 2);
  EXPECT_EQ(device.statusBarHeight(), 20);
  EXPECT_EQ(device.interfaceIdiom(), UIUserInterfaceIdiom::Phone);
  EXPECT_EQ(device.systemVersion(), "10.3.1");
  EXPECT_FALSE(device.model().empty());
  EXPECT_EQ(device.preferredLanguages(), (std::vector<std::string>{"zh-Hans-CN", "en"}));
  // The new size lives in memory only, so the restart brings back 375 by 667.
  device.setScreenSize({320, 480});
  restartProcess();
  EXPECT_EQ(DeviceProfile::current().screenSize(), (CGSize{375, 667}));
}

TEST_F(AppSettingsTest, URLOpenerKeepsWhatItOpened) {
  auto& opener = URLOpener::shared();
  EXPECT_TRUE(opener.openURL("https://example.com/app/id42"));
  EXPECT_TRUE(opener.openURL("weixin://dl/moments"));
  // In order: empty text, no colon, an empty scheme, a scheme that starts with a digit, nothing
  // after the colon, and a space inside the scheme.
  for (const char* bad : {"", "no scheme", ":x", "1http://x", "http:", "ht tp://x"}) {
    EXPECT_FALSE(opener.openURL(bad)) << bad;
  }
  // Refused addresses leave no trace, and the accepted ones keep the order in which they were
  // opened.
  EXPECT_EQ(opener.openedURLs(),
            (std::vector<std::string>{"https://example.com/app/id42", "weixin://dl/moments"}));
}

}  // namespace
}  // namespace zelvo::platform
