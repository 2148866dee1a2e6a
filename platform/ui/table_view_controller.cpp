/*
 * Makes the controller's view a table and registers the controller as its data source and
 * delegate; asking for the table loads it if needed, through loadView and setTableView.
 */
#include "platform/ui/table_view_controller.h"

#include "platform/ui/screen.h"

namespace zelvo::platform {

std::shared_ptr<UITableView> UITableViewController::tableView() {
  return std::dynamic_pointer_cast<UITableView>(view());
}

void UITableViewController::setTableView(std::shared_ptr<UITableView> tableView) {
  if (tableView) {
    // Both links are weak, since the controller holds the table and strong links back would keep
    // both alive.
    auto self = sharedAs<UITableViewController>();
    tableView->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
  }
  setView(std::move(tableView));
}

void UITableViewController::loadView() {
  setTableView(std::make_shared<UITableView>(UIScreen::mainScreen().bounds(), style_));
}

void UITableViewController::viewWillAppear(bool animated) {
  if (!clearsSelection_) return;
  auto table = tableView();
  if (auto selected = table ? table->indexPathForSelectedRow() : std::nullopt) {
    table->deselectRowAtIndexPath(*selected, animated);
  }
}

}  // namespace zelvo::platform
