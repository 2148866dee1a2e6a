#pragma once

#include <memory>

#include "platform/ui/refresh_control.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"

namespace zelvo::platform {

// A controller whose view is a table that it serves as data source and delegate. The base
// answers no rows; subclasses answer the table's questions.
class UITableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
 public:
  explicit UITableViewController(UITableViewStyle style = UITableViewStyle::Plain) : style_(style) {}

  // The view, loaded on first use.
  std::shared_ptr<UITableView> tableView();
  void setTableView(std::shared_ptr<UITableView> tableView);
  // The table's pull-to-refresh control.
  std::shared_ptr<UIRefreshControl> refreshControl() { return tableView()->refreshControl(); }
  void setRefreshControl(std::shared_ptr<UIRefreshControl> control) { tableView()->setRefreshControl(std::move(control)); }
  bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
  void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelection_ = clears; }

  void loadView() override;
  void viewWillAppear(bool animated) override;

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override { return 0; }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override {
    return nullptr;
  }

 private:
  UITableViewStyle style_;
  bool clearsSelection_ = true;
};

}  // namespace zelvo::platform
