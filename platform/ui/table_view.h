#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view_cell.h"

namespace zelvo::platform {

class UITableView;

// A row height that asks the cell: the cell's sizeThatFits for the table's width.
inline constexpr double UITableViewAutomaticDimension = -1;

enum class UITableViewStyle { Plain = 0, Grouped = 1 };
enum class UITableViewScrollPosition { None = 0, Top, Middle, Bottom };
enum class UITableViewCellSeparatorStyle { None = 0, SingleLine = 1 };
// How inserted, deleted and reloaded rows come and go; the others slide to their new places.
enum class UITableViewRowAnimation { Fade = 0, Right, Left, Top, Bottom, None, Middle, Automatic = 100 };

// How long rows take to move when the table changes.
inline constexpr double kTableRowAnimationDuration = 0.3;

class UITableViewDataSource {
 public:
  virtual ~UITableViewDataSource() = default;
  virtual std::int64_t numberOfSectionsInTableView(UITableView& tableView) { return 1; }
  virtual std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) = 0;
  // A cell for the row; nullptr is a fault of the data source and shows an empty cell.
  virtual std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath) = 0;
  virtual std::optional<std::string> tableViewTitleForHeaderInSection(UITableView& tableView, std::int64_t section) {
    return std::nullopt;
  }
  virtual std::optional<std::string> tableViewTitleForFooterInSection(UITableView& tableView, std::int64_t section) {
    return std::nullopt;
  }
  // Whether the row may be edited: shown with its editing control while the table edits, and
  // swiped to delete.
  virtual bool tableViewCanEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) { return true; }
  // The user confirmed a deletion (or an insertion) of the row: the data source changes its rows
  // and tells the table (deleteRowsAtIndexPaths ...). Rows of a data source that does not
  // implement it cannot be swiped to delete.
  virtual void tableViewCommitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style,
                                           const NSIndexPath& indexPath) {}
  virtual bool implementsCommitEditingStyle() const { return false; }
};

// The default bodies answer as the table does when the delegate lacks the operation.
class UITableViewDelegate : public UIScrollViewDelegate {
 public:
  virtual double tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath);
  virtual double tableViewHeightForHeaderInSection(UITableView& tableView, std::int64_t section);
  virtual double tableViewHeightForFooterInSection(UITableView& tableView, std::int64_t section);
  virtual std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& tableView, std::int64_t section) {
    return nullptr;
  }
  virtual std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView& tableView, std::int64_t section) {
    return nullptr;
  }
  virtual void tableViewWillDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& indexPath) {}
  virtual void tableViewDidEndDisplayingCell(UITableView& tableView, UITableViewCell& cell,
                                             const NSIndexPath& indexPath) {}
  virtual bool tableViewShouldHighlightRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
    return true;
  }
  // The row to select instead, or none to select nothing.
  virtual std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView& tableView,
                                                                      const NSIndexPath& indexPath) {
    return indexPath;
  }
  virtual void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {}
  virtual void tableViewDidDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {}
  virtual UITableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath) {
    return UITableViewCellEditingStyle::Delete;
  }
  virtual std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView,
                                                                                const NSIndexPath& indexPath) {
    return "删除";
  }
};

// A scrolling list of sections of rows. Heights are asked for every row at each reload; only the
// rows in view have cells, and a cell that scrolls out waits in the reuse queue of its
// identifier. Cells are registered as builders by identifier (the stand-in for interface files
// and cell classes); a dequeued cell already has the table's width.
class UITableView : public UIScrollView {
 public:
  using CellBuilder = std::function<std::shared_ptr<UITableViewCell>()>;
  using HeaderFooterBuilder = std::function<std::shared_ptr<UITableViewHeaderFooterView>()>;

  explicit UITableView(const CGRect& frame = {}, UITableViewStyle style = UITableViewStyle::Plain);

