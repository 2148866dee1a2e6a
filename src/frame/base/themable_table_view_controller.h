#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/ui/table_view_controller.h"
#include "src/controls/list_cells.h"
#include "src/frame/base/themable_extension.h"

namespace zelvo {

// A table view controller with the theme behaviour of the themable extension, and an opt-in
// load-more footer row with paging by a start position that grows by each page's row count.
// Pages are fetched when scrolling comes to rest at the end of the list, one at a time.
class ThemableTableViewController : public platform::UITableViewController, public ThemableExtensionHooks {
 public:
  // (state, rows added): 0 everything is loaded, 1 more may follow, 2 the fetch failed.
  using PageCompletion = std::function<void(std::int32_t state, std::int32_t rowCount)>;
  static constexpr double kFooterHeight = 44;

  ThemableTableViewController() = default;

  // nullopt shows no rows at all, not even the footer.
  std::optional<std::vector<nlohmann::json>>& datas() { return datas_; }
  void setDatas(std::optional<std::vector<nlohmann::json>> rows) { datas_ = std::move(rows); }
  std::int32_t start() const { return start_; }
  void setStart(std::int32_t start) { start_ = start; }
  std::int32_t amount() const { return amount_; }
  void setAmount(std::int32_t amount) { amount_ = amount; }
  const std::shared_ptr<LoadingMoreCell>& loadingMoreCell() const { return footer_; }
  // The footer's text colour, for a list whose rows keep their own colours whatever the theme.
  void setFooterTextColor(const platform::UIColor& color) { footerTextColor_ = color; }

  virtual bool loadingMoreEnabled() const { return false; }
  virtual bool refreshControlEnabled() const { return false; }
  // Fetches amount rows from start, adds them to datas, reloads the table, then calls the
  // completion. The base does nothing.
  virtual void doLoadingMore(PageCompletion completion) {}
  // Fetches the next page unless one is on its way.
  void loadingMoreProcess();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  // The footer for the last row while loading more; nullptr for every other row, which a
  // subclass then makes.
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  // 44 for the footer, automatic for the rest.
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void scrollViewDidEndDecelerating(platform::UIScrollView& scrollView) override { reachedEndCheck(scrollView); }
  void scrollViewDidEndScrollingAnimation(platform::UIScrollView& scrollView) override {
    reachedEndCheck(scrollView);
  }

 protected:
  bool isFooterRow(const platform::NSIndexPath& indexPath);
  // The first page, under the fetch lock like any other; its completion only moves start.
  void loadingFirstPageProcess();

 private:
  enum class Paging { NothingFetched = 0, AllLoaded = 1, MoreMayFollow = 2, Failed = 3 };
  void reachedEndCheck(platform::UIScrollView& scrollView);
  void fetch(bool showOnFooter);

  std::optional<std::vector<nlohmann::json>> datas_;
  std::int32_t start_ = 0;
  std::int32_t amount_ = 0;
  std::shared_ptr<LoadingMoreCell> footer_;
  std::optional<platform::UIColor> footerTextColor_;
  Paging paging_ = Paging::NothingFetched;
  bool fetching_ = false;
};

}  // namespace zelvo
