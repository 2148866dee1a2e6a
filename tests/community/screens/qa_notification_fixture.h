/*
 * Sets up the Q&A notification list under a hosting page and gives tests the steps a user would
 * take on it. Tests call store() before open(), which shows the host, pushes the list and loads
 * it; the row helpers need the loaded list. Each step settles the screen before returning, so
 * checks can follow at once. What the list tells its host is kept in ListHost, and what it sends
 * to the server is read back from the recorded requests.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/navigation_controller.h"
#include "src/community/message_proxy.h"
#include "src/community/screens/my_notification_cell.h"
#include "src/community/screens/qa_notification_controller.h"
#include "src/frame/base/base_theme_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/screens/table_cells.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testkit {

inline constexpr const char* kQAMessageGet = "/api/v1/message/get";
inline constexpr const char* kQAMessageConfirm = "/api/v1/message/confirm";
inline constexpr const char* kWendaGroup = "/api/v1/wenda/group";

// The page that hosts the list, keeping its reports.
class ListHost : public BaseThemeController {
 public:
  // Both vectors grow together, so fromClasses[i] names the sender of reports[i]. Clearing one
  // without the other breaks that pairing.
  void receiveData(const nlohmann::json& data, const std::string& fromClass) override {
    reports.push_back(data);
    fromClasses.push_back(fromClass);
  }
  std::vector<nlohmann::json> reports;
  std::vector<std::string> fromClasses;
};

// The Q&A list pushed by a hosting page over messages stored in a fresh database, loaded as its
// pages load it; the fake server answers pulls with no messages unless a test says more.
class QANotificationTest : public AppScreenTest {
 protected:
  QANotificationTest() {
    server.on("GET", kQAMessageGet).json({{"status", 200}, {"messages", nlohmann::json::array()}});
    server.on("POST", kQAMessageConfirm).json({{"status", 200}});
  }
  ~QANotificationTest() override {
    // Alerts are closed one after another until none is shown, so one left open cannot reach the
    // next test. This comes before the navigation controller is let go.
    for (auto alert = shownAlert(); alert; alert = shownAlert()) alert->dismissWithClickedButtonIndex(0, false);
    navigation.reset();
  }

  // Writes straight to the message store, so neither the list nor the host hears of it until the
  // next load or refresh.
  static void store(const std::string& id, std::int64_t timestamp, const nlohmann::json& content, bool read = false,
                    std::int32_t type = MessageEntity::kWenda) {
    MessageEntity message;
    message.setMessageId(id);
    message.setType(type);
    message.setTimestamp(timestamp);
    message.setMessageContent(content.dump());
    message.setRead(read);
    MessageProxy::addMessage(message);
  }
  static nlohmann::json answered(const std::string& problemId) {
    return {{"kind", "solution"}, {"username", "学霸小王"}, {"content", "先解出A"}, {"problem_id", problemId}};
  }

  void open() {
    host = std::make_shared<ListHost>();
    navigation = showInNavigation(host);
    list = std::make_shared<QANotificationController>();
    host->pushViewController(list);
    settleAll();
    // Pushing alone is not enough: the list is settled on screen first and then told to load.
    list->loadData();
    settleAll();
  }
  std::vector<std::string> listedIds() const {
    std::vector<std::string> ids;
    for (const auto& message : list->messages()) ids.push_back(message.messageId().value_or(""));
    return ids;
  }
  std::shared_ptr<MyNotificationCell> cellAt(std::int64_t row) const {
    return cellAtRow<MyNotificationCell>(*list->tableView(), row);
  }
  void tapRow(std::int64_t row) {
    // Null when the table has no such cell. The assertion ends this helper but not the calling
    // test, which goes on after the failure.
    auto cell = cellAt(row);
    ASSERT_TRUE(cell) << row;
    tap(*cell);
    settleAll();
  }
  // Back to the list from what a row opened.
  void back() {
    // Also called when a row opened nothing and the list is still on top.
    navigation->popToViewController(list.get(), false);
    settle();
  }
  void pressRow(std::int64_t row) {
    auto cell = cellAt(row);
    ASSERT_TRUE(cell) << row;
    // The extra 0.2 seconds carry the press safely past the recogniser's limit.
    longPress(*cell, QANotificationController::kLongPressDuration + 0.2);
    settle();
  }
  // Button 0 cancels and button 1 deletes; the titles are checked first, so a swapped order fails
  // before the tap.
  void answerAlert(std::int64_t button) {
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "是否删除?");
    EXPECT_FALSE(alert->message());
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    tap(*alert->buttonViewAtIndex(button));
    loop().advance(0.5);
    settleAll();
  }
  // A pull, and its reload a second later.
  void refresh() {
    // Calls the control's action directly, so the control need not be dragged; the clock must then
    // pass the delay before rows change.
    list->refreshControlAction();
    loop().advance(QANotificationController::kRefreshDelay);
    settleAll();
  }
  std::vector<std::string> confirmedIds() const {
    std::vector<std::string> ids;
    // A request without an id gives an empty string here, so it still counts as an entry.
    for (const auto& request : requestsTo(kQAMessageConfirm)) ids.push_back(paramsOf(request)["id"]);
    return ids;
  }
  // Null means the list is on top, so nothing was opened.
  std::shared_ptr<platform::UIViewController> pushed() const {
    auto top = navigation->topViewController();
    return top == list ? nullptr : top;
  }

  std::shared_ptr<ListHost> host;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<QANotificationController> list;
};

}  // namespace zelvo::testkit
