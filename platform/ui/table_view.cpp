/*
 * Shows a scrolling list by keeping cells only for the rows in view. reloadRows drops what is
 * shown, computeLayout asks the data source and delegate for counts and heights and turns them
 * into stacked positions, and layoutVisibleViews makes, places and recycles cells against the
 * current bounds. Setters only mark the table for reload; the work happens at the next layout or
 * the first query. Selection and highlight are stored as index paths and applied to cells as they
 * appear. Delegate callbacks may destroy the table, so several methods check a life token after
 * them.
 */
#include "platform/ui/table_view.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/appearance.h"

namespace zelvo::platform {

// The default row, header and footer heights come from the table's own settings. A negative result
// asks for automatic height: a row is measured from its cell, a header or footer from its view or
// title.
double UITableViewDelegate::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath&) {
  return tableView.rowHeight();
}

double UITableViewDelegate::tableViewHeightForHeaderInSection(UITableView& tableView, std::int64_t) {
  return tableView.sectionHeaderHeight();
}

double UITableViewDelegate::tableViewHeightForFooterInSection(UITableView& tableView, std::int64_t) {
  return tableView.sectionFooterHeight();
}

UITableView::UITableView(const CGRect& frame, UITableViewStyle style) : UIScrollView(frame), style_(style) {
  setAlwaysBounceVertical(true);
  setBackgroundColor(UIColor::whiteColor());
  separatorColor_ = UIAppearance::shared().tableViewSeparatorColor();
  deleteSwipe_ = std::make_shared<UISwipeGestureRecognizer>();
  deleteSwipe_->setDirection(UISwipeGestureRecognizerDirectionLeft);
  deleteSwipe_->addTarget([this](UIGestureRecognizer&) { handleSwipe(); });
  addGestureRecognizer(deleteSwipe_);
}

void UITableView::setDataSource(std::weak_ptr<UITableViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  // Only marks the table; rows are made at the next layout or query, so setting the source and the
  // delegate together costs one reload.
  needsReload_ = true;
  setNeedsLayout();
}

void UITableView::setDelegate(std::weak_ptr<UITableViewDelegate> delegate) {
  tableDelegate_ = delegate;
  // The scroll view gets the same object as its own delegate, so scrolling callbacks reach it too.
  // An expired delegate locks to null and clears both.
  UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate.lock()));
  needsReload_ = true;
  setNeedsLayout();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view) {
  if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  if (tableHeaderView_) addSubview(tableHeaderView_);
  // Its height is the starting point for all the rows, so their positions must be computed again.
  needsReload_ = true;
  setNeedsLayout();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view) {
  if (tableFooterView_) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(view);
  if (tableFooterView_) addSubview(tableFooterView_);
  needsReload_ = true;
  setNeedsLayout();
}

void UITableView::setBackgroundView(std::shared_ptr<UIView> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  // Placed at the back. No reload is needed because it takes no room in the content.
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

void UITableView::registerCellBuilder(const std::string& identifier, CellBuilder builder) {
  cellBuilders_[identifier] = std::move(builder);
}

void UITableView::registerHeaderFooterViewBuilder(const std::string& identifier, HeaderFooterBuilder builder) {
  headerBuilders_[identifier] = std::move(builder);
}

// Prefers a pooled cell, which is told to prepare for reuse, and otherwise builds one. Returns
// null when the pool is empty and no builder gives a cell.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto& pool = cellPool_[identifier];
  std::shared_ptr<UITableViewCell> cell;
  if (!pool.empty()) {
    cell = pool.back();
    pool.pop_back();
    cell->prepareForReuse();
  } else {
    auto it = cellBuilders_.find(identifier);
    if (it == cellBuilders_.end() || !it->second) return nullptr;
    cell = it->second();
    if (!cell) return nullptr;
    // The identifier is the cell's way back: enqueue pools it under this name.
    cell->setReuseIdentifier(identifier);
  }
  sizeToWidth(*cell);
  return cell;
}

