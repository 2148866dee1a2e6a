/*
 * Serves the children of one tree node as table rows and picks the next page for a tap. Count,
 * cell text and taps all read the same child list, so a row number is also a child index. The tree
 * has to be set before the table asks for its rows, as nothing here reloads the table when it is
 * replaced.
 */
#include "src/curriculum/screens/root_tree_controller.h"

#include "src/curriculum/screens/chapter_launch.h"
#include "src/curriculum/screens/chapter_tree_cells.h"
#include "src/curriculum/screens/sub_tree_controller.h"

namespace zelvo {

using platform::NSIndexPath;
using platform::UITableView;

namespace {
constexpr std::uint32_t kRootTreeBandBorder = 0xFFDDDDDD;
}  // namespace

void RootTreeController::viewDidLoad() {
  BaseRefreshableTableViewController::viewDidLoad();
  registerCell<RootTreeCell>(*tableView());
}

std::shared_ptr<TreeItem> RootTreeController::nodeAt(const NSIndexPath& indexPath) const {
  // A missing tree, a missing child list and a row outside it all give null, which callers must
  // check.
  if (!mainTreeItem_ || !mainTreeItem_->children()) return nullptr;
  const auto& rows = *mainTreeItem_->children();
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(rows.size())) return nullptr;
  return rows[static_cast<std::size_t>(indexPath.row)];
}

std::int64_t RootTreeController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return mainTreeItem_ && mainTreeItem_->children() ? static_cast<std::int64_t>(mainTreeItem_->children()->size()) : 0;
}

std::shared_ptr<platform::UITableViewCell> RootTreeController::tableViewNormalCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = dequeueCell<RootTreeCell>(tableView);
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  if (auto band = cell->background()) roundChapterBand(*band, kRootTreeBandBorder);
  auto node = nodeAt(indexPath);
  // A reused cell still holds its former text, so a node without content clears the title.
  if (auto title = cell->title()) title->setText(node && node->content() ? node->content()->name() : std::nullopt);
  cell->setLayoutMargins({});
  // A left inset as wide as the cell leaves the separator no length.
  cell->setSeparatorInset({0, cell->frame().width(), 0, 0});
  return cell;
}

void RootTreeController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) cell->setSelected(false);
  auto node = nodeAt(indexPath);
  if (!node) return;
  // An empty child list counts as a leaf, just like a missing one.
  if (node->children() && !node->children()->empty()) {
    auto page = std::make_shared<SubTreeController>();
    page->setTreeItem(node);
    page->setTitleString(node->content() ? node->content()->name() : std::nullopt);
    pushViewController(page);
    return;
  }
  pushViewController(chapter_launch::coursePage(node->content().get(), std::nullopt));
}

}  // namespace zelvo
