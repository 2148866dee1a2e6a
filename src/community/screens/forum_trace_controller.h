#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/scroll_view.h"
#include "src/community/screens/community_list_controller.h"
#include "src/controls/title_page_control.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/frame/base/cross_controller.h"

namespace zelvo {

class QANotificationController;

// The user's own traces in the community on three pages under a strip: "我的提问" (own problems),
// "我的回答" (own answers), both deleted on the server after a long press, and "我的消息" (the
// Q&A notifications), with a clear-all button in the bar while that page shows messages.
class ForumTraceController : public BaseThemableController,
                             public CrossControllerProtocol,
                             public TitlePageControlDelegate,
                             public platform::UIScrollViewDelegate {
 public:
  static constexpr double kStripHeight = 50;
  static constexpr std::int64_t kNotificationPage = 2;
  // Pulling the first page this far to the right closes the screen.
  static constexpr double kClosingPull = 60;
  static constexpr const char* kProblemsPath = "/wenda/problems";
  static constexpr const char* kSolutionsPath = "/wenda/solutions";

  const std::shared_ptr<TitlePageControl>& titlePageControl() const { return titlePageControl_; }
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<CommunityListController>& myAskListController() const { return myAskListController_; }
  const std::shared_ptr<CommunityListController>& myAnswerListController() const { return myAnswerListController_; }
  const std::shared_ptr<QANotificationController>& myNotificationController() const {
    return myNotificationController_;
  }
  bool notifyCountZero() const { return notifyCountZero_; }
  // The page under the middle of the paging area.
  std::int64_t currentPage() const;
  // The strip in the theme's colours, as both trace screens paint it.
  static void paintStrip(TitlePageControl& strip, const ThemeRes& res);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void reloadThemableResource(ThemeRes& res) override;
  // The notification list's reports.
  void receiveData(const nlohmann::json& data, const std::string& fromClass) override;
  // Clears every message.
  void rightButtonClick();

  void titlePageControl(TitlePageControl& control, std::int64_t position) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

 private:
  // One of the two own lists, fetched from "/wenda/users/<id>/<kind>".
  std::shared_ptr<CommunityListController> makeTraceList(const char* kind, const char* idKey, const char* deletePath);
  void fetchTraces(const std::string& kind, const CommunityListController::FetchCompletion& completion,
                   std::int64_t start, std::int64_t amount);
  void deleteTrace(const char* idKey, const char* path, const nlohmann::json& record, std::int64_t row,
                   const CommunityListController::DeletionCompletion& completion);
  void addPage(const std::shared_ptr<platform::UIViewController>& page, const std::shared_ptr<platform::UITableView>& table,
               std::int64_t index);
  void showClearButton();
  void removeClearButton();

  std::shared_ptr<TitlePageControl> titlePageControl_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  std::shared_ptr<CommunityListController> myAskListController_;
  std::shared_ptr<CommunityListController> myAnswerListController_;
  std::shared_ptr<QANotificationController> myNotificationController_;
  bool notifyCountZero_ = false;
  // Set once the pull past the first page has closed the screen; the scrolls that follow it
  // must not close another.
  bool closingByPull_ = false;
};

}  // namespace zelvo