  UITableViewStyle style() const { return style_; }
  std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
  std::shared_ptr<UITableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
  // The delegate is also the scroll view's delegate.
  void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height) { rowHeight_ = height; }
  double estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(double height) { estimatedRowHeight_ = height; }
  // UITableViewAutomaticDimension: 22 when the section has a header view or title, else 0.
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
  const std::shared_ptr<UIView>& tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<UIView> view);
  const std::shared_ptr<UIView>& tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<UIView> view);
  const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<UIView> view);
  UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(UITableViewCellSeparatorStyle style) { separatorStyle_ = style; }
  const std::optional<UIColor>& separatorColor() const { return separatorColor_; }
  void setSeparatorColor(std::optional<UIColor> color) { separatorColor_ = std::move(color); }
  UIEdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(UIEdgeInsets inset) { separatorInset_ = inset; }
  UIEdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(UIEdgeInsets margins) { layoutMargins_ = margins; }
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

  // Reuse.
  void registerCellBuilder(const std::string& identifier, CellBuilder builder);
  void registerHeaderFooterViewBuilder(const std::string& identifier, HeaderFooterBuilder builder);
  // A waiting cell of the identifier, else a new one from its builder, else nullptr.
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  // The same, for an identifier that must be registered (std::logic_error otherwise).
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                     const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(
      const std::string& identifier);

  // Data. As on the platform, the rows are asked for again at the table's next layout pass, or
  // sooner when something asks the table about its rows, so several reloads in a row cost one.
  void reloadData();

  // Changes of rows and sections. Between beginUpdates and the matching endUpdates the changes
  // are collected; then the table asks its data source for the counts and heights again, checks
  // the counts against the changes (std::logic_error when they disagree, as for an index path
  // out of range) and animates: changed rows come and go with their row animation while the
  // others slide to their new places, over kTableRowAnimationDuration on the run loop's clock.
  // Deleted and reloaded rows are named by their old index paths, inserted ones by their new
  // ones. A change made outside a batch is a batch of its own.
  void beginUpdates();
  void endUpdates();
  // A batch of the changes `updates` makes; `completion` runs once the rows have stopped moving
  // (with false when nothing was animated, as when the table had never shown its rows).
  void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion);
  void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
  void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths,
                              UITableViewRowAnimation animation = UITableViewRowAnimation::None);
  void insertSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation animation);
  void deleteSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation animation);
  void reloadSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation animation);

  // Editing. While the table edits, the rows that may be edited show their editing control;
  // tapping it, or swiping a row to the left (when the data source commits editing), shows the
  // row's delete button, and tapping that commits the deletion. A tap anywhere else in the
  // table puts the button away.
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated = false);
  // The row whose delete button shows, if any.
  std::optional<NSIndexPath> indexPathForDeleteConfirmation() const { return deleteConfirmation_; }
  std::int64_t numberOfSections();
  std::int64_t numberOfRowsInSection(std::int64_t section);
  CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);
  CGRect rectForHeaderInSection(std::int64_t section);
  std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
  // The cell of a row in view, else nullptr.
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
  std::optional<NSIndexPath> indexPathForCell(const UITableViewCell* cell);
  std::vector<NSIndexPath> indexPathsForVisibleRows();
  std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
  std::shared_ptr<UIView> headerViewForSection(std::int64_t section);
  void scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition position, bool animated);

  // Selection (from code: the delegate is not told).
  std::optional<NSIndexPath> indexPathForSelectedRow() const { return selected_; }
  void selectRowAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated, UITableViewScrollPosition position);
  void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);

  void layoutSubviews() override;
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
  void touchesBegan(const TouchSet& touches, UIEvent* event) override;
  void touchesMoved(const TouchSet& touches, UIEvent* event) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const TouchSet& touches, UIEvent* event) override;

 private:
  struct SectionLayout {
    double top = 0;
    double headerHeight = 0;
    std::vector<double> rowTops;
    std::vector<double> rowHeights;
    double footerTop = 0;
    double footerHeight = 0;
    double bottom = 0;
  };
  void reloadIfNeeded();
  void reloadRows();
  void computeLayout();
  void layoutVisibleViews();
  void enqueue(const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath& indexPath);
  std::shared_ptr<UITableViewCell> makeCell(const NSIndexPath& indexPath);
  double headerHeightFor(std::int64_t section, bool header);
  bool validIndexPath(const NSIndexPath& indexPath) const;
  void clearHighlight();
  void addCellView(const std::shared_ptr<UITableViewCell>& cell);
  void prepareCell(UITableViewCell& cell, const NSIndexPath& indexPath);
  void sizeToWidth(UITableViewCell& cell) const;

  // Batch updates (table_view_updates.cpp).
  struct PendingUpdates {
    std::map<std::int64_t, UITableViewRowAnimation> deletedSections, insertedSections, reloadedSections;
    std::map<NSIndexPath, UITableViewRowAnimation> deletedRows, insertedRows, reloadedRows;
    std::vector<std::function<void(bool)>> completions;
  };
  void applyUpdates(PendingUpdates updates);
  void finishUpdateAnimation();

  // Editing (table_view_editing.cpp).
  bool canEditRow(const NSIndexPath& indexPath);
  UITableViewCellEditingStyle editingStyleFor(const NSIndexPath& indexPath);
  void handleSwipe();
  void showDeleteConfirmation(std::optional<NSIndexPath> indexPath, bool animated);
  void commitDeletion(const UITableViewCell* cell);
  UITableViewStyle style_;
  std::weak_ptr<UITableViewDataSource> dataSource_;
  std::weak_ptr<UITableViewDelegate> tableDelegate_;
  double rowHeight_ = 44;
  double estimatedRowHeight_ = 0;
  double sectionHeaderHeight_ = UITableViewAutomaticDimension;
  double sectionFooterHeight_ = UITableViewAutomaticDimension;
  std::shared_ptr<UIView> tableHeaderView_;
  std::shared_ptr<UIView> tableFooterView_;
  std::shared_ptr<UIView> backgroundView_;
  UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyle::SingleLine;
  std::optional<UIColor> separatorColor_;
  UIEdgeInsets separatorInset_{0, 15, 0, 0};
  UIEdgeInsets layoutMargins_{8, 15, 8, 15};
  bool allowsSelection_ = true;

  bool needsReload_ = true;
  bool reloading_ = false;
  std::vector<SectionLayout> sections_;
  std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visible_;
  std::map<std::int64_t, std::shared_ptr<UIView>> headers_;
  std::map<std::int64_t, std::shared_ptr<UIView>> footers_;
  std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> cellPool_;
  std::map<std::string, std::vector<std::shared_ptr<UITableViewHeaderFooterView>>> headerPool_;
  std::map<std::string, CellBuilder> cellBuilders_;
  std::map<std::string, HeaderFooterBuilder> headerBuilders_;
  std::optional<NSIndexPath> selected_;
  std::optional<NSIndexPath> highlighted_;
  std::weak_ptr<UITouch> selectionTouch_;

  int updateDepth_ = 0;
  PendingUpdates pending_;
  // While rows move, cells that leave the view stay until the move ends; deleted ones with them.
  int rowAnimations_ = 0;
  std::vector<std::pair<NSIndexPath, std::shared_ptr<UITableViewCell>>> leavingCells_;

  bool editing_ = false;
  std::optional<NSIndexPath> deleteConfirmation_;
  std::shared_ptr<UISwipeGestureRecognizer> deleteSwipe_;
};

}  // namespace zelvo::platform
