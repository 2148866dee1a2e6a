/*
 * Copies a tree node together with its whole subtree, collapsed.
 */
#include "src/curriculum/tree_item.h"

namespace zelvo {

std::shared_ptr<TreeItem> TreeItem::copy() const {
  auto item = std::make_shared<TreeItem>();
  if (content_) {
    item->content_ = content_->copy();
  }
  item->level_ = level_;
  item->expanded_ = false;
  // The top copy keeps the original's parent, but is not added to that parent's children.
  item->parent_ = parent_;
  item->lastItemMark_ = lastItemMark_;
  item->rootMark_ = rootMark_;
  if (children_) {
    item->children_ = std::make_shared<TreeItemList>();
    item->children_->reserve(children_->size());
    for (const auto& child : *children_) {
      auto childCopy = child->copy();
      // The recursive call left the original node as parent, so the child is pointed at the new
      // one.
      childCopy->parent_ = item;
      item->children_->push_back(std::move(childCopy));
    }
  }
  return item;
}

}  // namespace zelvo
