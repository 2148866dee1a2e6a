/*
 * Feeds a paged table from callables supplied by a host. Loading prepares the table and may ask
 * for the first page; each fetched page is appended to datas and reported through the completion,
 * and the row methods build cells from that same list. The table set-up slot is read once, during
 * loading, so it must be filled before then.
 */
#include "src/frame/base/adaptable_list_controller.h"

#include "src/controls/cell_protocol.h"

namespace zelvo {

using platform::NSIndexPath;
using platform::UITableView;

void AdaptableListController::viewDidLoad() {
  ThemableTableViewController::viewDidLoad();
  auto table = tableView();
  if (adapter_.tableSetUp) adapter_.tableSetUp(*table);
  // Cleared after the set-up slot has run, so a background colour chosen there does not last.
  table->setBackgroundColor(platform::UIColor::clearColor());
  table->layer().setBackgroundColor(platform::UIColor::clearColor());
  datas() = std::vector<nlohmann::json>{};
  if (shouldFetchDataWhenPush_) loadingFirstPageProcess();
}

void AdaptableListController::doLoadingMore(PageCompletion completion) {
  if (!dataFetchBlock_) return;
  // The fetch may outlive the screen. A weak link lets the screen go meanwhile, and a late answer
  // is then dropped without running the completion.
  auto weak = weakAs<AdaptableListController>();
  dataFetchBlock_(
      [weak, completion = std::move(completion)](const nlohmann::json& rows, bool success) {
        auto self = weak.lock();
        if (!self) return;
        if (!success || !rows.is_array()) {
          if (completion) completion(2, 0);
          return;
        }
        auto& listed = self->datas();
        if (!listed) listed.emplace();
        listed->insert(listed->end(), rows.begin(), rows.end());
        self->tableView()->reloadData();
        auto count = static_cast<std::int32_t>(rows.size());
        // The page size decides whether more is expected: with amount 20, a page of 20 rows gives
        // 1, while 13 rows or an empty array gives 0.
        if (completion) completion(count >= self->amount() ? 1 : 0, count);
      },
      start(), amount());
}

std::shared_ptr<platform::UITableViewCell> AdaptableListController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  // The base answers first for rows of its own; null from it means a data row.
  if (auto footer = ThemableTableViewController::tableViewCellForRowAtIndexPath(tableView, indexPath)) return footer;
  auto& rows = datas();
  if (!adapter_.cellMaker || !rows || indexPath.row >= static_cast<std::int64_t>(rows->size())) return nullptr;
  auto cell = adapter_.cellMaker(*this, indexPath, tableView, (*rows)[static_cast<std::size_t>(indexPath.row)]);
  if (cell && adapter_.separatorInset) {
    auto inset = adapter_.separatorInset(indexPath, *cell);
    cell->setLayoutMargins({});
    cell->setSeparatorInset(inset);
  }
  return cell;
}

void AdaptableListController::cellNeedsUpdateForRow(std::int64_t row, std::int64_t) {
  auto table = tableView();
  auto visible = table->indexPathsForVisibleRows();
  // The empty test must come first, since front and back need an element. With rows 4 to 9 in
  // view, 3 and 10 are ignored.
  if (visible.empty() || row < visible.front().row || row > visible.back().row) return;
  // An empty batch asks every row in view for its height again.
  table->beginUpdates();
  table->endUpdates();
}

double AdaptableListController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  double height = ThemableTableViewController::tableViewHeightForRowAtIndexPath(tableView, indexPath);
  // A fixed height from the base wins; only an automatic one costs building a cell to measure, and
  // no cell means height 0.
  if (height != platform::UITableViewAutomaticDimension) return height;
  auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
  return cell ? rowHeightOf(*cell) : 0;
}

}  // namespace zelvo
