/*
 * Flattens a tree of items into a row list and feeds it to an inner table through an adapter that
 * turns row numbers into items. Rows are built depth first from the data source, either at a
 * reload or when the table next asks for its count after a source or delegate was set. Opening or
 * closing an item first edits the row list and the set of open items, then tells the table which
 * index paths came or went, so both must stay in step. Delegate calls can rebuild or destroy the
 * tree, so code that goes on after them checks a life token and looks rows up again.
 */
#include "platform/ui/tree_view.h"

#include <algorithm>

namespace zelvo::platform {

double TreeViewDelegate::treeViewHeightForRowForItem(TreeView& treeView, const TreeViewItem&) {
  return treeView.tableView()->rowHeight();
}

// The table's data source and delegate: one section whose rows are the tree's rows.
class TreeView::TableAdapter : public UITableViewDataSource, public UITableViewDelegate {
 public:
  explicit TableAdapter(TreeView& tree) : tree_(tree) {}

  std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t) override {
    // Rows are built lazily here. The other row callbacks read the list as it stands, and
    // itemForRow answers with the empty item for a row outside it.
    if (tree_.needsRows_) tree_.buildRows();
    return tree_.numberOfRows();
  }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath& ip) override {
    auto ds = tree_.dataSource();
    return ds ? ds->treeViewCellForItem(tree_, tree_.itemForRow(ip.row)) : nullptr;
  }
  bool tableViewCanEditRowAtIndexPath(UITableView&, const NSIndexPath& ip) override {
    auto ds = tree_.dataSource();
    return ds && ds->treeViewCanEditRowForItem(tree_, tree_.itemForRow(ip.row));
  }
  double tableViewHeightForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override {
    auto d = tree_.delegate();
    return d ? d->treeViewHeightForRowForItem(tree_, tree_.itemForRow(ip.row)) : table.rowHeight();
  }
  std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip) override {
    auto d = tree_.delegate();
    // Returning no path refuses the selection; without a delegate each tap is let through.
    if (d && !d->treeViewWillSelectRowForItem(tree_, tree_.itemForRow(ip.row))) return std::nullopt;
    return ip;
  }
  void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip) override {
    auto item = tree_.itemForRow(ip.row);
    // Taken before the delegate runs, because that call may destroy the tree. The check afterwards
    // reads only this local token, not the tree.
    auto life = tree_.lifeToken();
    if (auto d = tree_.delegate()) d->treeViewDidSelectRowForItem(tree_, item);
    // The delegate may have rebuilt the tree: the item is looked for again.
    if (!life.expired()) tree_.toggle(item);
  }
  void tableViewWillDisplayCell(UITableView&, UITableViewCell& cell, const NSIndexPath& ip) override {
    if (auto d = tree_.delegate()) d->treeViewWillDisplayCell(tree_, cell, tree_.itemForRow(ip.row));
  }

  // The scroll callbacks go on to the tree's delegate.
  void scrollViewDidScroll(UIScrollView& s) override {
    if (auto d = tree_.delegate()) d->scrollViewDidScroll(s);
  }
  void scrollViewWillBeginDragging(UIScrollView& s) override {
    if (auto d = tree_.delegate()) d->scrollViewWillBeginDragging(s);
  }
  void scrollViewWillEndDragging(UIScrollView& s, CGPoint velocity, CGPoint* target) override {
    if (auto d = tree_.delegate()) d->scrollViewWillEndDragging(s, velocity, target);
  }
  void scrollViewDidEndDragging(UIScrollView& s, bool decelerate) override {
    if (auto d = tree_.delegate()) d->scrollViewDidEndDragging(s, decelerate);
  }
  void scrollViewWillBeginDecelerating(UIScrollView& s) override {
    if (auto d = tree_.delegate()) d->scrollViewWillBeginDecelerating(s);
  }
  void scrollViewDidEndDecelerating(UIScrollView& s) override {
    if (auto d = tree_.delegate()) d->scrollViewDidEndDecelerating(s);
  }
  void scrollViewDidEndScrollingAnimation(UIScrollView& s) override {
    if (auto d = tree_.delegate()) d->scrollViewDidEndScrollingAnimation(s);
  }

 private:
  TreeView& tree_;
};

TreeView::TreeView(const CGRect& frame, UITableViewStyle style) : UIView(frame) {
  table_ = std::make_shared<UITableView>(bounds(), style);
  adapter_ = std::make_shared<TableAdapter>(*this);
  table_->setDataSource(adapter_);
  table_->setDelegate(adapter_);
  addSubview(table_);
}

TreeView::~TreeView() {
  // The table may outlive the tree in someone's hands; it must not call back into it.
  table_->setDataSource({});
  table_->setDelegate({});
}

