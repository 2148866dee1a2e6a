/*
 * Runs a paged table of JSON records whose pages come from a replaceable block. A request goes
 * through fetch to the block, and its completion leads to pageArrived, which replaces the rows for
 * a first page or appends to them for a next one. Two flags, inLoadingMore_ and inRefresh_, keep
 * the two kinds from overlapping; a first page asked for through fetchingData during a next page
 * is put aside with its paging state and asked for afterwards. Rows are drawn and measured from
 * the same records by item style. A long press leads through a dialog and an action block to the
 * removal of one record, which is found by value and not by row.
 */
#include "src/community/screens/community_list_controller.h"

#include <utility>

#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/bar_items.h"
#include "src/community/screens/my_qa_cell.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/system_tool.h"
#include "src/core/ui/image_async.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/base/themable_extension.h"
#include "src/frame/theme/theme.h"
#include "src/qa/screens/problem_answer_controller.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "src/qa/screens/qa_list_cells.h"
#include "src/qa/qa_records.h"

namespace zelvo {

using nlohmann::json;
using platform::NSIndexPath;
using platform::UITableView;
using platform::UITableViewCell;

namespace {
constexpr std::uint32_t kTint = 0xFF00BFFF;
constexpr double kNightTintAlpha = 0.6;
constexpr double kSideRoom = 24;
constexpr std::int64_t kConfirmButton = 1;
constexpr std::int32_t kOwnPictureMode = 1;
constexpr const char* kEditTitle = "编辑";
constexpr const char* kDoneTitle = "完成";

bool isNight() { return Theme::defaultThemeManager().isNight(); }

platform::UIColor tint() {
  const auto colour = ColorTool::colorFromHex(kTint);
  return isNight() ? colour.colorWithAlphaComponent(kNightTintAlpha) : colour;
}

// The old model that shows an overlay while a next page loads.
bool isOldModel() { return SystemTool::getCurrentModelName().starts_with("iPhone3"); }

// The value when it is a text, else null: the content block takes texts only.
json textField(const json& record, const char* key) {
  json value = field(record, key);
  return value.is_string() ? value : json();
}

bool isSolved(const json& record) { return platform::intValue(field(record, "status")) == 1; }

std::string relativeTime(const json& record) {
  return DateTool::relativeDateFromTime(platform::unsignedLongLongValue(field(record, "timestamp")));
}

// An own record's tag: its own, else its subject's name, else "其他".
std::string ownTag(const json& record) {
  // An empty string counts as missing. A record with tag "" and a known kemu shows that subject's
  // name, and a kemu that has no name falls through to the last line.
  if (auto tag = platform::stringValue(field(record, "tag")); tag && !tag->empty()) return *tag;
  if (auto kemu = platform::stringValue(field(record, "kemu")); kemu && !kemu->empty()) {
    if (auto name = ZelvoKemu::getChineseKemu(ZelvoKemu::getIntKemu(*kemu))) return *name;
  }
  return "其他";
}

// Steps both row kinds share: the tint, the panel and the selected background, the margins.
void paintRow(ZVTableViewCell& cell) {
  // Runs each time a cell is dequeued, not once when it is made, because these colours depend on
  // the theme at that moment.
  cell.setTintColor(tint());
  cell.setBackgroundColor(themeColor(ThemeColor::Panel));
  auto selected = std::make_shared<platform::UIView>(cell.bounds());
  selected->setBackgroundColor(themeColor(ThemeColor::Page));
  cell.setSelectedBackgroundView(selected);
  cell.setLayoutMargins({});
  cell.setSeparatorInset({0, 12, 0, 12});
}
}  // namespace

std::shared_ptr<CommunityListController> CommunityListController::initWithFetchDataBlock(FetchDataBlock block,
                                                                                        std::int32_t itemStyle) {
  auto list = std::make_shared<CommunityListController>();
  list->itemStyle_ = itemStyle;
  // Loading the view asks for nothing by itself unless this flag is turned on again before
  // viewDidLoad. Without a block the amount is left alone too, and loadDataMore and fetch return
  // at once.
  list->shouldFetchDataWhenPush_ = false;
  if (block) {
    list->setAmount(kPageAmount);
    list->fetchDataBlock_ = std::move(block);
  }
  return list;
}

void CommunityListController::viewDidLoad() {
  BaseRefreshableTableViewController::viewDidLoad();
  UIViewControllerThemable::of(*this).theme_viewDidLoad();
  tableView()->setFrame(view()->frame());
  inLoadingMore_ = false;
  inRefresh_ = false;
  tableView()->setBackgroundColor(themeColor(ThemeColor::Panel));
  registerCell<QAListCell>(*tableView());
  registerCell<MyQACell>(*tableView());
  // This flag and the two tested below are read here, so they have to be set before the view loads
  // to have an effect in this method.
  if (shouldEnableLongPress_) {
    auto weak = weakAs<CommunityListController>();
    auto press = std::make_shared<platform::UILongPressGestureRecognizer>();
    press->setMinimumPressDuration(kLongPressDuration);
    // The table keeps the recognizer and the list keeps the table, so the handler holds the list
    // weakly to avoid a cycle.
    press->addTarget(weak, [weak](platform::UIGestureRecognizer& recognizer) {
      if (auto list = weak.lock()) list->handleTableViewLongPress(recognizer);
    });
    tableView()->addGestureRecognizer(press);
  }
  if (shouldEnableEditing_) {
    navigationItem().setRightBarButtonItem(platform::UIBarButtonItem::itemWithTitle(
        kEditTitle, platform::UIBarButtonItemStyle::Bordered, lifeToken(),
        [this](platform::UIBarButtonItem&) { rightBarButtonClick(); }));
  }
  // Stays last: fetch sets inRefresh_, which the reset above would otherwise clear while the page
  // is on its way, and the cells have to be registered before rows arrive.
  if (shouldFetchDataWhenPush_) fetch(Page::First);
}

void CommunityListController::fetchingData() {
  // The page on its way would land after the first page and be added to it.
  if (inLoadingMore_) {
    // The start and the cursor are saved as they stand now, because the page on its way can move
    // the cursor when it lands. A second call in the meantime overwrites the first, so one first
    // page follows however many were asked for.
    firstPageAfterNextPage_ = PagingState{start(), cachedLastCursorId_};
    return;
  }
  preRefreshTable();
  fetch(Page::Refresh);
}

void CommunityListController::fetchFirstPageAskedMeanwhile() {
  // Emptied before fetchingData runs, so one saved request is asked for once. Callers clear
  // inLoadingMore_ beforehand; with the flag still set, fetchingData would only save the request
  // again.
  auto paging = std::exchange(firstPageAfterNextPage_, std::nullopt);
  if (!paging) return;
  setStart(paging->start);
  cachedLastCursorId_ = paging->cursor;
  fetchingData();
}

void CommunityListController::refreshingTable() {
  // A pull while a next page is on its way would ask from 0 what is listed already: it ends at
  // once and the page's start stands.
  if (inLoadingMore_) {
    if (refreshControl()) refreshControl()->endRefreshing();
    return;
  }
  BaseRefreshableTableViewController::refreshingTable();
}

void CommunityListController::loadDataMore(bool more) {
  if (!fetchDataBlock_) return;
  if (more) {
    // A next page is turned down while a first page is on its way, since that page will replace
    // the very rows the next one would follow.
    if (inRefresh_) {
      setIsLoadingMore(false);
      return;
    }
    fetch(Page::Next);
    return;
  }
  // The reverse case: a refresh during a next page only ends the spinner, because the late page
  // would be added to the fresh rows.
  if (inLoadingMore_) {
    if (refreshControl()) refreshControl()->endRefreshing();
    return;
  }
  fetch(Page::Refresh);
}

void CommunityListController::fetch(Page page) {
  if (!fetchDataBlock_) return;
  // The flags are raised before the block is called. A block may complete at once, and pageArrived
  // would then clear a flag that is not yet set, leaving it stuck afterwards.
  if (page == Page::Next) {
    inLoadingMore_ = true;
    if (isOldModel()) showHUDProgressingBarWithTitle("加载更多");
  } else {
    inRefresh_ = true;
  }
  // First and Refresh look the same to the block, with its second argument false; they part only
  // in pageArrived. The weak pointer lets a reply that outlives the list be dropped.
  auto weak = weakAs<CommunityListController>();
  fetchDataBlock_(
      [weak, page](std::optional<std::vector<json>> records, bool success) {
        if (auto list = weak.lock()) list->pageArrived(page, std::move(records), success);
      },
      page == Page::Next, start(), amount());
}

void CommunityListController::pageArrived(Page page, std::optional<std::vector<json>> records, bool success) {
  // No records at all counts as 0. If amount() is 20, a page of 12 switches the load-more state to
  // 0 after a success and to 2 after a failure, while a full page of 20 leaves the state as it is.
  const auto count = static_cast<std::int64_t>(records ? records->size() : 0);
  if (count < amount()) switchLoadingMoreState(success ? 0 : 2);
  if (page == Page::Next) {
    if (records && !records->empty()) appendPage(std::move(*records));
    if (isOldModel()) {
      auto weak = weakAs<CommunityListController>();
      platform::RunLoop::main().dispatchAfter(kOldModelStepDelay, [weak] {
        if (auto list = weak.lock()) {
          list->loadingMoreStep();
          list->dismissHUDProgressingBarWithSuccess("加载完毕");
          list->fetchFirstPageAskedMeanwhile();
        }
      });
      platform::RunLoop::main().dispatchAfter(kOldModelOverlayEnd, [weak] {
        if (auto list = weak.lock()) list->dismissHUDProgressingBarWithSuccess("加载完毕");
      });
      // Cleared right away, ahead of the delayed step above, so that fetchFirstPageAskedMeanwhile
      // finds no page on its way from this request.
      inLoadingMore_ = false;
      return;
    }
    loadingMoreStep();
    // Has to be cleared before the next call, which goes through fetchingData and would otherwise
    // put the saved request aside again.
    inLoadingMore_ = false;
    fetchFirstPageAskedMeanwhile();
    return;
  }

  // Rows are replaced whatever the outcome, so a reply without records leaves an empty list.
  setDatas(records ? std::move(*records) : std::vector<json>{});
  if (page == Page::Refresh) {
    tableView()->setContentOffset({0, 0}, false);
    tableView()->reloadData();
    if (isOldModel()) {
      auto weak = weakAs<CommunityListController>();
      platform::RunLoop::main().dispatchAfter(kOldModelStepDelay, [weak] {
        if (auto list = weak.lock()) list->tableView()->scrollRectToVisible(platform::CGRect::make(0, 0, 1, 1), true);
      });
    }
    if (refreshControl()) refreshControl()->endRefreshing();
  } else {
    tableView()->reloadData();
  }
  loadingMoreStep();
  // A failed first page still replaced the rows: the next page follows what is listed now.
  if (!success) setStart(count);
  inRefresh_ = false;
  if (page == Page::First) isFirstTimeLoading_ = true;
}

// Expects the load-more row to stand at index old. With 20 records listed and 3 added, row 20 is
// reloaded and rows 21 to 23 are inserted, so the table goes from 21 rows to 24 and the load-more
// row ends at 23.
void CommunityListController::appendPage(std::vector<json> records) {
  const auto old = static_cast<std::int64_t>(recordCount());
  const auto added = static_cast<std::int64_t>(records.size());
  if (!datas()) datas() = std::vector<json>{};
  datas()->insert(datas()->end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
  // The former load-more row becomes the first new record; the rest come after it.
  std::vector<NSIndexPath> inserted;
  for (std::int64_t row = old + 1; row <= old + added; ++row) inserted.push_back({0, row});
  auto& table = *tableView();
  // The records are already in datas() here, because the table compares its row count with the
  // data source when the updates end and raises an error if they disagree.
  table.beginUpdates();
  table.reloadRowsAtIndexPaths({{0, old}}, platform::UITableViewRowAnimation::Fade);
  table.insertRowsAtIndexPaths(inserted, platform::UITableViewRowAnimation::Fade);
  table.endUpdates();
}

// The pointer leads into datas() and is good only until the records change, so code that waits for
// a dialog or a reply has to copy the record. The load-more row sits at index recordCount() and
// gives null, as does any row of an empty list; the test comes before datas() is dereferenced.
const json* CommunityListController::recordAt(const NSIndexPath& indexPath) {
  if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(recordCount())) {
    return nullptr;
  }
  return &(*datas())[static_cast<std::size_t>(indexPath.row)];
}

// Compares whole records. Of two equal ones the first is found, and a record with even one changed
// field counts as gone.
std::optional<std::size_t> CommunityListController::rowOfRecord(const json& record) {
  for (std::size_t row = 0; row < recordCount(); ++row) {
    if ((*datas())[row] == record) return row;
  }
  return std::nullopt;
}

std::shared_ptr<UITableViewCell> CommunityListController::tableViewNormalCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  // Null for the load-more row, which has no record behind it.
  const json* record = recordAt(indexPath);
  if (!record) return nullptr;
  return itemStyle_ == kOwnStyle ? ownCell(tableView, *record) : communityCell(tableView, *record);
}

