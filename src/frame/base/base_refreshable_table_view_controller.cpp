/*
 * Runs a table with pull-to-refresh and a footer row that stands for the next page. A pull resets
 * the footer, waits, then fetches from 0; a scroll past the end or a tap on the last row goes
 * through askNextPage. Both end in the subclass's loadDataMore, which reports back with
 * switchLoadingMoreState and then loadingMoreStep. That order matters, because the step reads the
 * failure flag that the switch sets.
 */
#include "src/frame/base/base_refreshable_table_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "src/controls/cell_protocol.h"
#include "src/core/model/color_tool.h"
#include "src/frame/base/themable_screen.h"

namespace zelvo {

using platform::NSIndexPath;
using platform::UITableView;

namespace {
constexpr std::uint32_t kRefreshTint = 0xFF0099FE;
constexpr std::uint32_t kPageColor = 0xFFF5F5F5;
}  // namespace

void BaseRefreshableTableViewController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  tableView_ = std::make_shared<UITableView>(view()->bounds());
  // The view takes its final size from its container after loading.
  tableView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  auto inset = tableView_->contentInset();
  // Room for the tab bar, so the last row can be scrolled clear of it; visibleBottom takes the
  // same inset off again.
  inset.bottom = tabBarHeightOf(*this);
  tableView_->setContentInset(inset);
  view()->addSubview(tableView_);

  auto background = std::make_shared<platform::UIView>();
  background->setBackgroundColor(platform::UIColor::clearColor());
  tableView_->setBackgroundView(background);
  tableView_->setRowHeight(platform::UITableViewAutomaticDimension);
  // Needs the screen to be owned by a shared_ptr already. The table gets only weak links back,
  // since the screen owns the table and strong ones would form a cycle.
  auto self = sharedAs<BaseRefreshableTableViewController>();
  tableView_->setDelegate(std::weak_ptr<platform::UITableViewDelegate>(self));
  tableView_->setDataSource(std::weak_ptr<platform::UITableViewDataSource>(self));
  // A footer view of zero size keeps a plain table from drawing separators for empty rows below
  // the data.
  tableView_->setTableFooterView(std::make_shared<platform::UIView>(platform::CGRect{}));
  registerCell<CommonEmptyCell>(*tableView_);

  if (shouldEnableRefreshControl()) {
    refreshControl_ = std::make_shared<platform::UIRefreshControl>();
    refreshControl_->setTintColor(ColorTool::colorFromHex(kRefreshTint));
    std::weak_ptr<BaseRefreshableTableViewController> weak = self;
    refreshControl_->addTarget(
        weak, [weak](platform::UIControl&, platform::UIEvent*) {
          if (auto screen = weak.lock()) screen->refreshControlAction();
        },
        platform::UIControlEventValueChanged);
    tableView_->setRefreshControl(refreshControl_);
  }
  view()->setBackgroundColor(ColorTool::colorFromHex(kPageColor));
  tableView_->setBackgroundColor(ColorTool::colorFromHex(kPageColor));
  inLoadingMoreArea_ = false;
  tableView_->setSeparatorInset({});
  tableView_->setLayoutMargins({});
  registerCell<CommonMoreCell>(*tableView_);
}

void BaseRefreshableTableViewController::viewWillAppear(bool animated) {
  BaseThemeController::viewWillAppear(animated);
  deselectSelectedRow();
}

void BaseRefreshableTableViewController::deselectSelectedRow() {
  if (!tableView_) return;
  if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
}

bool BaseRefreshableTableViewController::isFooterRow(const NSIndexPath& indexPath) const {
  // The last row by the screen's own count: a subclass may put rows between its records.
  if (!shouldEnableLoadingMore() || !tableView_) return false;
  // The data source method is not const, but it is virtual, and the subclass's count is the one
  // needed. With 40 records and the footer the count is 41, so row 40 is the footer.
  auto& screen = const_cast<BaseRefreshableTableViewController&>(*this);
  return indexPath.row == screen.tableViewNumberOfRowsInSection(*tableView_, indexPath.section) - 1;
}

std::int64_t BaseRefreshableTableViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  auto rows = static_cast<std::int64_t>(datas_ ? datas_->size() : 0);
  // No footer without records: an empty list has 0 rows, and a footer alone would be offered as a
  // next page of nothing.
  return rows + (shouldEnableLoadingMore() && rows > 0 ? 1 : 0);
}

std::int32_t BaseRefreshableTableViewController::footerState() const {
  if (loadingComplete_) return 0;
  return failedSinceAsked_ ? 2 : 1;
}

std::shared_ptr<platform::UITableViewCell> BaseRefreshableTableViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (!isFooterRow(indexPath)) return tableViewNormalCellForRowAtIndexPath(tableView, indexPath);
  auto cell = dequeueCell<CommonMoreCell>(tableView);
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  // The cell may be a reused one, so its state is set again each time it is handed out.
  cell->loading(footerState());
  cell->setLayoutMargins({});
  // A left inset of the whole width: no separator line.
  cell->setSeparatorInset({0, tableView.bounds().width(), 0, 0});
  // Kept so that a later state change can reach the footer directly, without reloading the table.
  loadingMoreCell_ = cell;
  return cell;
}

