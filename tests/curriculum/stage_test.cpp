/*
 * Pins down how the current stage is held, stored and announced. The stage object reads the stored
 * value when it is made and from then on answers from its own copy; a set writes the store, and
 * tells the listeners if the held value changes. Subject keys built from Chinese names take their
 * prefix from that held stage. Tests that need a fresh read restart the process first.
 */
#include "src/curriculum/stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/core/model/user_data_proxy.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/zelvo_kemu.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class StageTest : public testkit::AppTest {};

// Records each change and what the stage object held while it was being told.
class StageListener : public UserDataDelegate {
 public:
  void userDataDidChange(const nlohmann::json& change) override {
    changes.push_back(change);
    // Asking the stage object from inside the notice shows whether the new value is already held
    // at that point.
    stageDuringNotice.push_back(Stage::defaultStage().currentZelvoStage());
  }
  std::vector<nlohmann::json> changes;
  std::vector<std::int32_t> stageDuringNotice;
};

TEST_F(StageTest, FirstStartIsUnchosenAndBehavesAsSenior) {
  auto& stage = Stage::defaultStage();
  EXPECT_EQ(stage.currentZelvoStage(), StageDefault);
  EXPECT_EQ(stage.getCurrentStageString(), "gaozhong");
  EXPECT_EQ(ZelvoKemu::getKemuFromChinese("数学"), "gaozhongshuxue");
}

TEST_F(StageTest, StageStrings) {
  EXPECT_EQ(Stage::stageString(0), "chuzhong");
  EXPECT_EQ(Stage::stageString(1), "gaozhong");
  EXPECT_EQ(Stage::stageString(2), "gaozhong");
  // Values outside 0 to 2 have no string, on either side of the range.
  EXPECT_EQ(Stage::stageString(3), std::nullopt);
  EXPECT_EQ(Stage::stageString(-1), std::nullopt);
}

TEST_F(StageTest, ChangingTheStageAnnouncesBeforeItIsHeldAndStoresIt) {
  auto listener = std::make_shared<StageListener>();
  UserDataProxy::defaultProxy().registerDelegate(listener, {1});

  Stage::defaultStage().setCurrentZelvoStage(1);

  ASSERT_EQ(listener->changes.size(), 1u);
  EXPECT_EQ(listener->changes[0]["user_data_changed_key"], 1);
  EXPECT_EQ(listener->changes[0]["user_data_changed_new_value"], 1);
  EXPECT_EQ(listener->changes[0]["user_data_changed_old_value"], 2);
  // The notice arrives while 2 is still held, so a listener must take the new stage from the
  // change and not from the stage object.
  EXPECT_EQ(listener->stageDuringNotice[0], 2);
  EXPECT_EQ(Stage::defaultStage().currentZelvoStage(), 1);
  EXPECT_EQ(ZelvoUserDefaults::getStage(), 1);
  UserDataProxy::defaultProxy().unregisterDelegate(listener, {1});
}

TEST_F(StageTest, SettingTheHeldStageTellsNobodyButStillWrites) {
  auto listener = std::make_shared<StageListener>();
  UserDataProxy::defaultProxy().registerDelegate(listener, {1});
  // This call has to come before the write. Made after it, the object would hold 0, and setting 2
  // would count as a change and be announced.
  Stage::defaultStage();           // made while nothing is stored: holds 2
  ZelvoUserDefaults::setStage(0);  // stored value differs from the one held

  Stage::defaultStage().setCurrentZelvoStage(2);

  EXPECT_TRUE(listener->changes.empty());
  // Going from 2 to 2 is no change for listeners, but the write still replaces the stored 0.
  EXPECT_EQ(ZelvoUserDefaults::getStage(), 2);
  UserDataProxy::defaultProxy().unregisterDelegate(listener, {1});
}

TEST_F(StageTest, TheStoredStageIsReadOnlyWhenTheObjectIsMade) {
  Stage::defaultStage().setCurrentZelvoStage(0);
  // After the restart the object is made anew and picks up the stored 0. The later write of 1 goes
  // to the store alone and leaves the held 0 as it is.
  restartProcess();
  EXPECT_EQ(Stage::defaultStage().currentZelvoStage(), 0);
  ZelvoUserDefaults::setStage(1);
  EXPECT_EQ(Stage::defaultStage().currentZelvoStage(), 0);
}

TEST_F(StageTest, ChineseNamesFollowTheCurrentStage) {
  struct Case {
    std::int32_t stage;
    const char* name;
    const char* key;
  };
  // An unknown or empty name still gets the stage prefix, followed by UNKNOWN, so callers receive
  // a key and not an empty result.
  for (auto c : std::vector<Case>{{0, "物理", "chuzhongwuli"},
                                  {1, "物理", "gaozhongwuli"},
                                  {2, "物理", "gaozhongwuli"},
                                  {0, "生物", "chuzhongshengwu"},
                                  {0, "天文", "chuzhongUNKNOWN"},
                                  {1, "", "gaozhongUNKNOWN"}}) {
    Stage::defaultStage().setCurrentZelvoStage(c.stage);
    EXPECT_EQ(ZelvoKemu::getKemuFromChinese(c.name), c.key) << c.stage << " " << c.name;
  }
}

}  // namespace
}  // namespace zelvo
