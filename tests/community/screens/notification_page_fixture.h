#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "src/community/screens/notification_controller.h"
#include "tests/community/screens/qa_notification_fixture.h"

namespace zelvo::testkit {

// The notification page pushed by an older-family screen that keeps what the page hands back;
// `list` is the page's Q&A list, so the list's helpers reach its rows.
class NotificationPageTest : public QANotificationTest {
 protected:
  static void storeText(const std::string& id, std::int64_t timestamp, bool read = false) {
    store(id, timestamp, {{"title", "标题" + id}, {"content", "<p>" + id + "</p>"}}, read, MessageEntity::kText);
  }

  void openPage(std::int64_t currentPage = 0) {
    host = std::make_shared<ListHost>();
    navigation = showInNavigation(host);
    page = std::make_shared<NotificationController>();
    page->setCurrentPage(currentPage);
    host->pushViewController(page);
    settleAll();
    list = page->qaList();
  }
  double pageWidth() const { return page->scrollView()->frame().width(); }

  std::shared_ptr<NotificationController> page;
};

}  // namespace zelvo::testkit
