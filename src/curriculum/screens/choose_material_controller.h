#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "src/frame/base/base_refreshable_table_view_controller.h"

namespace zelvo {

// The textbook edition of each subject of the current stage, one row each between two spacers.
// A row opens the list picker with the subject's editions; a new pick is stored with the server
// told, announced under key 4 and shown in its row. The rows are built once.
class ChooseMaterialController : public BaseRefreshableTableViewController {
 public:
  static constexpr double kSubjectSeparatorInset = 15;

  bool shouldEnableRefreshControl() const override { return false; }
  void viewDidLoad() override;
  std::shared_ptr<platform::UITableViewCell> tableViewNormalCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;
  // The picker's reply {"tag": the subject's Chinese name, "position": its row, "selected"}.
  void receiveData(const nlohmann::json& data, const std::string& fromClass) override;

 private:
  void buildRows();
  nlohmann::json* rowAt(std::int64_t row);
};

}  // namespace zelvo
