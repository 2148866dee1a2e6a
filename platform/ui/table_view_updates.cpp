/*
 * Collects row and section changes and applies them as one animated step. Each change call wraps
 * itself in beginUpdates and endUpdates, so alone it applies at once and inside a batch it only
 * adds to pending_; the outermost endUpdates hands the whole set to applyUpdates. Deletions and
 * reloads name places in the old table, insertions places in the new one, so the data source must
 * already give the new counts when the batch ends. applyUpdates checks those counts, maps old rows
 * to new, rebuilds the layout, then moves kept cells, sends removed ones out and brings new ones
 * in.
 */
#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/foundation/run_loop.h"
#include "platform/ui/table_view.h"

namespace zelvo::platform {

namespace {

using RowAnimation = UITableViewRowAnimation;

std::logic_error inconsistent(const std::string& what) {
  return std::logic_error("table update: " + what);
}

// Where each old row (or section) goes: the kept ones fill, in order, the new places that were
// not inserted; -1 for a removed one. The counts must add up.
std::vector<std::int64_t> mapKept(std::int64_t oldCount, const std::set<std::int64_t>& removed, std::int64_t newCount,
                                  const std::set<std::int64_t>& added, const std::string& what) {
  for (auto i : removed) {
    if (i < 0 || i >= oldCount) throw inconsistent(what + " " + std::to_string(i) + " to remove does not exist");
  }
  for (auto i : added) {
    if (i < 0 || i >= newCount) throw inconsistent(what + " " + std::to_string(i) + " to insert is out of range");
  }
  // The range checks above make each set entry stand for one real place, so the sizes can be used.
  // Four old rows with row 1 removed and place 0 inserted must give 4 - 1 + 1 = 4: old row 0 then
  // goes to 1, row 1 stays -1, and rows 2 and 3 keep their places.
  auto kept = oldCount - static_cast<std::int64_t>(removed.size());
  if (kept + static_cast<std::int64_t>(added.size()) != newCount) {
    throw inconsistent("the number of " + what + "s (" + std::to_string(newCount) + ") is not the " +
                       std::to_string(oldCount) + " before, less " + std::to_string(removed.size()) + " removed, plus " +
                       std::to_string(added.size()) + " inserted");
  }
  std::vector<std::int64_t> map(static_cast<std::size_t>(std::max<std::int64_t>(oldCount, 0)), -1);
  std::int64_t next = 0;
  for (std::int64_t i = 0; i < oldCount; ++i) {
    if (removed.count(i)) continue;
    while (added.count(next)) ++next;
    map[static_cast<std::size_t>(i)] = next++;
  }
  return map;
}

template <class K>
std::set<K> keysOf(const std::map<K, RowAnimation>& changes) {
  std::set<K> keys;
  for (auto& [key, animation] : changes) keys.insert(key);
  return keys;
}

// Where a row that comes or goes is while it is out: beside its place, as its animation says.
CGRect outsideRect(const CGRect& r, RowAnimation animation, double width) {
  // For a row 44 high at y 88 in a table 320 wide, Left gives x -320, Top gives y 44, and Middle
  // gives a flat rect at y 110. Values not listed leave the row in place.
  switch (animation) {
    case RowAnimation::Right: return r.offsetBy(width, 0);
    case RowAnimation::Left: return r.offsetBy(-width, 0);
    case RowAnimation::Top: return r.offsetBy(0, -r.height());
    case RowAnimation::Bottom: return r.offsetBy(0, r.height());
    case RowAnimation::Middle: return CGRect::make(r.minX(), r.midY(), r.width(), 0);
    default: return r;
  }
}

// Sliding rows fade as well where they would pass over their neighbours.
bool fadesOut(RowAnimation animation) { return animation != RowAnimation::Left && animation != RowAnimation::Right; }

}  // namespace

void UITableView::beginUpdates() { ++updateDepth_; }

void UITableView::endUpdates() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  auto updates = std::move(pending_);
  // Emptied before applying, because applying calls the data source and delegate, and changes they
  // make must start a new set.
  pending_ = {};
  applyUpdates(std::move(updates));
}

void UITableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
  beginUpdates();
  // Goes into the shared pending set, so in a nested call the completion waits for the outermost
  // batch.
  if (completion) pending_.completions.push_back(std::move(completion));
  if (updates) updates();
  endUpdates();
}

void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation) {
  beginUpdates();
  // The same path given twice counts once, with the last animation.
  for (auto& ip : indexPaths) pending_.insertedRows[ip] = animation;
  endUpdates();
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation) {
  beginUpdates();
  for (auto& ip : indexPaths) pending_.deletedRows[ip] = animation;
  endUpdates();
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation) {
  beginUpdates();
  for (auto& ip : indexPaths) pending_.reloadedRows[ip] = animation;
  endUpdates();
}