std::shared_ptr<UITableViewCell> CommunityListController::communityCell(UITableView& tableView, const json& record) {
  auto cell = dequeueCell<QAListCell>(tableView);
  paintRow(*cell);
  cell->tagLabel()->setText(textOf(record, "tag"));
  // A reused cell still holds the avatar of its former row; it is cleared so that this picture
  // does not show while the new one loads.
  cell->avatar()->setImage(nullptr);
  ImageAsync::defaultImageLoader().setImage(cell->avatar(), textOf(record, "avatar_url"));
  cell->userNameLabel()->setText(textOf(record, "username"));
  cell->timestampLabel()->setText(relativeTime(record));
  cell->answerCountLabel()->setText(textOf(record, "solutions_total"));
  auto block = cell->listContentView();
  block->setTitleColor(themeColor(ThemeColor::Spare));
  block->setContentColor(themeColor(ThemeColor::Text));
  for (const auto& label : {cell->userNameLabel(), cell->timestampLabel(), cell->answerCountLabel()})
    label->setTextColor(themeColor(ThemeColor::SecondaryText));
  // The width, the room at the sides and the texts have to match tableViewHeightForRowAtIndexPath.
  // A table 320 wide gives the block 296 in both places.
  block->configContentWithTitle(textField(record, "title"), textField(record, "content"), textField(record, "img_url"),
                                isSolved(record), true,
                                {tableView.bounds().width() - kSideRoom, QAListContentView::kUnbounded});
  const double alpha = Theme::defaultThemeManager().nightMixedAlpha();
  // The picture exists only while the record has one.
  if (auto picture = block->imageView()) picture->setAlpha(alpha);
  cell->answerCountIcon()->setAlpha(alpha);
  cell->timestampIcon()->setAlpha(alpha);
  cell->avatar()->setAlpha(alpha);
  cell->setNeedsLayout();
  return cell;
}

