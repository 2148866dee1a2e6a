#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/ui/refresh_control.h"
#include "platform/ui/table_view.h"
#include "src/controls/common_cells.h"
#include "src/frame/base/base_theme_controller.h"

namespace zelvo {

// The older family's list screen: one table over the whole view, pull-to-refresh, an opt-in
// load-more footer and paging by start and amount. A subclass makes the data rows and fetches:
// loadDataMore(false) a fresh first page from 0, loadDataMore(true) amount rows from start; when
// a page arrives it sets or appends datas, calls switchLoadingMoreState (0 for a short page, 2 for
// a failure), then loadingMoreStep, ends the refresh control after a first page, and reloads.
class BaseRefreshableTableViewController : public BaseThemeController,
                                           public platform::UITableViewDataSource,
                                           public platform::UITableViewDelegate {
 public:
  static constexpr double kFooterHeight = 44;
  // Scrolling this far past the end asks for the next page.
  static constexpr double kLoadingMorePull = 3;
  static constexpr double kRefreshDelay = 1;

  BaseRefreshableTableViewController() = default;

  std::optional<std::vector<nlohmann::json>>& datas() { return datas_; }
  void setDatas(std::optional<std::vector<nlohmann::json>> rows) { datas_ = std::move(rows); }
  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  const std::shared_ptr<platform::UIRefreshControl>& refreshControl() const { return refreshControl_; }
  bool isLoadingMore() const { return isLoadingMore_; }
  void setIsLoadingMore(bool loading) { isLoadingMore_ = loading; }
  bool loadingMoreState() const { return loadingMoreState_; }
  std::int64_t start() const { return start_; }
  void setStart(std::int64_t start) { start_ = start; }
  std::int64_t amount() const { return amount_; }
  void setAmount(std::int64_t amount) { amount_ = amount; }
  bool loadingComplete() const { return loadingComplete_; }
  const std::shared_ptr<CommonMoreCell>& loadingMoreCell() const { return loadingMoreCell_; }
  bool inLoadingMoreArea() const { return inLoadingMoreArea_; }

  // Hooks.
  virtual bool shouldEnableLoadingMore() const { return false; }
  virtual bool shouldEnableRefreshControl() const { return true; }
  virtual std::shared_ptr<platform::UITableViewCell> tableViewNormalCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) {
    return nullptr;
  }
  virtual void loadDataMore(bool more) {}
  // 1 s after a pull: start 0, then a fresh first page.
  virtual void refreshingTable();

  // 0 everything loaded, 1 loading, 2 the last page failed; complete exactly at 0.
  void switchLoadingMoreState(std::int32_t state);
  // Closes a page: start moves on by amount, unless the page failed.
  void loadingMoreStep();
  void refreshControlAction();
  void preRefreshTable();
  bool isContentEmpty() const override { return !datas_ || datas_->empty(); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void tableViewDidEndDisplayingCell(platform::UITableView& tableView, platform::UITableViewCell& cell,
                                     const platform::NSIndexPath& indexPath) override;
  void scrollViewWillBeginDragging(platform::UIScrollView& scrollView) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

 private:
  bool isFooterRow(const platform::NSIndexPath& indexPath) const;
  // The footer's state when it is made: 0 once complete, 2 after a failure until the next ask,
  // else 1.
  std::int32_t footerState() const;
  // A page asked for by a scroll or a tap.
  void askNextPage();
  void deselectSelectedRow();

  std::optional<std::vector<nlohmann::json>> datas_;
  std::shared_ptr<platform::UITableView> tableView_;
  std::shared_ptr<platform::UIRefreshControl> refreshControl_;
  bool isLoadingMore_ = false;
  bool loadingMoreState_ = false;
  std::int64_t start_ = 0;
  std::int64_t amount_ = 20;
  bool loadingComplete_ = false;
  std::shared_ptr<CommonMoreCell> loadingMoreCell_;
  bool inLoadingMoreArea_ = false;
  // Whether the last state given was 2, since the last page or refresh was asked for.
  bool failedSinceAsked_ = false;
  // start when the running refresh began; a failed refresh keeps the rows listed, and so start.
  std::optional<std::int64_t> startBeforeRefresh_;
};

}  // namespace zelvo
