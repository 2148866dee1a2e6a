/*
 * Decides which rows can be edited, switches the table and its cells in and out of editing, and
 * runs the delete confirmation. At most one row is confirming at a time, and deleteConfirmation_
 * holds its index path. A swipe or a tap on a row's editing control leads to
 * showDeleteConfirmation, and a tap on the delete button leads to commitDeletion, which leaves the
 * actual deletion to the data source.
 */
#include "platform/ui/table_view.h"

namespace zelvo::platform {

bool UITableView::canEditRow(const NSIndexPath& indexPath) {
  auto ds = dataSource();
  return ds && ds->tableViewCanEditRowAtIndexPath(*this, indexPath);
}

UITableViewCellEditingStyle UITableView::editingStyleFor(const NSIndexPath& indexPath) {
  if (!canEditRow(indexPath)) return UITableViewCellEditingStyle::None;
  auto d = tableDelegate();
  // A row that can be edited is deletable unless a delegate says otherwise.
  return d ? d->tableViewEditingStyleForRowAtIndexPath(*this, indexPath) : UITableViewCellEditingStyle::Delete;
}

void UITableView::prepareCell(UITableViewCell& cell, const NSIndexPath& indexPath) {
  auto style = editingStyleFor(indexPath);
  cell.setEditingStyle(style);
  cell.setEditing(editing_ && style != UITableViewCellEditingStyle::None, false);
  bool confirming = deleteConfirmation_ && *deleteConfirmation_ == indexPath;
  if (!confirming) cell.setShowsDeleteConfirmation(false, "", false);
  // The cell's buttons find their row when they are tapped: by then rows may have moved.
  const UITableViewCell* key = &cell;
  auto life = lifeToken();
  // The callback is stored in the cell, so it captures a plain pointer as a key; a shared pointer
  // would make the cell own itself.
  cell.onEditingControl_ = [this, life, key] {
    if (life.expired()) return;
    if (auto ip = indexPathForCell(key)) showDeleteConfirmation(*ip, true);
  };
  cell.onDeleteConfirmed_ = [this, life, key] {
    if (!life.expired()) commitDeletion(key);
  };
}

void UITableView::setEditing(bool editing, bool animated) {
  if (editing == editing_) return;
  editing_ = editing;
  // This comes before the cells change: a cell that leaves editing clears its own confirmation
  // flag, and a later request to hide the button would return early.
  showDeleteConfirmation(std::nullopt, animated);
  for (auto& [ip, cell] : visible_) {
    auto style = editingStyleFor(ip);
    cell->setEditingStyle(style);
    cell->setEditing(editing && style != UITableViewCellEditingStyle::None, animated);
  }
}

bool UITableView::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
  if (&recognizer != deleteSwipe_.get()) return UIScrollView::gestureRecognizerShouldBegin(recognizer);
  // Swiping to delete needs a data source that commits deletions, outside the editing mode.
  auto ds = dataSource();
  if (editing_ || !ds || !ds->implementsCommitEditingStyle()) return false;
  auto ip = indexPathForRowAtPoint(recognizer.locationInView(this));
  return ip && editingStyleFor(*ip) == UITableViewCellEditingStyle::Delete;
}

void UITableView::handleSwipe() {
  if (deleteSwipe_->state() != UIGestureRecognizer::State::Ended) return;
  auto ip = indexPathForRowAtPoint(deleteSwipe_->locationInView(this));
  if (ip) showDeleteConfirmation(*ip, true);
}

void UITableView::showDeleteConfirmation(std::optional<NSIndexPath> indexPath, bool animated) {
  if (deleteConfirmation_ == indexPath) return;
  if (deleteConfirmation_) {
    if (auto it = visible_.find(*deleteConfirmation_); it != visible_.end()) {
      it->second->setShowsDeleteConfirmation(false, "", animated);
    }
  }
  // Cleared before the new row is looked up, so asking for a row that is out of view leaves no
  // confirmation at all.
  deleteConfirmation_.reset();
  if (!indexPath) return;
  auto it = visible_.find(*indexPath);
  if (it == visible_.end()) return;
  auto d = tableDelegate();
  std::string title = d ? d->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, *indexPath) : "删除";
  deleteConfirmation_ = indexPath;
  it->second->setShowsDeleteConfirmation(true, title, animated);
}

void UITableView::commitDeletion(const UITableViewCell* cell) {
  auto ip = indexPathForCell(cell);
  auto ds = dataSource();
  if (!ip || !ds) return;
  // The button stays on the row while the data source deletes it, so it leaves with the row.
  deleteConfirmation_.reset();
  // The data source may release the table during the call.
  auto life = lifeToken();
  ds->tableViewCommitEditingStyle(*this, UITableViewCellEditingStyle::Delete, *ip);
  if (life.expired()) return;
  // If the data source kept the row, its cell is still among the visible ones and its button has
  // to be closed.
  for (auto& [shownAt, shown] : visible_) {
    if (shown.get() == cell) shown->setShowsDeleteConfirmation(false, "", true);
  }
}

}  // namespace zelvo::platform
