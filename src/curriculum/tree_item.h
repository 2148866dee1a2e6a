#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "src/curriculum/course_entity.h"

namespace zelvo {

class TreeItem;
using TreeItemList = std::vector<std::shared_ptr<TreeItem>>;

// One node of a chapter tree. A node owns its children; its parent is held weakly, so whoever
// shows a copied subtree keeps the source tree alive while the copy refers to it.
class TreeItem {
 public:
  bool rootMark() const { return rootMark_; }
  void setRootMark(bool rootMark) { rootMark_ = rootMark; }
  std::int32_t level() const { return level_; }
  void setLevel(std::int32_t level) { level_ = level; }
  bool expanded() const { return expanded_; }
  void setExpanded(bool expanded) { expanded_ = expanded; }
  // Set on exactly the last child of its parent.
  bool lastItemMark() const { return lastItemMark_; }
  void setLastItemMark(bool lastItemMark) { lastItemMark_ = lastItemMark; }
  std::shared_ptr<TreeItem> parent() const { return parent_.lock(); }
  void setParent(const std::shared_ptr<TreeItem>& parent) { parent_ = parent; }
  // The children in display order, or nullptr for a node that has no list. The list is the
  // node's own and may be grown in place.
  const std::shared_ptr<TreeItemList>& children() const { return children_; }
  void setChildren(std::shared_ptr<TreeItemList> children) { children_ = std::move(children); }
  const std::shared_ptr<CourseEntity>& content() const { return content_; }
  void setContent(std::shared_ptr<CourseEntity> content) { content_ = std::move(content); }

  // A deep copy of the subtree at this node, every node folded. The top node of the copy keeps
  // this node's parent, which does not list it.
  std::shared_ptr<TreeItem> copy() const;

 private:
  bool rootMark_ = false;
  std::int32_t level_ = 0;
  bool expanded_ = false;
  bool lastItemMark_ = false;
  std::weak_ptr<TreeItem> parent_;
  std::shared_ptr<TreeItemList> children_;
  std::shared_ptr<CourseEntity> content_;
};

}  // namespace zelvo