void TreeView::setDataSource(std::weak_ptr<TreeViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // Only marks the rows as stale: the old list stays readable until the next count. Open items are
  // kept, so those the new source still returns stay open.
  needsRows_ = true;
  table_->setDataSource(adapter_);  // the table asks again at its next layout
}

void TreeView::setDelegate(std::weak_ptr<TreeViewDelegate> delegate) {
  delegate_ = std::move(delegate);
  needsRows_ = true;
  table_->setDelegate(adapter_);
}

void TreeView::registerCellBuilder(const std::string& identifier, UITableView::CellBuilder builder) {
  table_->registerCellBuilder(identifier, std::move(builder));
}

std::shared_ptr<UITableViewCell> TreeView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  return table_->dequeueReusableCellWithIdentifier(identifier);
}

std::int64_t TreeView::childCount(const TreeViewItem& item) {
  auto ds = dataSource();
  // A negative count is treated as 0, so such an item counts as childless and expandRowForItem
  // leaves it closed.
  return ds ? std::max<std::int64_t>(0, ds->treeViewNumberOfChildrenOfItem(*this, item)) : 0;
}

// Each row is followed at once by the rows of its open descendants. With children A and B at level
// 0, and A open with child C, the result is A (0), C (1), B (0).
std::vector<TreeView::Row> TreeView::rowsUnder(const TreeViewItem& item, std::int64_t level) {
  std::vector<Row> out;
  auto ds = dataSource();
  if (!ds) return out;
  std::int64_t count = childCount(item);
  for (std::int64_t i = 0; i < count; ++i) {
    auto child = ds->treeViewChildOfItem(*this, i, item);
    // An empty child takes no row, so an item can have fewer rows than childCount says. Row
    // positions are therefore not child indexes.
    if (!child) continue;
    out.push_back({child, item, level});
    if (expanded_.count(child.get())) {
      auto below = rowsUnder(child, level + 1);
      out.insert(out.end(), below.begin(), below.end());
    }
  }
  return out;
}

void TreeView::buildRows() {
  needsRows_ = false;
  // Must run before the set of open items is replaced, since rowsUnder reads that set to decide
  // where to descend.
  rows_ = rowsUnder({}, 0);
  // Items that went away are forgotten, as are open items that lost their children.
  std::map<const void*, TreeViewItem> stillOpen;
  for (auto& row : rows_) {
    if (auto it = expanded_.find(row.item.get()); it != expanded_.end()) stillOpen.insert(*it);
  }
  expanded_ = std::move(stillOpen);
}

void TreeView::reloadData() {
  // Building first clears needsRows_, so the table's count callback uses these rows and does not
  // query the whole tree a second time.
  buildRows();
  table_->reloadData();
}

void TreeView::reloadRowsForItems(const std::vector<TreeViewItem>& items, UITableViewRowAnimation animation) {
  std::vector<NSIndexPath> paths;
  for (auto& item : items) {
    // Items without a row are skipped.
    if (auto row = rowForItem(item)) paths.push_back({0, *row});
  }
  if (!paths.empty()) table_->reloadRowsAtIndexPaths(paths, animation);
}

void TreeView::expandRowForItem(const TreeViewItem& item, bool animated) {
  auto row = rowForItem(item);
  if (!row || isItemExpanded(item) || childCount(item) == 0) return;
  auto life = lifeToken();
  auto d = delegate();
  if (d) d->treeViewWillExpandRowForItem(*this, item);
  if (life.expired()) return;
  // The delegate may have moved, removed or already opened the item, so the earlier row number and
  // checks no longer count.
  row = rowForItem(item);
  if (!row || isItemExpanded(item)) return;
  // The map holds the item as well as its address. This keeps the object alive while it is open,
  // so its address can't pass to another object that would then appear open.
  expanded_[item.get()] = item;
  auto children = rowsUnder(item, rows_[*row].level + 1);
  rows_.insert(rows_.begin() + *row + 1, children.begin(), children.end());
  std::vector<NSIndexPath> paths;
  // Paths use the numbering after the insertion: opening row 2 with three children gives rows 3, 4
  // and 5.
  for (std::size_t i = 0; i < children.size(); ++i) paths.push_back({0, *row + 1 + static_cast<std::int64_t>(i)});
  // Held weakly so that a pending animation doesn't keep the delegate alive. The delegate told of
  // the start is also the one told of the end, even if another was set meanwhile.
  std::weak_ptr<TreeViewDelegate> told = d;
  auto done = [this, life, told, item](bool) {
    if (life.expired()) return;
    if (auto d = told.lock()) d->treeViewDidExpandRowForItem(*this, item);
  };
  auto animation = animated ? expandingAnimation_ : UITableViewRowAnimation::None;
  // The row list already has its new length here, so a count asked for during the update agrees
  // with the inserted paths.
  table_->performBatchUpdates([&] { table_->insertRowsAtIndexPaths(paths, animation); }, done);
}

