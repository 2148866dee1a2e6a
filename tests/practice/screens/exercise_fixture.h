#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/navigation_controller.h"
#include "platform/web/scripted_page_host.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo::testkit {

// The exercise screen in a navigation controller, its two web views on scripted page hosts, the
// common commands recorded instead of run, the senior stage, and the fake server as the app's
// hosts.
class ExerciseTest : public AppScreenTest {
 protected:
  ExerciseTest();
  ~ExerciseTest() override;

  // A launch dictionary: the config's "type", "subtype" and the extra config keys; "kemu_id" 1
  // (senior mathematics) and "page_id" 0 unless the extra keys say otherwise.
  static nlohmann::json launch(std::int64_t type, std::int64_t subtype, nlohmann::json config = nlohmann::json::object(),
                               nlohmann::json extra = nlohmann::json::object());

  // Makes the screen with the launch (and the fixed list) and shows it; the clock stands still.
  std::shared_ptr<BaseExerciseController> open(nlohmann::json launch,
                                               std::optional<std::vector<std::string>> questions = std::nullopt);

  static platform::ScriptedPageHost& hostOf(const ZelvoWebView& view);
  // The page of the web view sends the command; the replies that reached it.
  std::vector<nlohmann::json> send(const ZelvoWebView& view, const std::string& function,
                                   nlohmann::json params = nlohmann::json::array());
  // The file name of the last page loaded into the view, "" when none.
  static std::string loadedPage(const ZelvoWebView& view);
  // The JSON object of the screen's getNextQuestionId reply; null when it gave none.
  nlohmann::json nextQuestion(const ZelvoWebView& view);

  // The texts and contexts (0 positive, 1 negative) of the toast on screen and those waiting.
  static std::vector<std::pair<std::string, std::int32_t>> toasts();
  // Lets every toast run its time.
  void dropToasts();

  std::shared_ptr<BaseExerciseController> screen;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::vector<nlohmann::json> common;
};

}  // namespace zelvo::testkit
