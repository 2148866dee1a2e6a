#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/core/db/zelvo_db.h"
#include "src/core/model/user_data_proxy.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/stage.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testkit {

inline constexpr const char* kTargetPath = "/api/v1/users/math/target";
inline constexpr const char* kInfoPath = "/api/v1/users/info";

// What the listeners of the user-data hub were told, in order.
class ChangeRecorder : public UserDataDelegate {
 public:
  void userDataDidChange(const nlohmann::json& change) override { changes.push_back(change); }
  std::vector<nlohmann::json> take() { return std::exchange(changes, {}); }
  std::vector<nlohmann::json> changes;
};

// The shared database with the shipped textbook list, the server accepting the study target,
// and a listener on every key of the study setup.
class StudySetupTest : public AppScreenTest {
 protected:
  StudySetupTest() {
    ZelvoDB::registerDB({"CourseProxy", nullptr});
    CourseProxy::getInstance().initCourseTree();
    server.on("POST", kTargetPath).json({{"status", 200}});
    server.on("POST", kInfoPath).json({{"status", 200}});
    UserDataProxy::defaultProxy().registerDelegate(changes, {0, 1, 2, 3, 4, 5});
  }
  ~StudySetupTest() override { UserDataProxy::defaultProxy().unregisterDelegate(changes, {0, 1, 2, 3, 4, 5}); }

  static void useStage(std::int32_t stage) { Stage::defaultStage().setCurrentZelvoStage(stage); }

  // The parameters of every study-target request so far, once all have been answered.
  std::vector<std::map<std::string, std::string>> targetRequests() {
    FakeHost::settle();
    std::vector<std::map<std::string, std::string>> sent;
    for (const auto& request : requestsTo(kTargetPath)) sent.push_back(paramsOf(request));
    return sent;
  }

  // The choices can no longer be written, while everything else reads on.
  static void breakTheChoiceTable() {
    ZelvoDB::accessDB([](DatabaseHandle& db) { db.executeUpdate("DROP TABLE course_material_table"); });
  }

  std::shared_ptr<ChangeRecorder> changes = std::make_shared<ChangeRecorder>();
};

}  // namespace zelvo::testkit