std::shared_ptr<UITableViewCell> CommunityListController::ownCell(UITableView& tableView, const json& record) {
  auto cell = dequeueCell<MyQACell>(tableView);
  paintRow(*cell);
  cell->tagLabel()->setText(ownTag(record));
  cell->timestampLabel()->setText(relativeTime(record));
  // A record with a solution_id shows its number of comments, and one without it the number of
  // solutions.
  cell->commentCountLabel()->setText(textOf(record, record.contains("solution_id") ? "comments_total" : "solutions_total"));
  const double alpha = Theme::defaultThemeManager().nightMixedAlpha();
  cell->commentIcon()->setAlpha(alpha);
  cell->dateIcon()->setAlpha(alpha);
  auto block = cell->listContentView();
  block->setTitleColor(themeColor(ThemeColor::Spare));
  block->setContentColor(themeColor(ThemeColor::Text));
  cell->timestampLabel()->setTextColor(themeColor(ThemeColor::SecondaryText));
  cell->commentCountLabel()->setTextColor(themeColor(ThemeColor::SecondaryText));
  // Set before the block is configured, in the same order as in the height calculation, so that
  // drawing and measuring use one picture mode.
  block->setImagePresentMode(kOwnPictureMode);
  block->configContentWithTitle(field(record, "title"), field(record, "content"), field(record, "img_url"),
                                isSolved(record), true,
                                {tableView.bounds().width() - kSideRoom, QAListContentView::kUnbounded});
  cell->setNeedsLayout();
  return cell;
}

