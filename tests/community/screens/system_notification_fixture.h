/*
 * Sets up the system notification list on top of an opener screen and gives tests short steps to
 * fill it, touch it and read the result. A test stores messages and sets server answers first,
 * then calls open(), which creates the screens and waits for them to settle; the row and dialog
 * helpers need the list that open() made. Results are read from the list itself, from the requests
 * the fake server saw and from what the opener recorded.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/navigation_controller.h"
#include "platform/web/scripted_page_host.h"
#include "src/community/message_proxy.h"
#include "src/community/screens/system_notification_cell.h"
#include "src/community/screens/system_notification_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/screens/opener_screen.h"
#include "tests/support/screens/table_cells.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testkit {

inline constexpr const char* kMessageGet = "/api/v1/message/get";
inline constexpr const char* kMessageConfirm = "/api/v1/message/confirm";

// The system list opened from a screen as the personal centre opens it, over messages stored
// in a fresh database; the fake server answers pulls with no messages unless a test says more.
// Pages the list opens load on scripted hosts.
class SystemNotificationTest : public AppScreenTest {
 protected:
  SystemNotificationTest() {
    // This factory is shared by the whole process, so the destructor has to take it back or later
    // tests would inherit it.
    platform::setPageHostFactory([] { return platform::ScriptedPageHost::make(); });
    server.on("GET", kMessageGet).json({{"status", 200}, {"messages", nlohmann::json::array()}});
    server.on("POST", kMessageConfirm).json({{"status", 200}});
  }
  ~SystemNotificationTest() override {
    // Asks again after each dismissal because another alert may be waiting behind the first; a
    // test that fails with a dialog open then leaves none for the next.
    for (auto alert = shownAlert(); alert; alert = shownAlert()) alert->dismissWithClickedButtonIndex(0, false);
    // The navigation goes before the factory is reset, while scripted pages are still in place.
    navigation.reset();
    platform::setPageHostFactory(nullptr);
  }

  // Writes straight to the message store without telling an open list, which shows the message
  // only after a refresh.
  static void store(const std::string& id, std::int32_t type, std::int64_t timestamp, const nlohmann::json& content,
                    bool read = false) {
    MessageEntity message;
    message.setMessageId(id);
    message.setType(type);
    message.setTimestamp(timestamp);
    message.setMessageContent(content.dump());
    message.setRead(read);
    MessageProxy::addMessage(message);
  }
  static void storeText(const std::string& id, std::int64_t timestamp, bool read = false) {
    // The id is built into title and text, so a row can be recognised by its label: id late gives
    // 标题late.
    store(id, MessageEntity::kText, timestamp, {{"title", "标题" + id}, {"content", "<p>" + id + "</p>"}}, read);
  }

  void open() {
    opener = std::make_shared<OpenerScreen>();
    list = std::make_shared<SystemNotificationController>();
    list->setTitle("系统通知");
    navigation = openFrom(opener, list);
    settleAll();
  }

  std::vector<std::string> listedIds() const {
    std::vector<std::string> ids;
    // A message without an id is listed as an empty string, so it still shows up in a comparison.
    for (const auto& message : list->datas()) ids.push_back(message.messageId().value_or(""));
    return ids;
  }
  std::shared_ptr<SystemNotificationCell> cellAt(std::int64_t row) const {
    return cellAtRow<SystemNotificationCell>(*list->tableView(), row);
  }
  void tapRow(std::int64_t row) {
    auto cell = cellAt(row);
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_TRUE(cell) << row;
    tap(*cell);
    settleAll();
  }
  // A press held past the list's minimum, on a row or on a point of the table.
  void pressRow(std::int64_t row) {
    auto cell = cellAt(row);
    ASSERT_TRUE(cell) << row;
    longPress(*cell, SystemNotificationController::kLongPressDuration + 0.2);
    settle();
  }
  // Button 0 cancels and button 1 confirms. The half second gives the dialog time to close before
  // the screens settle.
  void answerAlert(std::int64_t button) {
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    tap(*alert->buttonViewAtIndex(button));
    loop().advance(0.5);
    settleAll();
  }
  // The ids confirmed to the server, in order.
  std::vector<std::string> confirmedIds() const {
    std::vector<std::string> ids;
    for (const auto& request : requestsTo(kMessageConfirm)) ids.push_back(paramsOf(request)["id"]);
    return ids;
  }
  std::shared_ptr<platform::UIViewController> pushed() const {
    auto top = navigation->topViewController();
    // Null means the list is still on top, so nothing was opened.
    return top == list ? nullptr : top;
  }

  std::shared_ptr<OpenerScreen> opener;
  std::shared_ptr<platform::UINavigationController> navigation;
  // A strong reference: a test about the list being released must reset it first.
  std::shared_ptr<SystemNotificationController> list;
};

}  // namespace zelvo::testkit
