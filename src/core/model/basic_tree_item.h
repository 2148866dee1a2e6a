#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zelvo {

// One node of a tree of entries: a chapter tree holds course records, a two-level menu its rows.
// A node owns its children; its parent is held weakly, so whoever shows a copied subtree keeps
// the source tree alive while the copy refers to it.
template <class Content>
class BasicTreeItem {
 public:
  using List = std::vector<std::shared_ptr<BasicTreeItem>>;

  bool rootMark() const { return rootMark_; }
  void setRootMark(bool rootMark) { rootMark_ = rootMark; }
  std::int32_t level() const { return level_; }
  void setLevel(std::int32_t level) { level_ = level; }
  bool expanded() const { return expanded_; }
  void setExpanded(bool expanded) { expanded_ = expanded; }
  // Set on exactly the last child of its parent.
  bool lastItemMark() const { return lastItemMark_; }
  void setLastItemMark(bool lastItemMark) { lastItemMark_ = lastItemMark; }
  std::shared_ptr<BasicTreeItem> parent() const { return parent_.lock(); }
  void setParent(const std::shared_ptr<BasicTreeItem>& parent) { parent_ = parent; }
  // The children in display order, or nullptr for a node that has no list. The list is the
  // node's own and may be grown in place.
  const std::shared_ptr<List>& children() const { return children_; }
  void setChildren(std::shared_ptr<List> children) { children_ = std::move(children); }
  const std::shared_ptr<Content>& content() const { return content_; }
  void setContent(std::shared_ptr<Content> content) { content_ = std::move(content); }

  // A deep copy of the subtree at this node, every node folded. The top node of the copy keeps
  // this node's parent, which does not list it.
  std::shared_ptr<BasicTreeItem> copy() const {
    auto item = std::make_shared<BasicTreeItem>();
    if (content_) item->content_ = std::make_shared<Content>(*content_);
    item->level_ = level_;
    item->parent_ = parent_;
    item->lastItemMark_ = lastItemMark_;
    item->rootMark_ = rootMark_;
    if (children_) {
      item->children_ = std::make_shared<List>();
      item->children_->reserve(children_->size());
      for (const auto& child : *children_) {
        auto childCopy = child->copy();
        childCopy->parent_ = item;
        item->children_->push_back(std::move(childCopy));
      }
    }
    return item;
  }

 private:
  bool rootMark_ = false;
  std::int32_t level_ = 0;
  bool expanded_ = false;
  bool lastItemMark_ = false;
  std::weak_ptr<BasicTreeItem> parent_;
  std::shared_ptr<List> children_;
  std::shared_ptr<Content> content_;
};

}  // namespace zelvo