void UITableView::sizeToWidth(UITableViewCell& cell) const {
  // So a cell that measures its own height does it for the width it will have.
  double width = bounds().width();
  // Before the table has a width there is nothing to fit the cell to.
  if (width <= 0) return;
  CGRect f = cell.frame();
  if (f.width() != width) {
    // A cell dequeued inside an animation block would otherwise be seen growing to its width.
    UIView::performWithoutAnimation([&] { cell.setFrame(CGRect::make(f.minX(), f.minY(), width, f.height())); });
  }
  cell.layoutIfNeeded();
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                                const NSIndexPath&) {
  auto cell = dequeueReusableCellWithIdentifier(identifier);
  // Unlike the overload without an index path, this one promises a cell, so a missing registration
  // throws instead of returning null.
  if (!cell) throw std::logic_error("no cell registered under the reuse identifier \"" + identifier + "\"");
  return cell;
}

std::shared_ptr<UITableViewHeaderFooterView> UITableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& identifier) {
  auto& pool = headerPool_[identifier];
  if (!pool.empty()) {
    auto view = pool.back();
    pool.pop_back();
    view->prepareForReuse();
    return view;
  }
  auto it = headerBuilders_.find(identifier);
  if (it == headerBuilders_.end() || !it->second) return nullptr;
  auto view = it->second();
  if (view) view->setReuseIdentifier(identifier);
  return view;
}

// Takes a cell off the table and clears the highlight, delete button, disabled touches and alpha,
// so the next row starts without them. A cell with no identifier is not pooled and goes when its
// last owner lets go.
void UITableView::enqueue(const std::shared_ptr<UITableViewCell>& cell, const NSIndexPath& indexPath) {
  cell->removeFromSuperview();
  cell->setHighlighted(false);
  cell->setShowsDeleteConfirmation(false, "", false);
  cell->setUserInteractionEnabled(true);
  cell->setAlpha(1);
  if (auto d = tableDelegate()) d->tableViewDidEndDisplayingCell(*this, *cell, indexPath);
  // Pooled after the delegate is told, so a dequeue made in that callback cannot hand out the cell
  // still being reported.
  if (!cell->reuseIdentifier().empty()) cellPool_[cell->reuseIdentifier()].push_back(cell);
}

std::shared_ptr<UITableViewCell> UITableView::makeCell(const NSIndexPath& indexPath) {
  std::shared_ptr<UITableViewCell> cell;
  if (auto ds = dataSource()) cell = ds->tableViewCellForRowAtIndexPath(*this, indexPath);
  // An empty cell stands in when the source is gone or returns null, so callers need no null
  // check.
  return cell ? cell : std::make_shared<UITableViewCell>();
}

void UITableView::reloadIfNeeded() {
  if (needsReload_ && !reloading_) reloadRows();
}

void UITableView::reloadData() {
  // Asked while the rows are being made: those rows are what it asks for.
  if (reloading_) return;
  needsReload_ = true;
  setNeedsLayout();
}

// Rebuilds everything from the data source: shown cells go back to the pools, heights are asked
// again, and the rows in view are made anew. The reloading_ flag stays up throughout, so queries
// and reloadData calls made from the callbacks do not start it again.
void UITableView::reloadRows() {
  if (reloading_) return;
  reloading_ = true;
  // Cleared before the callbacks run, so a data source or delegate set during them still marks a
  // further reload.
  needsReload_ = false;
  auto life = lifeToken();
  // Moved out first: the delegate is called while these are pooled, and must not find or alter the
  // list being walked.
  auto shown = std::move(visible_);
  visible_.clear();
  for (auto& [indexPath, cell] : shown) enqueue(cell, indexPath);
  auto leaving = std::move(leavingCells_);
  leavingCells_.clear();
  for (auto& [indexPath, cell] : leaving) enqueue(cell, indexPath);
  deleteConfirmation_.reset();
  for (auto& [s, v] : headers_) v->removeFromSuperview();
  for (auto& [s, v] : footers_) v->removeFromSuperview();
  headers_.clear();
  footers_.clear();
  if (life.expired()) return;
  computeLayout();
  // The selection survives by position, as long as a row still exists there; the highlight does
  // not.
  if (selected_ && !validIndexPath(*selected_)) selected_.reset();
  highlighted_.reset();
  CGPoint max = maximumContentOffset(), offset = contentOffset();
  // When the content has shrunk, an offset of 900 with a new maximum of 600 drops to 600. During a
  // drag the finger keeps control of the offset.
  if (offset.y > max.y && !isDragging()) setContentOffset({offset.x, max.y});
  layoutVisibleViews();
  reloading_ = false;
}

