#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/core/db/zelvo_db.h"
#include "src/core/model/date_tool.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/tree_item.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/screen_classes.h"
#include "tests/curriculum/screens/study_setup_fixture.h"
#include "tests/support/screens/screen_stand_ins.h"

namespace zelvo::testkit {

// What the chapter pages opened by class name: the name and the values it was made with.
class LaunchedScreen : public BaseThemeController {
 public:
  LaunchedScreen(std::string className, nlohmann::json params)
      : className(std::move(className)), params(std::move(params)) {}
  std::string className;
  nlohmann::json params;
};

// A node of a hand-made chapter tree; children given are linked to it.
inline std::shared_ptr<TreeItem> node(const std::string& name, const std::string& qid,
                                      std::vector<std::shared_ptr<TreeItem>> children = {}) {
  auto item = std::make_shared<TreeItem>();
  auto content = std::make_shared<CourseEntity>();
  content->setName(name);
  content->setQid(qid);
  item->setContent(content);
  if (!children.empty()) {
    for (auto& child : children) child->setParent(item);
    item->setChildren(std::make_shared<TreeItemList>(std::move(children)));
  }
  return item;
}

// The chapter pages over the shipped textbooks, with the exercise and course screens they open
// replaced by recorders.
class ChapterTreeTest : public StudySetupTest {
 protected:
  testkit::ScreenStandIns standIns;

  ChapterTreeTest() {
    for (const char* name : {"BaseExerciseController", "ProgressWebViewController"}) {
      standIns.replaceWithParams(name, [name](const nlohmann::json& params) {
        return std::make_shared<LaunchedScreen>(name, params);
      });
    }
  }

  // The stored user's exam year; none removes the record.
  static void examYear(std::optional<std::int64_t> year) {
    ZelvoDB::defaultDatabase().deleteUserInfo();
    if (!year) return;
    UserInfoEntity user;
    user.setUniqueId("u1");
    user.setTargetYear(*year);
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  static std::int64_t thisExamYear() { return DateTool::getCurrentYearForCEE(); }

  static std::string coursePage(const std::string& qid) {
    return HostProvider::globalHost() + "/course/show/" + qid + "?mode=light";
  }
  // Practice on a chapter, as its pages launch it.
  static nlohmann::json chapterPractice(const std::string& name, const std::optional<std::string>& kemu,
                                        std::int64_t kemuId) {
    nlohmann::json config = {{"type", 1},      {"subtype", 4},   {"title", name},
                             {"module_name", name}, {"tasktype", 287}, {"host", HostProvider::globalHost()}};
    if (kemu) config["kemu"] = *kemu;
    return {{"configParams", config}, {"kemu_id", kemuId}, {"kemu_subject_string", name}, {"page_id", 0}};
  }

  // The shipped tree of a textbook.
  static std::shared_ptr<TreeItem> shippedTree(const std::string& kemu, const std::string& textbook) {
    auto root = CourseProxy::getInstance().getRootIdForCourse(kemu, textbook);
    return root ? CourseProxy::getInstance().getTreeByRootId(*root) : nullptr;
  }

  // The recorder on top of the stack, when one is.
  std::shared_ptr<LaunchedScreen> launched() const {
    return navigation ? std::dynamic_pointer_cast<LaunchedScreen>(navigation->topViewController()) : nullptr;
  }

  std::shared_ptr<platform::UINavigationController> navigation;
};

}  // namespace zelvo::testkit
