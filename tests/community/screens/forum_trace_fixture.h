#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/navigation_controller.h"
#include "src/community/message_proxy.h"
#include "src/community/screens/forum_trace_controller.h"
#include "src/community/screens/qa_notification_controller.h"
#include "src/core/db/zelvo_db.h"
#include "tests/community/screens/community_list_fixture.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testkit {

inline constexpr const char* kOwnProblems = "/api/v1/wenda/users/zv100001/problems";
inline constexpr const char* kOwnSolutions = "/api/v1/wenda/users/zv100001/solutions";

// An own answer record as the server sends it.
inline nlohmann::json answerRecord(int n) {
  return {{"solution_id", "s" + std::to_string(n)},
          {"problem_id", "p" + std::to_string(n)},
          {"content", "我的回答" + std::to_string(n)},
          {"timestamp", 1'500'000'000'000LL},
          {"comments_total", n}};
}

// The forum trace pushed over a newer-family screen for the stored user "zv100001"; the fake
// server answers the own lists with nothing and the message pull with no messages unless a test
// says more.
class ForumTraceTest : public AppScreenTest {
 protected:
  ForumTraceTest() {
    setUser("zv100001");
    answerLists(nlohmann::json::array(), nlohmann::json::array());
    server.on("GET", "/api/v1/message/get").json({{"status", 200}, {"messages", nlohmann::json::array()}});
    server.on("POST", "/api/v1/message/confirm").json({{"status", 200}});
  }
  ~ForumTraceTest() override {
    for (auto alert = shownAlert(); alert; alert = shownAlert()) alert->dismissWithClickedButtonIndex(0, false);
    navigation.reset();
  }

  static void setUser(std::optional<std::string> uniqueId) {
    UserInfoEntity user;
    user.setUniqueId(std::move(uniqueId));
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  void answerLists(const nlohmann::json& problems, const nlohmann::json& solutions) {
    server.on("GET", kOwnProblems).json({{"status", 200}, {"problems", problems}});
    server.on("GET", kOwnSolutions).json({{"status", 200}, {"solutions", solutions}});
  }
  static void storeQAMessage(const std::string& id) {
    MessageEntity message;
    message.setMessageId(id);
    message.setType(MessageEntity::kWenda);
    message.setTimestamp(10);
    message.setMessageContent(nlohmann::json{{"kind", "comment"}, {"username", "小王"}, {"content", "好"}}.dump());
    MessageProxy::addMessage(message);
  }

  // Opened as its openers would open it; `settled` waits for the first fetches.
  void open(bool settled = true) {
    opener = std::make_shared<BaseThemableController>();
    trace = std::make_shared<ForumTraceController>();
    navigation = openFrom(opener, trace);
    if (settled) settleAll();
  }
  // Opened, with the first replies in but the overlay's ending not yet run out.
  void openUntilReplies() {
    open(false);
    FakeHost::settle();
  }
  // Pages the paging area as a finger would, one page width per page.
  void showPage(std::int64_t page) {
    auto& scroll = *trace->scrollView();
    scroll.setContentOffset({static_cast<double>(page) * scroll.frame().width(), 0}, false);
    settle();
  }
  static constexpr double kStripBottom = ForumTraceController::kStripHeight;
  bool clearButtonUp() const { return trace->navigationItem().rightBarButtonItem() != nullptr; }

  std::shared_ptr<BaseThemableController> opener;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<ForumTraceController> trace;
};

}  // namespace zelvo::testkit
