#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/navigation_controller.h"
#include "platform/web/scripted_page_host.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/stage.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/practice/screens/common_study_cell.h"
#include "src/practice/screens/study_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testkit {

inline constexpr const char* kBannersPath = "/api/v1/stream/top";
inline constexpr const char* kDailyPath = "/api/v1/exer/daily";

// The study tab in a navigation controller over the shipped textbook list and tree files in the
// test's database, for a user past the first-run guide and the hints, with the record's subject
// category equal to the stored one. The server answers no banners and no daily question unless
// a test scripts them.
class StudyTabTest : public AppScreenTest {
 protected:
  StudyTabTest() {
    // Pages of the screens the tab opens load on scripted hosts.
    platform::setPageHostFactory([] { return platform::ScriptedPageHost::make(); });
    ZelvoDB::registerDB({"CourseProxy", nullptr});
    CourseProxy::getInstance().initCourseTree();
    ZelvoUserDefaults::setIsFirstTimeVisit(false);
    ZelvoUserDefaults::insertBool(false, StudyController::kFirstEnterKey);
    ZelvoUserDefaults::insertBool(false, "first_visit_exercise_page");
    setStage(1);
    setCategory(1);
  }

  ~StudyTabTest() override { platform::setPageHostFactory(nullptr); }

  static void setStage(std::int32_t stage) {
    ZelvoUserDefaults::setStage(stage);
    Stage::defaultStage().setCurrentZelvoStage(stage);
  }
  // The record's and the stored category, as a login leaves them.
  static void setCategory(std::int32_t category) {
    UserInfoEntity user;
    user.setUniqueId("u1");
    user.setSubjectCategory(category);
    ZelvoDB::defaultDatabase().insertUserInfo(user);
    ZelvoUserDefaults::setSubjectCategory(category);
  }
  // The subject and mode the tab starts with.
  static void storeChoice(std::int32_t kemu, const std::string& key, const std::string& title, std::int32_t mode) {
    ZelvoUserDefaults::insertValue(kemu, StudyController::kKemuIntKey);
    ZelvoUserDefaults::insertValue(key, StudyController::kKemuStringKey);
    ZelvoUserDefaults::insertValue(title, StudyController::kKemuTitleKey);
    ZelvoUserDefaults::insertValue(mode, StudyController::kModuleTypeKey);
  }
  static void storeTextbook(const std::string& key, const std::string& name) {
    CourseProxy::getInstance().setMaterialName(name, key, false);
  }

  void open() {
    tab = StudyController::newInstance();
    navigation = showInNavigation(tab);
    answered();
  }
  // Serves the loop until every request has its reply handled, then lets animations end.
  void answered() {
    FakeHost::settle();
    settle();
  }

  // The names of the rows as shown, the banner row as "[banner]".
  std::vector<std::string> rowNames() const {
    std::vector<std::string> names;
    auto& tree = *tab->treeView();
    for (std::int64_t row = 0; row < tree.numberOfRows(); ++row) {
      auto node = tree.itemForRow(row).as<TreeItem>();
      names.push_back(node ? node->content()->name().value_or("") : "[banner]");
    }
    return names;
  }
  std::shared_ptr<TreeItem> rowNode(const std::string& name) const {
    auto& tree = *tab->treeView();
    for (std::int64_t row = 0; row < tree.numberOfRows(); ++row) {
      auto node = tree.itemForRow(row).as<TreeItem>();
      if (node && node->content()->name() == name) return node;
    }
    ADD_FAILURE() << "no row " << name;
    return nullptr;
  }
  // The row's cell, scrolled into view.
  std::shared_ptr<CommonStudyCell> rowCell(const std::string& name) {
    auto node = rowNode(name);
    if (!node) return nullptr;
    auto& tree = *tab->treeView();
    tree.tableView()->scrollToRowAtIndexPath({0, *tree.rowForItem(platform::TreeViewItem(node))},
                                             platform::UITableViewScrollPosition::Middle, false);
    updateUI();
    return std::dynamic_pointer_cast<CommonStudyCell>(tree.cellForItem(platform::TreeViewItem(node)));
  }
  void tapRow(const std::string& name) {
    auto cell = rowCell(name);
    ASSERT_TRUE(cell) << name;
    tap(*cell, platform::CGPoint{100, cell->bounds().height() / 2});
    settle();
  }
  // The launch dictionary of the exercise screen on top; null when another screen is.
  nlohmann::json launched() const {
    auto exercise = std::dynamic_pointer_cast<BaseExerciseController>(navigation->topViewController());
    return exercise ? exercise->params() : nlohmann::json();
  }
  // The screen the tab opened last, when it is on top.
  std::shared_ptr<platform::UIViewController> pushed() const {
    auto top = navigation->topViewController();
    return top == tab ? nullptr : top;
  }
  void back() {
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }

  std::shared_ptr<StudyController> tab;
  std::shared_ptr<platform::UINavigationController> navigation;
};

}  // namespace zelvo::testkit