double CommunityListController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  const json* record = recordAt(indexPath);
  if (!record) return BaseRefreshableTableViewController::tableViewHeightForRowAtIndexPath(tableView, indexPath);
  // Measures with a throwaway block that is configured but never shown, then adds the margins of
  // the matching cell class. A change to what the cells pass to their block has to be made here as
  // well, or rows come out too tall or too short.
  auto block = std::make_shared<QAListContentView>();
  const platform::CGSize size{tableView.bounds().width() - kSideRoom, QAListContentView::kUnbounded};
  const bool own = itemStyle_ == kOwnStyle;
  if (own) block->setImagePresentMode(kOwnPictureMode);
  const double height = block->configContentWithTitle(textField(*record, "title"), textField(*record, "content"),
                                                      textField(*record, "img_url"), isSolved(*record), true, size);
  return height + (own ? MyQACell::kTop + MyQACell::kBottom : QAListCell::kTop + QAListCell::kBottom);
}

void CommunityListController::tableViewWillDisplayCell(UITableView&, UITableViewCell& cell, const NSIndexPath&) {
  cell.setNeedsDisplay();
  // Marks the layer and then draws it within this call; displayIfNeeded does nothing for a layer
  // that is not marked, so the order matters.
  cell.layer().setNeedsDisplay();
  cell.layer().displayIfNeeded();
}

std::optional<NSIndexPath> CommunityListController::tableViewWillSelectRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  // The highlight put on here is taken off again in tableViewDidSelectRowAtIndexPath.
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) cell->setHighlighted(true, true);
  return indexPath;
}

