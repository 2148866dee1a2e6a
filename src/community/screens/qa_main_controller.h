#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/ui/scroll_view.h"
#include "src/controls/title_page_control.h"
#include "src/core/model/user_data_proxy.h"
#include "src/frame/base/adaptable_list_controller.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The Q&A main screen: a strip of "精选", "待解决" and "最新" over three pages. The first holds
// the community's selected problems, fetched page by page with a cursor; the other two stay
// empty. A change of stage or subject category only marks the screen for a refresh.
class QAMainController : public BaseThemableController,
                         public UserDataDelegate,
                         public TitlePageControlDelegate,
                         public platform::UIScrollViewDelegate {
 public:
  static constexpr double kStripHeight = 43;
  static constexpr std::uint32_t kPageBackground = 0xFFF5F5F5;

  const std::shared_ptr<TitlePageControl>& titlePageControl() const { return titlePageControl_; }
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<AdaptableListController>& bestQListController() const { return bestQListController_; }
  std::int32_t currentStage() const { return currentStage_; }
  std::int32_t currentSubjectCategory() const { return currentSubjectCategory_; }
  // The "problem_id" of the last problem of the last reply that held any.
  const std::optional<std::string>& lastBestQCursorId() const { return lastBestQCursorId_; }
  bool needRefreshData() const { return needRefreshData_; }
  // The page under the middle of the paging view.
  std::int64_t currentPageIndex() const;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void titlePageControl(TitlePageControl& control, std::int64_t position) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  void userDataDidChange(const nlohmann::json& change) override;

 private:
  void makeBestList();
  void fetchBestPage(const AdaptableListController::PageFetched& completion, std::int32_t amount);
  std::shared_ptr<platform::UITableViewCell> bestCell(AdaptableListController& list, const platform::NSIndexPath& indexPath,
                                                      platform::UITableView& tableView, const nlohmann::json& problem);

  std::shared_ptr<TitlePageControl> titlePageControl_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  std::shared_ptr<AdaptableListController> bestQListController_;
  std::int32_t currentStage_ = 0;
  std::int32_t currentSubjectCategory_ = 0;
  std::optional<std::string> lastBestQCursorId_;
  bool needRefreshData_ = false;
};

}  // namespace zelvo
