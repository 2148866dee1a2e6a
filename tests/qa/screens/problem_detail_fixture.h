#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/application.h"
#include "platform/web/scripted_page_host.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo::testing {

// Records as the server sends them: a problem p9 of u2, answers and comments. The user is u1.
nlohmann::json problemRecord(nlohmann::json extra = nlohmann::json::object());
nlohmann::json answerRecord(const std::string& id, const std::string& usercode,
                            nlohmann::json extra = nlohmann::json::object());
nlohmann::json commentRecord(const std::string& id, const std::string& solution, const std::string& usercode = "u3");

// The problem screen of the signed-in user u1 in a navigation controller, its item pages on
// scripted page hosts and the common page commands recorded.
class ProblemDetailTest : public AppScreenTest {
 protected:
  ProblemDetailTest();
  ~ProblemDetailTest() override;

  // Answers the problem's answers request with the reply and shows the screen until it settles.
  template <class Screen = ProblemDetailController>
  void open(const nlohmann::json& params, const nlohmann::json& reply = {{"solutions", nlohmann::json::array()}}) {
    server.on("GET", "/api/v1/wenda/problems/p9/solutions").json(reply);
    show<Screen>(params);
    settle();
  }
  // Shown without moving the clock, so replies land at a known time.
  template <class Screen = ProblemDetailController>
  void show(const nlohmann::json& params) {
    screen = std::make_shared<Screen>();
    screen->setParams(params);
    navigation = std::make_shared<platform::UINavigationController>(screen);
    showRoot(navigation);
    FakeHost::settle();
  }

  // Each row as the screen draws it.
  std::vector<std::string> rows();
  // The row's cell on screen, the table scrolled to it.
  std::shared_ptr<platform::UITableViewCell> cellAt(std::int64_t row);
  void select(std::int64_t row);
  // The popups of that kind on the windows now.
  template <class Popup>
  std::vector<std::shared_ptr<Popup>> popups() const {
    std::vector<std::shared_ptr<Popup>> found;
    for (const auto& window : platform::UIApplication::sharedApplication().windows()) collect(*window, found);
    return found;
  }
  std::vector<std::string> menuTitles() const;
  // The datas entries' ids in order ("answer_title" for the marker).
  std::vector<std::string> entryIds() const;
  platform::ScriptedPageHost& pageHost();
  std::vector<std::string> toasts() const;

  template <class Popup>
  static void collect(const platform::UIView& view, std::vector<std::shared_ptr<Popup>>& found) {
    for (const auto& child : view.subviews()) {
      if (auto popup = std::dynamic_pointer_cast<Popup>(child)) found.push_back(popup);
      collect(*child, found);
    }
  }

  std::shared_ptr<ProblemDetailController> screen;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::vector<std::shared_ptr<platform::ScriptedPageHost>> hosts;
  std::vector<nlohmann::json> common;
};

}  // namespace zelvo::testing