void CommunityListController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  BaseRefreshableTableViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  auto cell = tableView.cellForRowAtIndexPath(indexPath);
  if (!cell) return;
  cell->setHighlighted(false, true);
  const json* record = recordAt(indexPath);
  // The load-more row ends here: it has no record, and its cell is neither of the two record
  // kinds.
  if (!record || !(std::dynamic_pointer_cast<QAListCell>(cell) || std::dynamic_pointer_cast<MyQACell>(cell))) return;
  std::shared_ptr<ProblemDetailController> screen = shouldFetchOriginalQuestion_
                                                        ? std::make_shared<ProblemAnswerController>()
                                                        : std::make_shared<ProblemDetailController>();
  // The record is handed over before the screen is started, so the screen has it when its view
  // loads.
  screen->setParams(*record);
  UIViewControllerThemable::of(*this).startViewController(screen, true);
}

bool CommunityListController::tableViewCanEditRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  // With ten records, rows 1 to 9 can be edited; the upper bound keeps the load-more row out.
  return indexPath.row >= 1 && indexPath.row < static_cast<std::int64_t>(recordCount());
}

void CommunityListController::rightBarButtonClick() {
  auto button = navigationItem().rightBarButtonItem();
  // The button's title is the only state used: a button reading kEditTitle starts editing and is
  // replaced by one reading kDoneTitle, and the next tap goes back. Changing either title
  // elsewhere would break the switch.
  const bool editing = button && button->title() == std::optional<std::string>(kEditTitle);
  tableView()->setEditing(editing, true);
  navigationItem().setRightBarButtonItem(platform::UIBarButtonItem::itemWithTitle(
      editing ? kDoneTitle : kEditTitle, platform::UIBarButtonItemStyle::Bordered, lifeToken(),
      [this](platform::UIBarButtonItem&) { rightBarButtonClick(); }));
}

void CommunityListController::handleTableViewLongPress(platform::UIGestureRecognizer& recognizer) {
  // One press reports several states as it goes on and ends; reacting to the first alone gives one
  // dialog for each press.
  if (recognizer.state() != platform::UIGestureRecognizerState::Began) return;
  auto indexPath = tableView()->indexPathForRowAtPoint(recognizer.locationInView(tableView().get()));
  const json* record = indexPath ? recordAt(*indexPath) : nullptr;
  if (!record) return;
  // Copied, because the rows may change while the dialog is up and a pointer from recordAt would
  // then dangle.
  indicatedRecord_ = *record;
  auto alert = std::make_shared<platform::UIAlertView>(
      longPressTitle_, std::nullopt, weakAs<platform::UIAlertViewDelegate>(),
      "取消", std::vector<std::string>{"确定"});
  alert->show();
}

void CommunityListController::alertViewClickedButtonAtIndex(platform::UIAlertView&, std::int64_t buttonIndex) {
  // Taken out and reset on any button, cancel included, so a later dialog cannot act on an old
  // record. The reset is needed because moving from an optional leaves it holding a value.
  auto record = std::move(indicatedRecord_);
  indicatedRecord_.reset();
  if (buttonIndex != kConfirmButton || !record || !longPressActionBlock_) return;
  // The record may have left the list while the dialog was up; another one is never deleted.
  auto row = rowOfRecord(*record);
  if (!row) return;
  auto weak = weakAs<CommunityListController>();
  // The reply carries a copy of the record and not its row, since rows may shift before it comes.
  // Any result other than 0 leaves the list as it is.
  longPressActionBlock_(*record, static_cast<std::int64_t>(*row), [weak, record = *record](std::int64_t result, std::int64_t) {
    auto list = weak.lock();
    if (list && result == 0) list->recordDeleted(record);
  });
}

void CommunityListController::recordDeleted(const json& record) {
  // Found again: a page may have landed while the deletion was on its way.
  auto row = rowOfRecord(record);
  if (!row) return;
  auto& table = *tableView();
  // Read before the record is erased, so it still counts the load-more row. With one record left
  // it is 2, and rows 0 and 1 go together; with three records only the row of the deleted one
  // goes.
  const std::int64_t rowsBefore = table.numberOfRowsInSection(0);
  datas()->erase(datas()->begin() + static_cast<std::ptrdiff_t>(*row));
  std::vector<NSIndexPath> gone{{0, static_cast<std::int64_t>(*row)}};
  if (datas()->empty()) {
    // The load-more row goes with the last record.
    gone.clear();
    for (std::int64_t other = 0; other < rowsBefore; ++other) gone.push_back({0, other});
  }
  table.beginUpdates();
  table.deleteRowsAtIndexPaths(gone, platform::UITableViewRowAnimation::Automatic);
  table.endUpdates();
}

}  // namespace zelvo