void TreeView::collapseRowForItem(const TreeViewItem& item, bool animated) {
  auto row = rowForItem(item);
  if (!row || !isItemExpanded(item)) return;
  auto life = lifeToken();
  auto d = delegate();
  if (d) d->treeViewWillCollapseRowForItem(*this, item);
  if (life.expired()) return;
  row = rowForItem(item);
  if (!row || !isItemExpanded(item)) return;
  // The rows below it one level deeper or more are its descendants; they close with it.
  std::int64_t level = rows_[*row].level;
  std::int64_t end = *row + 1;
  // With levels 0, 1, 2, 1, 0 and row 0 closing, end stops at 4 and rows 1 to 3 go. Descendants
  // are also marked closed, so reopening the item shows just its direct children.
  while (end < numberOfRows() && rows_[end].level > level) {
    expanded_.erase(rows_[end].item.get());
    ++end;
  }
  expanded_.erase(item.get());
  std::vector<NSIndexPath> paths;
  // Deleted paths use the numbering before the removal, the reverse of the expanding case.
  for (std::int64_t r = *row + 1; r < end; ++r) paths.push_back({0, r});
  rows_.erase(rows_.begin() + *row + 1, rows_.begin() + end);
  std::weak_ptr<TreeViewDelegate> told = d;
  auto done = [this, life, told, item](bool) {
    if (life.expired()) return;
    if (auto d = told.lock()) d->treeViewDidCollapseRowForItem(*this, item);
  };
  auto animation = animated ? collapsingAnimation_ : UITableViewRowAnimation::None;
  table_->performBatchUpdates([&] { table_->deleteRowsAtIndexPaths(paths, animation); }, done);
}

void TreeView::toggle(const TreeViewItem& item) {
  if (!isItemShown(item)) return;
  if (isItemExpanded(item)) {
    collapseRowForItem(item);
  } else {
    expandRowForItem(item);
  }
}

TreeViewItem TreeView::itemForRow(std::int64_t row) const {
  return row >= 0 && row < numberOfRows() ? rows_[row].item : TreeViewItem{};
}

std::optional<std::int64_t> TreeView::rowForItem(const TreeViewItem& item) const {
  if (!item) return std::nullopt;
  // A linear search by identity; if the same object appears twice, the first row wins.
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.item == item; });
  if (it == rows_.end()) return std::nullopt;
  return it - rows_.begin();
}

bool TreeView::isItemExpanded(const TreeViewItem& item) const { return item && expanded_.count(item.get()); }

std::int64_t TreeView::levelForItem(const TreeViewItem& item) const {
  auto row = rowForItem(item);
  // An item that isn't shown also gives 0, so isItemShown is needed to tell it from a top-level
  // one.
  return row ? rows_[*row].level : 0;
}

TreeViewItem TreeView::parentForItem(const TreeViewItem& item) const {
  auto row = rowForItem(item);
  return row ? rows_[*row].parent : TreeViewItem{};
}

std::shared_ptr<UITableViewCell> TreeView::cellForItem(const TreeViewItem& item) const {
  auto row = rowForItem(item);
  return row ? table_->cellForRowAtIndexPath({0, *row}) : nullptr;
}

TreeViewItem TreeView::itemForCell(const UITableViewCell* cell) const {
  auto ip = table_->indexPathForCell(cell);
  return ip ? itemForRow(ip->row) : TreeViewItem{};
}

void TreeView::selectRowForItem(const TreeViewItem& item, bool animated, UITableViewScrollPosition position) {
  auto row = rowForItem(item);
  // An item without a row still reaches the table, as an empty path, whereas deselectRowForItem
  // makes no call for one.
  table_->selectRowAtIndexPath(row ? std::optional<NSIndexPath>(NSIndexPath{0, *row}) : std::nullopt, animated,
                               position);
}

void TreeView::deselectRowForItem(const TreeViewItem& item, bool animated) {
  if (auto row = rowForItem(item)) table_->deselectRowAtIndexPath({0, *row}, animated);
}

TreeViewItem TreeView::itemForSelectedRow() const {
  auto ip = table_->indexPathForSelectedRow();
  return ip ? itemForRow(ip->row) : TreeViewItem{};
}

void TreeView::setBackgroundColor(std::optional<UIColor> color) {
  UIView::setBackgroundColor(color);
  // The move comes last because the base class needs the colour first.
  table_->setBackgroundColor(std::move(color));
}

void TreeView::layoutSubviews() { table_->setFrame(bounds()); }

}  // namespace zelvo::platform