// A height of zero or more is taken as it is. A negative one is settled in turn by the delegate's
// view (its frame height, or 22 if that is zero), then by a non-empty title (22), and else is 0.
double UITableView::headerHeightFor(std::int64_t section, bool header) {
  auto d = tableDelegate();
  double h = header ? (d ? d->tableViewHeightForHeaderInSection(*this, section) : sectionHeaderHeight_)
                    : (d ? d->tableViewHeightForFooterInSection(*this, section) : sectionFooterHeight_);
  if (h >= 0) return h;
  std::shared_ptr<UIView> view;
  if (d) view = header ? d->tableViewViewForHeaderInSection(*this, section) : d->tableViewViewForFooterInSection(*this, section);
  // Kept, so that layoutVisibleViews can place this view without asking the delegate for it again.
  if (view) {
    (header ? headers_ : footers_)[section] = view;
    return view->frame().height() > 0 ? view->frame().height() : 22;
  }
  auto ds = dataSource();
  std::optional<std::string> title;
  if (ds) title = header ? ds->tableViewTitleForHeaderInSection(*this, section) : ds->tableViewTitleForFooterInSection(*this, section);
  return title && !title->empty() ? 22 : 0;
}

// Walks the sections with a running y and stores where each part starts. With a table header of
// 100, a section header of 22 and two rows of 44, the section starts at 100, its rows at 122 and
// 166, and its footer at 210.
void UITableView::computeLayout() {
  sections_.clear();
  auto ds = dataSource();
  auto d = tableDelegate();
  double width = bounds().width();
  double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
  std::int64_t count = ds ? ds->numberOfSectionsInTableView(*this) : 0;
  for (std::int64_t s = 0; s < count; ++s) {
    SectionLayout section;
    section.top = y;
    section.headerHeight = headerHeightFor(s, true);
    y += section.headerHeight;
    // A negative row count is treated as an empty section.
    std::int64_t rows = std::max<std::int64_t>(0, ds->tableViewNumberOfRowsInSection(*this, s));
    for (std::int64_t r = 0; r < rows; ++r) {
      NSIndexPath ip{s, r};
      double h = d ? d->tableViewHeightForRowAtIndexPath(*this, ip) : rowHeight_;
      if (h < 0) {
        // Automatic: the cell measures itself at the table's width.
        auto cell = makeCell(ip);
        h = cell->sizeThatFits({width, 0}).height;
        // Pooled directly and not through enqueue: the cell was never shown, so the delegate must
        // not hear that its display ended. The next row to be measured can reuse it.
        if (!cell->reuseIdentifier().empty()) cellPool_[cell->reuseIdentifier()].push_back(cell);
      }
      section.rowTops.push_back(y);
      section.rowHeights.push_back(h);
      y += h;
    }
    section.footerTop = y;
    section.footerHeight = headerHeightFor(s, false);
    y += section.footerHeight;
    section.bottom = y;
    sections_.push_back(std::move(section));
  }
  if (tableFooterView_) y += tableFooterView_->frame().height();
  // As wide as the table. layoutSubviews compares this width with the bounds to notice a resize.
  setContentSize({width, y});
}

bool UITableView::validIndexPath(const NSIndexPath& ip) const {
  return ip.section >= 0 && ip.section < static_cast<std::int64_t>(sections_.size()) && ip.row >= 0 &&
         ip.row < static_cast<std::int64_t>(sections_[ip.section].rowTops.size());
}

