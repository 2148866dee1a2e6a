/*
 * Joins the theme extension's lifecycle calls to a table whose optional last row is a load-more
 * footer. When scrolling rests at the end, reachedEndCheck leads to fetch, which takes the
 * fetching_ lock and hands a completion to the subclass's doLoadingMore. The completion moves
 * start_ at once, then a block on the main loop releases the lock and updates paging_ and the
 * footer. A subclass has to call the completion, or the lock stays taken and later fetches return
 * at once.
 */
#include "src/frame/base/themable_table_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

using platform::NSIndexPath;
using platform::UITableView;

void ThemableTableViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  UIViewControllerThemable::of(*this).theme_viewDidLoad();
  auto table = tableView();
  table->setRowHeight(platform::UITableViewAutomaticDimension);
  table->setTableFooterView(std::make_shared<platform::UIView>(platform::CGRect{}));
  if (loadingMoreEnabled()) {
    registerCell<LoadingMoreCell>(*table);
    // Gives fetch a footer to update before the table has asked for one; the dequeued cell
    // replaces it later.
    footer_ = ZVTableViewCell::cellForDefId<LoadingMoreCell>();
  }
}

void ThemableTableViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  UIViewControllerThemable::of(*this).theme_viewWillAppear(animated);
}

void ThemableTableViewController::viewWillDisappear(bool animated) {
  UITableViewController::viewWillDisappear(animated);
  UIViewControllerThemable::of(*this).theme_viewWillDisappear(animated);
}

void ThemableTableViewController::viewDidDisappear(bool animated) {
  UITableViewController::viewDidDisappear(animated);
  UIViewControllerThemable::of(*this).theme_viewDidDisappear(animated);
}

std::int64_t ThemableTableViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  if (!datas_) return 0;
  // With loading on, 20 data rows give 21, and an empty list gives 1, the footer alone.
  return static_cast<std::int64_t>(datas_->size()) + (loadingMoreEnabled() ? 1 : 0);
}

bool ThemableTableViewController::isFooterRow(const NSIndexPath& indexPath) {
  return loadingMoreEnabled() && datas_ && indexPath.row == static_cast<std::int64_t>(datas_->size());
}

std::shared_ptr<platform::UITableViewCell> ThemableTableViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (!isFooterRow(indexPath)) return nullptr;
  auto cell = dequeueCell<LoadingMoreCell>(tableView);
  if (footerTextColor_) cell->label()->setTextColor(*footerTextColor_);
  // Keeps the latest footer cell, so that fetch changes the state of the one handed to the table.
  footer_ = cell;
  return cell;
}

double ThemableTableViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return isFooterRow(indexPath) ? kFooterHeight : platform::UITableViewAutomaticDimension;
}

void ThemableTableViewController::reachedEndCheck(platform::UIScrollView& scrollView) {
  // Failed does not stop here, so coming to rest at the end again retries.
  if (!loadingMoreEnabled() || paging_ == Paging::AllLoaded) return;
  // With content 1000 high, bounds 400 and a bottom inset of 50, the lowest offset is 650, and 650
  // + 400 - 50 = 1000 reaches the end.
  float bottom = static_cast<float>(scrollView.contentOffset().y + scrollView.bounds().height() -
                                    scrollView.contentInset().bottom);
  if (bottom >= static_cast<float>(scrollView.contentSize().height)) loadingMoreProcess();
}

void ThemableTableViewController::loadingMoreProcess() { fetch(true); }

void ThemableTableViewController::loadingFirstPageProcess() { fetch(false); }

void ThemableTableViewController::fetch(bool showOnFooter) {
  // A request during a fetch is dropped, not queued.
  if (fetching_) return;
  fetching_ = true;
  if (showOnFooter && footer_) footer_->changeLoadingMoreCellState(3);
  auto weak = weakAs<ThemableTableViewController>();
  doLoadingMore([weak, showOnFooter](std::int32_t state, std::int32_t rowCount) {
    auto self = weak.lock();
    if (!self) return;
    self->start_ += rowCount;
    platform::RunLoop::main().dispatchAsync([weak, showOnFooter, state] {
      auto self = weak.lock();
      if (!self) return;
      self->fetching_ = false;
      if (!showOnFooter) return;
      // Completion state → paging state and footer text.
      static const struct { Paging paging; std::int32_t footer; } kSteps[] = {
          {Paging::AllLoaded, 0}, {Paging::MoreMayFollow, 2}, {Paging::Failed, 1}};
      // Other states have released the lock by now but leave paging_ and the footer as they were;
      // the check also bounds the index into kSteps.
      if (state < 0 || state > 2) return;
      self->paging_ = kSteps[state].paging;
      if (self->footer_) self->footer_->changeLoadingMoreCellState(kSteps[state].footer);
    });
  });
}

}  // namespace zelvo
