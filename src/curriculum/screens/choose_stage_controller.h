#pragma once

#include <memory>
#include <optional>
#include <string>

#include "src/frame/base/base_refreshable_table_view_controller.h"

namespace zelvo {

// "初高中选择": senior and junior between spacers. A choice is stored as the current stage at
// once, then the profile screen opens over it in its pre-setting mode. Nothing opens it.
class ChooseStageController : public BaseRefreshableTableViewController {
 public:
  void viewDidLoad() override;
  std::optional<std::string> getTitleForNavigationBar() const override { return "初高中选择"; }
  std::shared_ptr<platform::UITableViewCell> tableViewNormalCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;
};

}  // namespace zelvo
