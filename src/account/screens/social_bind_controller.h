#pragma once

#include <cstdint>
#include <memory>

#include "src/frame/base/base_refreshable_table_view_controller.h"

namespace zelvo {

// The four accounts a student can bind (phone, QQ, WeChat, Weibo) between two spacers, each
// bound while the store holds a token of its channel. The button of an unbound one binds it
// through the social gateway. Nothing opens it.
class SocialBindController : public BaseRefreshableTableViewController {
 public:
  bool shouldEnableRefreshControl() const override { return false; }

  void viewDidLoad() override;
  // Reads the bound states again; the rows show them at the next reload.
  void viewWillAppear(bool animated) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewNormalCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;

  // The button of the record at the index.
  void bindButtonClick(std::int64_t index);

 private:
  void setSeparator(platform::UITableViewCell& cell, std::int64_t row, platform::UITableView& tableView) const;
  bool isBound(std::int64_t index);
};

}  // namespace zelvo
