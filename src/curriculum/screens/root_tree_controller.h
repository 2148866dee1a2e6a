#pragma once

#include <memory>

#include "src/curriculum/tree_item.h"
#include "src/frame/base/base_refreshable_table_view_controller.h"

namespace zelvo {

// The top entries of a chapter tree as rounded rows, without pull-to-refresh. An entry with
// children opens its sub-tree page, titled with its name; any other opens its course page.
// Nothing opens this screen.
class RootTreeController : public BaseRefreshableTableViewController {
 public:
  // The tree whose children are the rows; set before the screen loads.
  const std::shared_ptr<TreeItem>& mainTreeItem() const { return mainTreeItem_; }
  void setMainTreeItem(std::shared_ptr<TreeItem> item) { mainTreeItem_ = std::move(item); }

  bool shouldEnableRefreshControl() const override { return false; }
  void viewDidLoad() override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewNormalCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;

 private:
  std::shared_ptr<TreeItem> nodeAt(const platform::NSIndexPath& indexPath) const;

  std::shared_ptr<TreeItem> mainTreeItem_;
};

}  // namespace zelvo
