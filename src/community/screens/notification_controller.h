#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/scroll_view.h"
#include "src/community/screens/qa_notification_controller.h"
#include "src/community/screens/system_notification_controller.h"
#include "src/controls/title_page_control.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/notification_page_screen.h"

namespace zelvo {

// The messages on two tabs, "问答通知" and "系统通知", side by side in a paging scroll view under a
// tab strip whose dots show what each list last reported as unread. A push opens it on the tab
// of its message; pulling the first tab far to the right closes it. Reads and deletions travel
// on to the opener as {"state_change": YES}.
class NotificationController : public BaseThemeController,
                               public platform::UIScrollViewDelegate,
                               public TitlePageControlDelegate,
                               public NotificationPageScreen {
 public:
  static constexpr double kStripHeight = 50;
  // Pulling the first tab further right than this closes the page.
  static constexpr double kClosingPull = 60;
  static constexpr std::int64_t kQADot = 1;
  static constexpr std::int64_t kSystemDot = 2;

  std::int64_t currentPage() const { return currentPage_; }
  void setCurrentPage(std::int64_t page) override { currentPage_ = page; }
  const std::shared_ptr<TitlePageControl>& titlePageControl() const { return titlePageControl_; }
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<QANotificationController>& qaList() const { return qaList_; }
  const std::shared_ptr<SystemNotificationController>& systemList() const { return systemList_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;

  // A list's report.
  void receiveData(const nlohmann::json& data, const std::string& fromClass) override;
  // The system list's report, which comes the newer family's way.
  bool handleData(const nlohmann::json& data, const std::string& fromController) override;
  void titlePageControl(TitlePageControl& control, std::int64_t position) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

 private:
  std::int64_t pageInView() const;
  void scrollToPage(std::int64_t page);

  std::int64_t currentPage_ = 0;
  bool closingByPull_ = false;
  std::shared_ptr<TitlePageControl> titlePageControl_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  std::shared_ptr<QANotificationController> qaList_;
  std::shared_ptr<SystemNotificationController> systemList_;
};

}  // namespace zelvo
