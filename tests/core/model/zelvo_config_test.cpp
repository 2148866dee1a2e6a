/*
 * Checks the values the app configuration hands out: share text that follows the current stage,
 * answers that are fixed, and a table of service keys that a settings file can fill. The stage is
 * set through the shared Stage object, while the key table is changed by writing settings.json
 * under the data root and restarting the process.
 */
#include "src/core/model/zelvo_config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/file_locations.h"
#include "src/curriculum/stage.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class ZelvoConfigTest : public testkit::AppTest {
 protected:
  ZelvoConfig config;
};

TEST_F(ZelvoConfigTest, ShareTextNamesTheStage) {
  const std::string senior =
      "我正在使用#泽沃高中#, 最迅速的抓分方法, 最有效的泽沃技巧. |点击我开始传送|";
  // Stages 1 and 2 share the senior text; stage 0 alone among those tried gives the junior one.
  EXPECT_EQ(config.getAppShareComment(), senior);  // stage 2, never chosen
  Stage::defaultStage().setCurrentZelvoStage(0);
  EXPECT_EQ(config.getAppShareComment(),
            "我正在使用#泽沃初中#, 最迅速的抓分方法, 最有效的泽沃技巧. |点击我开始传送|");
  Stage::defaultStage().setCurrentZelvoStage(1);
  EXPECT_EQ(config.getAppShareComment(), senior);
}

TEST_F(ZelvoConfigTest, FixedAnswers) {
  EXPECT_EQ(config.getStandBackgroundWithType(0), "zelvo_icon.png");
  EXPECT_EQ(config.getStandBackgroundWithType(1), "zelvo_icon.png");
  EXPECT_EQ(config.getStandBackgroundWithType(2), "icon.png");
  EXPECT_EQ(config.getStandBackgroundWithType(3), std::nullopt);
  EXPECT_EQ(config.getStandBackgroundWithType(-1), std::nullopt);
  EXPECT_EQ(config.getSplashImagesNames(),
            (std::vector<std::string>{"guide_1.png", "guide_2.png", "guide_3.png"}));
  EXPECT_EQ(config.getAppName(), "泽沃高中");
  EXPECT_EQ(config.getHostAddress(), std::nullopt);
  EXPECT_TRUE(config.getSubjects().is_null());
  EXPECT_FALSE(config.useRemoteWebContent());
  EXPECT_EQ(config.GlobalTracker(), 0);
}

TEST_F(ZelvoConfigTest, KeyTableComesFromTheDeployment) {
  auto keys = config.getKeys();
  ASSERT_EQ(keys.size(), 10u);
  EXPECT_EQ(keys.at("weixin_app_secret"), "");

  // The temporary stream closes at the end of this statement, so the file is complete before the
  // restart.
  std::ofstream(platform::FileLocations::dataRoot() / "settings.json")
      << R"({"service_keys": {"weixin_app_secret": "0123456789abcdef0123456789abcdef"}})";
  restartProcess();
  keys = config.getKeys();
  // Still ten: the setting replaces an existing entry instead of adding one.
  EXPECT_EQ(keys.size(), 10u);
  EXPECT_EQ(keys.at("weixin_app_secret"), "0123456789abcdef0123456789abcdef");
}

}  // namespace
}  // namespace zelvo