// Brings the views into line with the bounds, in order: cells out of sight are recycled, then each
// section's header, footer and rows are placed, then the table footer. It runs on each layout
// pass, so rows already shown are only moved, not made again.
void UITableView::layoutVisibleViews() {
  auto d = tableDelegate();
  auto ds = dataSource();
  auto life = lifeToken();
  CGRect b = bounds();
  double width = b.width();
  // At least 1 by 1, so a table without height still has an area to test rows against.
  CGRect seen = CGRect::make(b.minX(), b.minY(), std::max(width, 1.0), std::max(b.height(), 1.0));
  // The bounds' origin follows the scroll offset, so this keeps the background still while the
  // rows move over it.
  if (backgroundView_) backgroundView_->setFrame(b);
  if (tableHeaderView_) {
    auto f = tableHeaderView_->frame();
    tableHeaderView_->setFrame(CGRect::make(0, 0, width, f.height()));
  }
  // Cells that left the view go back to their queues first, so new rows can reuse them (once
  // rows have stopped moving).
  for (auto it = visible_.begin(); rowAnimations_ == 0 && it != visible_.end();) {
    // A row that no longer exists counts as out of sight; testing this first also keeps the
    // lookups below within range.
    bool keep = validIndexPath(it->first);
    if (keep) {
      auto& s = sections_[it->first.section];
      CGRect r = CGRect::make(0, s.rowTops[it->first.row], width, s.rowHeights[it->first.row]);
      keep = r.intersects(seen);
    }
    if (keep) {
      ++it;
      continue;
    }
    auto cell = it->second;
    auto ip = it->first;
    // Erased before enqueue calls the delegate, so the callback finds the row gone and the
    // iterator has already moved on.
    it = visible_.erase(it);
    enqueue(cell, ip);
    // The callback may have released the table, after which no member may be touched.
    if (life.expired()) return;
  }
  for (std::int64_t s = 0; s < static_cast<std::int64_t>(sections_.size()); ++s) {
    auto& section = sections_[s];
    for (bool header : {true, false}) {
      double top = header ? section.top : section.footerTop;
      double h = header ? section.headerHeight : section.footerHeight;
      auto& views = header ? headers_ : footers_;
      CGRect r = CGRect::make(0, top, width, h);
      // A header or footer of no height, or out of sight, is taken down and forgotten; it is asked
      // for again when it comes back.
      if (h <= 0 || !r.intersects(seen)) {
        if (auto it = views.find(s); it != views.end()) {
          it->second->removeFromSuperview();
          views.erase(it);
        }
        continue;
      }
      auto& view = views[s];
      if (!view) {
        // The delegate's view comes first; a title is used, in a plain view, only when there is
        // none.
        if (d) view = header ? d->tableViewViewForHeaderInSection(*this, s) : d->tableViewViewForFooterInSection(*this, s);
        if (!view && ds) {
          auto title = header ? ds->tableViewTitleForHeaderInSection(*this, s) : ds->tableViewTitleForFooterInSection(*this, s);
          if (title) {
            auto plain = std::make_shared<UITableViewHeaderFooterView>();
            plain->textLabel()->setText(*title);
            view = plain;
          }
        }
        // The lookup above inserted an empty entry. It is erased because other code calls methods
        // on these entries without a null check.
        if (!view) {
          views.erase(s);
          continue;
        }
      }
      view->setFrame(r);
      if (view->superviewPointer() != this) addSubview(view);
    }
    for (std::int64_t row = 0; row < static_cast<std::int64_t>(section.rowTops.size()); ++row) {
      CGRect r = CGRect::make(0, section.rowTops[row], width, section.rowHeights[row]);
      if (!r.intersects(seen)) continue;
      NSIndexPath ip{s, row};
      auto& slot = visible_[ip];
      // An empty slot means the row has just come into view. Only then is a cell made, added and
      // announced to the delegate.
      bool fresh = !slot;
      if (fresh) slot = makeCell(ip);
      // A second owner, so the cell stays alive through the delegate's callback even if its entry
      // goes.
      auto cell = slot;
      cell->setFrame(r);
      // Set on each pass, because a recycled cell may bring another row's state.
      cell->setSelected(selected_ && *selected_ == ip);
      if (fresh) {
        prepareCell(*cell, ip);
        addCellView(cell);
        if (d) d->tableViewWillDisplayCell(*this, *cell, ip);
        if (life.expired()) return;
      }
    }
  }
  if (tableFooterView_) {
    // Below the last section or, with no sections, directly below the table header.
    double y = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().height() : 0) : sections_.back().bottom;
    tableFooterView_->setFrame(CGRect::make(0, y, width, tableFooterView_->frame().height()));
  }
}