void UITableView::insertSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation animation) {
  beginUpdates();
  for (auto s : sections) pending_.insertedSections[s] = animation;
  endUpdates();
}

void UITableView::deleteSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation animation) {
  beginUpdates();
  for (auto s : sections) pending_.deletedSections[s] = animation;
  endUpdates();
}

void UITableView::reloadSections(const std::vector<std::int64_t>& sections, UITableViewRowAnimation animation) {
  beginUpdates();
  for (auto s : sections) pending_.reloadedSections[s] = animation;
  endUpdates();
}

void UITableView::applyUpdates(PendingUpdates u) {
  auto completions = std::move(u.completions);
  // A table that has not shown its rows yet has nothing to animate from.
  if (needsReload_ || reloading_) {
    reloadRows();
    // Runs from the run loop and not inside this call; false tells that nothing was animated.
    for (auto& done : completions) RunLoop::main().dispatchAsync([done] { done(false); });
    return;
  }
  auto ds = dataSource();
  // Copied, since sections_ takes the new layout below while the old row rects are still needed as
  // starting points.
  auto oldSections = sections_;
  std::int64_t oldSectionCount = static_cast<std::int64_t>(oldSections.size());
  std::int64_t newSectionCount = ds ? ds->numberOfSectionsInTableView(*this) : 0;

  // Sections: a reloaded one keeps its place, but its rows all go and come anew.
  auto sectionMap = mapKept(oldSectionCount, keysOf(u.deletedSections), newSectionCount, keysOf(u.insertedSections),
                            "section");
  std::map<NSIndexPath, RowAnimation> outgoing;  // old index paths of rows that go
  std::map<NSIndexPath, RowAnimation> incoming;  // new index paths of rows that come
  std::map<NSIndexPath, NSIndexPath> moved;      // old index path to new for the rows kept
  std::map<std::int64_t, RowAnimation> sectionsOut = u.deletedSections, sectionsIn = u.insertedSections;
  for (auto& [s, animation] : u.reloadedSections) {
    if (s < 0 || s >= oldSectionCount) throw inconsistent("section " + std::to_string(s) + " to reload does not exist");
    if (u.deletedSections.count(s)) throw inconsistent("section " + std::to_string(s) + " both deleted and reloaded");
    // The section goes into both maps, so its rows leave from the old place and come in at the new
    // one. The mapped index is not -1, since a deleted section was refused just above.
    sectionsOut[s] = animation;
    sectionsIn[sectionMap[static_cast<std::size_t>(s)]] = animation;
  }
  for (std::int64_t s = 0; s < oldSectionCount; ++s) {
    std::int64_t m = sectionMap[static_cast<std::size_t>(s)];
    std::int64_t oldRows = static_cast<std::int64_t>(oldSections[s].rowTops.size());
    // Row changes inside a section that goes or reloads play no part in the mapping: its old rows
    // all leave with the section's animation.
    if (auto out = sectionsOut.find(s); out != sectionsOut.end()) {
      for (std::int64_t r = 0; r < oldRows; ++r) outgoing[{s, r}] = out->second;
      continue;
    }
    std::set<std::int64_t> removed, added, reloaded;
    for (auto& [ip, animation] : u.deletedRows) {
      if (ip.section == s) removed.insert(ip.row);
    }
    for (auto& [ip, animation] : u.insertedRows) {
      if (ip.section == m) added.insert(ip.row);
    }
    // ds is not null here. Without a data source the new section count is 0, and mapKept then
    // accepts only updates that delete each old section, which the branch above has skipped.
    std::int64_t newRows = std::max<std::int64_t>(0, ds->tableViewNumberOfRowsInSection(*this, m));
    auto rowMap = mapKept(oldRows, removed, newRows, added, "row of section " + std::to_string(m));
    for (std::int64_t r = 0; r < oldRows; ++r) {
      NSIndexPath from{s, r};
      std::int64_t to = rowMap[static_cast<std::size_t>(r)];
      // Deletion is tested first, so a row both deleted and reloaded just goes.
      if (to < 0) {
        outgoing[from] = u.deletedRows.at(from);
      } else if (auto re = u.reloadedRows.find(from); re != u.reloadedRows.end()) {
        // A reloaded row is not entered in moved, so below it also loses its selection and its
        // open delete button.
        outgoing[from] = re->second;
        incoming[{m, to}] = re->second;
      } else {
        moved[from] = {m, to};
      }
    }
    for (auto r : added) incoming[{m, r}] = u.insertedRows.at({m, r});
  }
  for (auto& [ip, animation] : u.deletedRows) {
    if (ip.section < 0 || ip.section >= oldSectionCount) throw inconsistent("row to delete is in no section");
  }
  for (auto& [ip, animation] : u.reloadedRows) {
    bool exists = ip.section >= 0 && ip.section < oldSectionCount && ip.row >= 0 &&
                  ip.row < static_cast<std::int64_t>(oldSections[ip.section].rowTops.size());
    if (!exists) throw inconsistent("row to reload does not exist");
  }

  // The new layout, every height asked again.
  auto life = lifeToken();
  auto oldHeaders = std::move(headers_), oldFooters = std::move(footers_);
  headers_.clear();
  footers_.clear();
  computeLayout();
  // Asking for the heights runs outside code, which may release the table.
  if (life.expired()) return;
  // The rows of new and reloaded sections are known only now, from the new layout.
  for (std::int64_t m = 0; m < newSectionCount; ++m) {
    if (!sectionsIn.count(m)) continue;
    auto animation = sectionsIn[m];
    for (std::int64_t r = 0; r < static_cast<std::int64_t>(sections_[m].rowTops.size()); ++r) incoming[{m, r}] = animation;
  }
  CGPoint max = maximumContentOffset(), offset = contentOffset();
  // A shorter table may end above the current offset: at 850 with a new maximum of 600, it moves
  // to 600. During a drag the offset is left alone.
  if (offset.y > max.y && !isDragging()) setContentOffset({offset.x, max.y});

  clearHighlight();
  if (selected_) {
    auto it = moved.find(*selected_);
    selected_ = it == moved.end() ? std::nullopt : std::optional<NSIndexPath>(it->second);
  }
  std::optional<NSIndexPath> confirming;
  if (deleteConfirmation_) {
    if (auto it = moved.find(*deleteConfirmation_); it != moved.end()) confirming = it->second;
  }
  deleteConfirmation_.reset();

  double width = bounds().width();
  auto rectOf = [&](const std::vector<SectionLayout>& layout, const NSIndexPath& ip) {
    auto& section = layout[ip.section];
    return CGRect::make(0, section.rowTops[ip.row], width, section.rowHeights[ip.row]);
  };

  // Cells of rows that go leave behind the others; those of rows kept follow their rows.
  auto shown = std::move(visible_);
  visible_.clear();
  auto leaving = std::make_shared<std::vector<std::pair<NSIndexPath, std::shared_ptr<UITableViewCell>>>>();
  std::vector<std::pair<std::shared_ptr<UITableViewCell>, RowAnimation>> goingOut;
  for (auto& [from, cell] : shown) {
    if (auto it = moved.find(from); it != moved.end()) {
      visible_[it->second] = cell;
      if (confirming != it->second) cell->setShowsDeleteConfirmation(false, "", true);
      continue;
    }
    auto animation = outgoing.count(from) ? outgoing[from] : RowAnimation::Fade;
    // Without an animation the cell can go back for reuse at once.
    if (animation == RowAnimation::None) {
      enqueue(cell, from);
      continue;
    }
    cell->setUserInteractionEnabled(false);
    if (backgroundView_) {
      insertSubviewAbove(cell, backgroundView_.get());
    } else {
      sendSubviewToBack(cell.get());
    }
    leaving->push_back({from, cell});
    // Listed twice: the member lets a reload take the cell early, and the shared list tells this
    // animation's completion which cells were its own.
    leavingCells_.push_back({from, cell});
    goingOut.push_back({cell, animation});
  }
  deleteConfirmation_ = confirming;

  // Rows now in view get cells: a row that comes starts beside its place, a kept row that was
  // out of view starts where it was.
  std::map<NSIndexPath, NSIndexPath> movedBack;
  for (auto& [from, to] : moved) movedBack[to] = from;
  auto d = tableDelegate();
  CGRect b = bounds();
  CGRect seen = CGRect::make(b.minX(), b.minY(), std::max(width, 1.0), std::max(b.height(), 1.0));
  for (std::int64_t s = 0; s < static_cast<std::int64_t>(sections_.size()); ++s) {
    for (std::int64_t r = 0; r < static_cast<std::int64_t>(sections_[s].rowTops.size()); ++r) {
      NSIndexPath ip{s, r};
      CGRect target = rectOf(sections_, ip);
      if (!target.intersects(seen) || visible_.count(ip)) continue;
      auto cell = makeCell(ip);
      visible_[ip] = cell;
      CGRect start = target;
      double alpha = 1;
      if (auto in = incoming.find(ip); in != incoming.end()) {
        start = outsideRect(target, in->second, width);
        // None has to be tested by itself, since fadesOut is true for it too.
        if (in->second != RowAnimation::None && fadesOut(in->second)) alpha = 0;
      } else if (auto back = movedBack.find(ip); back != movedBack.end()) {
        start = rectOf(oldSections, back->second);
      }
      // Set without animation, so that the jump to the start is not itself animated when this runs
      // inside an outer animation.
      UIView::performWithoutAnimation([&] {
        cell->setFrame(start);
        cell->setAlpha(alpha);
      });
      cell->setSelected(selected_ && *selected_ == ip);
      prepareCell(*cell, ip);
      addCellView(cell);
      if (d) d->tableViewWillDisplayCell(*this, *cell, ip);
      if (life.expired()) return;
    }
  }

  // Section headers and footers of kept sections move; the others fade.
  std::vector<std::shared_ptr<UIView>> fading;
  auto carry = [&](std::map<std::int64_t, std::shared_ptr<UIView>>& old, std::map<std::int64_t, std::shared_ptr<UIView>>& now,
                   bool header) {
    for (auto& [s, view] : old) {
      std::int64_t m = s < oldSectionCount ? sectionMap[static_cast<std::size_t>(s)] : -1;
      // sectionMap covers only old sections, so the index is tested first. A view moves along only
      // if its section stays, is not reloaded and still has a height for it.
      bool kept = m >= 0 && !sectionsOut.count(s) && (header ? sections_[m].headerHeight : sections_[m].footerHeight) > 0;
      // If the new layout already has another view for that place, the old one fades instead.
      if (kept && (!now.count(m) || now[m] == view)) {
        now[m] = view;
      } else if (view->superviewPointer() == this) {
        fading.push_back(view);
      }
    }
  };
  carry(oldHeaders, headers_, true);
  carry(oldFooters, footers_, false);

  ++rowAnimations_;
  std::weak_ptr<int> alive = life;
  // The animation block uses locals by reference and so must run before this call returns; the
  // completion runs later and captures copies.
  UIView::animateWithDuration(
      kTableRowAnimationDuration, 0, 0,
      [&] {
        for (auto& [ip, cell] : visible_) {
          cell->setFrame(rectOf(sections_, ip));
          cell->setAlpha(1);
        }
        for (auto& [cell, animation] : goingOut) {
          cell->setFrame(outsideRect(cell->frame(), animation, width));
          if (fadesOut(animation)) cell->setAlpha(0);
        }
        for (auto& [s, view] : headers_) {
          if (view->superviewPointer() == this) view->setFrame(CGRect::make(0, sections_[s].top, width, sections_[s].headerHeight));
        }
        for (auto& [s, view] : footers_) {
          if (view->superviewPointer() == this) {
            view->setFrame(CGRect::make(0, sections_[s].footerTop, width, sections_[s].footerHeight));
          }
        }
        for (auto& view : fading) view->setAlpha(0);
        if (tableFooterView_) {
          // With no sections left the footer follows the header, or starts at 0 without one.
          double y = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().height() : 0)
                                       : sections_.back().bottom;
          tableFooterView_->setFrame(CGRect::make(0, y, width, tableFooterView_->frame().height()));
        }
      },
      [this, alive, leaving, fading, completions](bool finished) {
        if (alive.expired()) return;
        for (auto& view : fading) {
          view->removeFromSuperview();
          // Full alpha again, in case the view is shown another time.
          view->setAlpha(1);
        }
        for (auto& [ip, cell] : *leaving) {
          auto it = std::find_if(leavingCells_.begin(), leavingCells_.end(), [&](auto& e) { return e.second == cell; });
          if (it == leavingCells_.end()) continue;  // a reload took it already
          leavingCells_.erase(it);
          enqueue(cell, ip);
          if (alive.expired()) return;
        }
        // Comes before the completions, so that an update they start no longer counts this
        // animation as running.
        finishUpdateAnimation();
        // Comes last, because a completion may release the table.
        for (auto& done : completions) done(finished);
      });
  // Headers of new sections and anything else not placed yet take their places at once.
  layoutVisibleViews();
}

// Pairs with the increment of rowAnimations_ in applyUpdates, and does not let the count fall
// below zero.
void UITableView::finishUpdateAnimation() {
  if (rowAnimations_ > 0) --rowAnimations_;
  setNeedsLayout();
}

}  // namespace zelvo::platform
