#pragma once

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/ui/application.h"
#include "src/app/app_delegate.h"
#include "src/core/db/user_info_entity.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "tests/support/ui/app_events.h"
#include "tests/support/ui/screen_test.h"

namespace zelvo::testkit {

// A data root set up as an earlier run left it, then the app launched by the process entry's
// class name, on the fake server as its hosts.
class LaunchTest : public ScreenTest {
 protected:
  ~LaunchTest() override {
    if (delegate() && delegate()->window()) {
      delegate()->window()->setRootViewController(nullptr);
      delegate()->window()->setHidden(true);
    }
    platform::UIApplication::sharedApplication().setDelegate(nullptr);
  }

  static void beenHereBefore(bool loggedIn) {
    ZelvoUserDefaults::setIsFirstTimeVisit(false);
    ZelvoUserDefaults::setIsLogin(loggedIn);
  }
  static void storeUser(std::optional<std::string> uniqueId, std::int64_t targetYear) {
    UserInfoEntity user;
    user.setUniqueId(std::move(uniqueId));
    user.setTargetYear(targetYear);
    ASSERT_TRUE(ZelvoDB::defaultDatabase().insertUserInfo(user));
  }
  // The deployment's key table, as settings.json in the data root gives it.
  void giveKeys(const nlohmann::json& keys) {
    std::ofstream(home() / "settings.json") << nlohmann::json{{"service_keys", keys}}.dump();
  }

  void launch() {
    ASSERT_TRUE(AppEvents::launch("AppDelegate"));
    loop().advance(0.1);
  }
  static std::shared_ptr<AppDelegate> delegate() {
    return std::dynamic_pointer_cast<AppDelegate>(platform::UIApplication::sharedApplication().delegate());
  }
};

}  // namespace zelvo::testkit