// Cells go in at the back, just above any background view, so headers, footers and other subviews
// stay in front of them.
void UITableView::addCellView(const std::shared_ptr<UITableViewCell>& cell) {
  if (backgroundView_) {
    insertSubviewAbove(cell, backgroundView_.get());
  } else {
    insertSubview(cell, 0);
  }
}

void UITableView::layoutSubviews() {
  UIScrollView::layoutSubviews();
  reloadIfNeeded();
  // After a resize the heights are asked again, since automatic ones depend on the width. Straight
  // after a reload the widths agree and this is skipped.
  if (contentSize().width != bounds().width()) computeLayout();
  layoutVisibleViews();
}

// Like the other queries, reloads first if one is due, so the answer fits the current data source
// even before the next layout.
std::int64_t UITableView::numberOfSections() {
  reloadIfNeeded();
  return static_cast<std::int64_t>(sections_.size());
}

std::int64_t UITableView::numberOfRowsInSection(std::int64_t section) {
  reloadIfNeeded();
  if (section < 0 || section >= static_cast<std::int64_t>(sections_.size())) return 0;
  return static_cast<std::int64_t>(sections_[section].rowTops.size());
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& ip) {
  reloadIfNeeded();
  // An unknown row gives a zero rectangle.
  if (!validIndexPath(ip)) return {};
  auto& s = sections_[ip.section];
  return CGRect::make(0, s.rowTops[ip.row], bounds().width(), s.rowHeights[ip.row]);
}

CGRect UITableView::rectForHeaderInSection(std::int64_t section) {
  reloadIfNeeded();
  if (section < 0 || section >= static_cast<std::int64_t>(sections_.size())) return {};
  auto& s = sections_[section];
  return CGRect::make(0, s.top, bounds().width(), s.headerHeight);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) {
  reloadIfNeeded();
  if (point.x < 0 || point.x >= bounds().width()) return std::nullopt;
  for (std::int64_t s = 0; s < static_cast<std::int64_t>(sections_.size()); ++s) {
    auto& section = sections_[s];
    for (std::size_t r = 0; r < section.rowTops.size(); ++r) {
      // The lower edge belongs to the next row: with rows of 44 from 0, y = 44 is row 1. Points on
      // headers, footers or empty space match nothing.
      if (point.y >= section.rowTops[r] && point.y < section.rowTops[r] + section.rowHeights[r]) {
        return NSIndexPath{s, static_cast<std::int64_t>(r)};
      }
    }
  }
  return std::nullopt;
}

