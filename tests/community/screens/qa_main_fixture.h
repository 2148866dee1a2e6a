#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "src/community/screens/qa_main_controller.h"
#include "src/curriculum/stage.h"
#include "src/qa/screens/qa_list_cells.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testing {

inline constexpr const char* kProblemsQuery = "/api/v1/wenda/problems/query";

// The Q&A main screen shown in a navigation controller on the junior stage, its selected list
// answered by the fake server.
class QAMainTest : public AppScreenTest {
 protected:
  QAMainTest() { Stage::defaultStage().setCurrentZelvoStage(StageJunior); }
  ~QAMainTest() override { navigation.reset(); }

  // Problems "<prefix>1" … "<prefix>n", each with a title of its id.
  static nlohmann::json problems(int count, const std::string& prefix = "p") {
    auto out = nlohmann::json::array();
    for (int i = 1; i <= count; ++i) {
      const std::string id = prefix + std::to_string(i);
      out.push_back({{"problem_id", id}, {"username", "同学" + id}, {"avatar_url", ""},
                     {"title", "问题" + id}, {"content", "内容" + id}});
    }
    return out;
  }
  void answerWith(const nlohmann::json& list) {
    server.on("GET", kProblemsQuery).json({{"status", 200}, {"problems", list}});
  }

  void open() {
    screen = std::make_shared<QAMainController>();
    navigation = showInNavigation(screen);
    settleAll();
  }
  void settleAll() {
    FakeHost::settle();
    loop().advance(0.1);
    AppScreenTest::settle();
  }
  // The next page, as the list asks for it when scrolled to its end.
  void loadMore() {
    screen->bestQListController()->loadingMoreProcess();
    settleAll();
  }
  std::map<std::string, std::string> query(std::size_t n) const { return paramsOf(requestsTo(kProblemsQuery).at(n)); }
  std::size_t listed() const {
    const auto& rows = screen->bestQListController()->datas();
    return rows ? rows->size() : 0;
  }
  std::shared_ptr<QAListCell> cellAt(std::int64_t row) const {
    return std::dynamic_pointer_cast<QAListCell>(
        screen->bestQListController()->tableView()->cellForRowAtIndexPath({0, row}));
  }

  std::shared_ptr<QAMainController> screen;
  std::shared_ptr<platform::UINavigationController> navigation;
};

}  // namespace zelvo::testing