double BaseRefreshableTableViewController::tableViewHeightForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath) {
  // Tested before any cell is built, so the footer's height needs no measuring. Other rows are
  // built through the virtual cell method and measured; a null cell gives 0.
  if (isFooterRow(indexPath)) return kFooterHeight;
  auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
  return cell ? rowHeightOf(*cell) : 0;
}

void BaseRefreshableTableViewController::tableViewDidEndDisplayingCell(UITableView&, platform::UITableViewCell&,
                                                                      const NSIndexPath&) {
  deselectSelectedRow();
}

void BaseRefreshableTableViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath) {
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) cell->setSelected(false);
  bool lastRow = indexPath.row == tableViewNumberOfRowsInSection(tableView, indexPath.section) - 1;
  // A tap while a page is on its way would ask for the same start again.
  if (lastRow && !loadingComplete_ && !isLoadingMore_) askNextPage();
}

void BaseRefreshableTableViewController::switchLoadingMoreState(std::int32_t state) {
  if (loadingMoreCell_) loadingMoreCell_->loading(state);
  // State 0 leaves the failure flag alone, which does no harm to the footer because footerState
  // looks at completion first.
  loadingComplete_ = state == 0;
  // The footer keeps the last of the two states it is re-made in.
  if (state == 1 || state == 2) failedSinceAsked_ = state == 2;
}

// With start 40 and amount 20, a good page moves start to 60 and a failed one leaves it at 40. A
// refresh from 40 sets start to 0 first: success then gives 20, failure puts 40 back.
void BaseRefreshableTableViewController::loadingMoreStep() {
  if (failedSinceAsked_) {
    // The failed page is asked for again; a failed refresh leaves the old rows, and their start.
    if (startBeforeRefresh_) start_ = *startBeforeRefresh_;
  } else {
    start_ += amount_;
  }
  // Forgotten after each page, or a later failed page would jump back to the start of an old
  // refresh.
  startBeforeRefresh_.reset();
  isLoadingMore_ = false;
}

void BaseRefreshableTableViewController::refreshControlAction() {
  preRefreshTable();
  auto weak = weakAs<BaseRefreshableTableViewController>();
  platform::RunLoop::main().dispatchAfter(kRefreshDelay, [weak] {
    if (auto screen = weak.lock()) screen->refreshingTable();
  });
}

void BaseRefreshableTableViewController::preRefreshTable() {
  if (!shouldEnableLoadingMore()) return;
  // A list that had reached its end is opened again, since the fresh first page may be followed by
  // others.
  loadingComplete_ = false;
  failedSinceAsked_ = false;
  if (loadingMoreCell_) loadingMoreCell_->loading(1);
}

void BaseRefreshableTableViewController::refreshingTable() {
  loadingMoreState_ = false;
  failedSinceAsked_ = false;
  // Must be saved before start is zeroed, as loadingMoreStep restores it when the refresh fails.
  startBeforeRefresh_ = start_;
  start_ = 0;
  loadDataMore(false);
}

void BaseRefreshableTableViewController::askNextPage() {
  loadingMoreState_ = true;
  // The flags are set before the fetch begins. A subclass that answers at once runs
  // loadingMoreStep inside loadDataMore, and setting this afterwards would leave it on and block
  // further asks.
  isLoadingMore_ = true;
  failedSinceAsked_ = false;
  if (loadingMoreCell_) loadingMoreCell_->loading(1);
  loadDataMore(true);
}

namespace {
// The bottom of what is in view, in content coordinates, as the platform compares it.
float visibleBottom(const platform::UIScrollView& scrollView) {
  // With offset 600, height 800 and bottom inset 50 the result is 1350. Callers narrow the content
  // height to float as well, so both sides of the comparison have the same precision.
  return static_cast<float>(scrollView.contentOffset().y + scrollView.bounds().height() -
                            scrollView.contentInset().bottom);
}
}  // namespace

void BaseRefreshableTableViewController::scrollViewWillBeginDragging(platform::UIScrollView& scrollView) {
  if (!shouldEnableLoadingMore()) return;
  // Remembers whether the drag began at the very end. Such a drag does not ask for a page; the
  // next one that begins higher up can.
  inLoadingMoreArea_ = visibleBottom(scrollView) >= static_cast<float>(scrollView.contentSize().height);
}

void BaseRefreshableTableViewController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  // A list that takes text lets the keyboard go as soon as it scrolls.
  if (dynamic_cast<KeyboardInvoke*>(this) && isViewLoaded()) view()->endEditing(true);
  if (!shouldEnableLoadingMore()) return;
  // With content 1350 high, asking starts at a visible bottom of 1353. One pull sends many scroll
  // events, and isLoadingMore_ lets just the first of them ask.
  if (visibleBottom(scrollView) >= static_cast<float>(scrollView.contentSize().height + kLoadingMorePull) &&
      !isLoadingMore_ && !inLoadingMoreArea_ && !loadingComplete_) {
    askNextPage();
  }
}

}  // namespace zelvo
