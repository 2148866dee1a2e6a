#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/table_view.h"

namespace zelvo::platform {

class TreeView;

// An item of a tree view: any shared object of the data source, told apart by identity. The
// empty item stands for the invisible root.
class TreeViewItem {
 public:
  TreeViewItem() = default;
  TreeViewItem(std::nullptr_t) {}
  template <class T>
  TreeViewItem(std::shared_ptr<T> object) : object_(std::move(object)), type_(object_ ? &typeid(T) : nullptr) {}

  // The object when it was given as a T, else nullptr.
  template <class T>
  std::shared_ptr<T> as() const {
    return type_ && *type_ == typeid(T) ? std::static_pointer_cast<T>(object_) : nullptr;
  }
  const void* get() const { return object_.get(); }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const TreeViewItem& other) const { return object_ == other.object_; }

 private:
  std::shared_ptr<void> object_;
  const std::type_info* type_ = nullptr;
};

class TreeViewDataSource {
 public:
  virtual ~TreeViewDataSource() = default;
  // The children of an item; of the root for the empty item.
  virtual std::int64_t treeViewNumberOfChildrenOfItem(TreeView& treeView, const TreeViewItem& item) = 0;
  // A child of an item (of the root for the empty item); an empty answer shows no row.
  virtual TreeViewItem treeViewChildOfItem(TreeView& treeView, std::int64_t index, const TreeViewItem& item) = 0;
  // The item's row; nullptr is a fault of the data source and shows an empty cell.
  virtual std::shared_ptr<UITableViewCell> treeViewCellForItem(TreeView& treeView, const TreeViewItem& item) = 0;
  virtual bool treeViewCanEditRowForItem(TreeView& treeView, const TreeViewItem& item) { return true; }
};

// What the tree view tells and asks its delegate; the scroll callbacks of its table come here too.
class TreeViewDelegate : public UIScrollViewDelegate {
 public:
  // The default is the table's row height.
  virtual double treeViewHeightForRowForItem(TreeView& treeView, const TreeViewItem& item);
  // Whether a tap selects the row (and opens or closes it when it has children).
  virtual bool treeViewWillSelectRowForItem(TreeView& treeView, const TreeViewItem& item) { return true; }
  virtual void treeViewDidSelectRowForItem(TreeView& treeView, const TreeViewItem& item) {}
  virtual void treeViewWillExpandRowForItem(TreeView& treeView, const TreeViewItem& item) {}
  // Once the children have moved in.
  virtual void treeViewDidExpandRowForItem(TreeView& treeView, const TreeViewItem& item) {}
  virtual void treeViewWillCollapseRowForItem(TreeView& treeView, const TreeViewItem& item) {}
  // Once the children have moved out.
  virtual void treeViewDidCollapseRowForItem(TreeView& treeView, const TreeViewItem& item) {}
  virtual void treeViewWillDisplayCell(TreeView& treeView, UITableViewCell& cell, const TreeViewItem& item) {}
};

// An expandable tree shown as the rows of a table, which is its subview: the children of an
// expanded item follow it, one level deeper. A tap on a row with children opens or closes it
// with row animations; the tree keeps which items are open, by identity, across reloads. The
// table's own settings (insets, separators, footer, offset) are made on tableView().
class TreeView : public UIView {
 public:
  explicit TreeView(const CGRect& frame = {}, UITableViewStyle style = UITableViewStyle::Plain);
  ~TreeView() override;

  const std::shared_ptr<UITableView>& tableView() const { return table_; }
  std::shared_ptr<TreeViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<TreeViewDataSource> dataSource);
  std::shared_ptr<TreeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TreeViewDelegate> delegate);

  // How rows come in when an item opens and go when it closes.
  UITableViewRowAnimation rowsExpandingAnimation() const { return expandingAnimation_; }
  void setRowsExpandingAnimation(UITableViewRowAnimation animation) { expandingAnimation_ = animation; }
  UITableViewRowAnimation rowsCollapsingAnimation() const { return collapsingAnimation_; }
  void setRowsCollapsingAnimation(UITableViewRowAnimation animation) { collapsingAnimation_ = animation; }

  // Cells, reused through the table.
  void registerCellBuilder(const std::string& identifier, UITableView::CellBuilder builder);
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

  // Asks the data source for the tree again; items still there stay open.
  void reloadData();
  // Reloads the rows of the items (for a changed look or height).
  void reloadRowsForItems(const std::vector<TreeViewItem>& items, UITableViewRowAnimation animation);
  // Opens an item shown with children (its children collapsed) or closes an open one (its
  // descendants with it), telling the delegate before and after. Nothing for other items.
  void expandRowForItem(const TreeViewItem& item, bool animated = true);
  void collapseRowForItem(const TreeViewItem& item, bool animated = true);

  // The rows, as last built (at a reload, or when the table first asks).
  std::int64_t numberOfRows() const { return static_cast<std::int64_t>(rows_.size()); }
  TreeViewItem itemForRow(std::int64_t row) const;
  std::optional<std::int64_t> rowForItem(const TreeViewItem& item) const;
  bool isItemShown(const TreeViewItem& item) const { return rowForItem(item).has_value(); }
  bool isItemExpanded(const TreeViewItem& item) const;
  // 0 for the root's children.
  std::int64_t levelForItem(const TreeViewItem& item) const;
  // The empty item for the root's children and for items not shown.
  TreeViewItem parentForItem(const TreeViewItem& item) const;
  // The item's cell while its row is in view, else nullptr.
  std::shared_ptr<UITableViewCell> cellForItem(const TreeViewItem& item) const;
  TreeViewItem itemForCell(const UITableViewCell* cell) const;
  void selectRowForItem(const TreeViewItem& item, bool animated, UITableViewScrollPosition position);
  void deselectRowForItem(const TreeViewItem& item, bool animated);
  TreeViewItem itemForSelectedRow() const;

  void setBackgroundColor(std::optional<UIColor> color) override;
  void layoutSubviews() override;

 private:
  class TableAdapter;
  struct Row {
    TreeViewItem item;
    TreeViewItem parent;
    std::int64_t level = 0;
  };
  // The rows under an item, depth first through the open ones.
  std::vector<Row> rowsUnder(const TreeViewItem& item, std::int64_t level);
  std::int64_t childCount(const TreeViewItem& item);
  void buildRows();
  void toggle(const TreeViewItem& item);

  std::shared_ptr<UITableView> table_;
  std::shared_ptr<TableAdapter> adapter_;
  std::weak_ptr<TreeViewDataSource> dataSource_;
  std::weak_ptr<TreeViewDelegate> delegate_;
  UITableViewRowAnimation expandingAnimation_ = UITableViewRowAnimation::Top;
  UITableViewRowAnimation collapsingAnimation_ = UITableViewRowAnimation::Top;
  std::vector<Row> rows_;
  bool needsRows_ = true;
  std::map<const void*, TreeViewItem> expanded_;
};

}  // namespace zelvo::platform