// Lays out first, so a row just scrolled into view already has its cell; a row out of sight gives
// null.
std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& ip) {
  layoutIfNeeded();
  reloadIfNeeded();
  auto it = visible_.find(ip);
  return it == visible_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell* cell) {
  for (auto& [ip, c] : visible_) {
    if (c.get() == cell) return ip;
  }
  return std::nullopt;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
  layoutIfNeeded();
  reloadIfNeeded();
  std::vector<NSIndexPath> out;
  for (auto& [ip, c] : visible_) out.push_back(ip);
  return out;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
  layoutIfNeeded();
  reloadIfNeeded();
  std::vector<std::shared_ptr<UITableViewCell>> out;
  for (auto& [ip, c] : visible_) out.push_back(c);
  return out;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(std::int64_t section) {
  layoutIfNeeded();
  auto it = headers_.find(section);
  return it == headers_.end() ? nullptr : it->second;
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& ip, UITableViewScrollPosition position, bool animated) {
  CGRect r = rectForRowAtIndexPath(ip);
  // A real row of zero height can still be scrolled to; only a missing one is ignored.
  if (r.isEmpty() && !validIndexPath(ip)) return;
  double h = bounds().height();
  CGPoint offset = contentOffset();
  switch (position) {
    case UITableViewScrollPosition::Top: offset.y = r.minY(); break;
    case UITableViewScrollPosition::Middle: offset.y = r.midY() - h / 2; break;
    case UITableViewScrollPosition::Bottom: offset.y = r.maxY() - h; break;
    case UITableViewScrollPosition::None:
      // Moves as little as possible: with height 400 and offset 100, a row from 480 to 524 gives
      // offset 124, and a row fully in view gives no movement.
      if (r.minY() < offset.y) offset.y = r.minY();
      else if (r.maxY() > offset.y + h) offset.y = r.maxY() - h;
      break;
  }
  // Centring the first row would ask for a negative offset, such as 22 - 200 = -178; the clamp
  // holds it at the scroll limit.
  offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset(offset, animated);
}

// Selects from code without telling the delegate. An empty or invalid path just clears the
// selection, and a row out of sight is only remembered, its cell being marked when it appears.
void UITableView::selectRowAtIndexPath(std::optional<NSIndexPath> ip, bool animated, UITableViewScrollPosition position) {
  reloadIfNeeded();
  if (selected_) {
    if (auto it = visible_.find(*selected_); it != visible_.end()) it->second->setSelected(false, animated);
  }
  selected_ = ip && validIndexPath(*ip) ? ip : std::nullopt;
  if (!selected_) return;
  if (auto it = visible_.find(*selected_); it != visible_.end()) it->second->setSelected(true, animated);
  if (position != UITableViewScrollPosition::None) scrollToRowAtIndexPath(*selected_, position, animated);
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& ip, bool animated) {
  // A path other than the selected one is ignored.
  if (!selected_ || *selected_ != ip) return;
  selected_.reset();
  if (auto it = visible_.find(ip); it != visible_.end()) it->second->setSelected(false, animated);
}

void UITableView::clearHighlight() {
  if (!highlighted_) return;
  if (auto it = visible_.find(*highlighted_); it != visible_.end()) it->second->setHighlighted(false);
  highlighted_.reset();
  selectionTouch_.reset();
}

void UITableView::touchesBegan(const TouchSet& touches, UIEvent*) {
  // A touch beside a shown delete button only puts the button away.
  if (deleteConfirmation_) return showDeleteConfirmation(std::nullopt, true);
  // One row is pressed at a time: a second finger is ignored while a highlight stands.
  if (!allowsSelection_ || editing_ || touches.empty() || highlighted_) return;
  auto ip = indexPathForRowAtPoint(touches.front()->locationInView(this));
  if (!ip) return;
  if (auto d = tableDelegate(); d && !d->tableViewShouldHighlightRowAtIndexPath(*this, *ip)) return;
  highlighted_ = ip;
  // Remembered so that touchesEnded reacts to this finger and no other.
  selectionTouch_ = touches.front();
  if (auto it = visible_.find(*ip); it != visible_.end()) it->second->setHighlighted(true);
}

void UITableView::touchesMoved(const TouchSet&, UIEvent*) {}

// Completes a tap. The finger must lift on the row it pressed; then the delegate may refuse or
// redirect, the old row is deselected, and the new one is selected and reported.
void UITableView::touchesEnded(const TouchSet& touches, UIEvent*) {
  auto touch = selectionTouch_.lock();
  if (!highlighted_ || !touch || std::find(touches.begin(), touches.end(), touch) == touches.end()) return;
  // Copied out, since clearHighlight empties highlighted_.
  auto pressed = *highlighted_;
  auto released = indexPathForRowAtPoint(touch->locationInView(this));
  clearHighlight();
  if (!released || *released != pressed) return;
  auto d = tableDelegate();
  auto life = lifeToken();
  // Without a delegate the pressed row is taken. A delegate may return another row, or nothing to
  // refuse; the result is checked because it may name a row that does not exist.
  std::optional<NSIndexPath> target = d ? d->tableViewWillSelectRowAtIndexPath(*this, pressed) : pressed;
  if (life.expired() || !target || !validIndexPath(*target)) return;
  // Tapping the selected row again skips the deselection but is still reported as a selection
  // below.
  if (selected_ && *selected_ != *target) {
    auto old = *selected_;
    deselectRowAtIndexPath(old, false);
    if (d) d->tableViewDidDeselectRowAtIndexPath(*this, old);
    if (life.expired()) return;
  }
  selected_ = target;
  if (auto it = visible_.find(*target); it != visible_.end()) it->second->setSelected(true);
  if (d) d->tableViewDidSelectRowAtIndexPath(*this, *target);
}

// A touch taken away, for example by a scroll, drops the highlight and leaves the selection as it
// was.
void UITableView::touchesCancelled(const TouchSet&, UIEvent*) { clearHighlight(); }

}  // namespace zelvo::platform
