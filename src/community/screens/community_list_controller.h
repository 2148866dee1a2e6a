#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/gestures.h"
#include "platform/ui/table_view.h"
#include "src/frame/base/base_refreshable_table_view_controller.h"

namespace zelvo {

// A paged list of problem or answer records whose pages come from its maker's fetch block: as
// community rows (QAListCell) or as the user's own rows (MyQACell). A tapped row opens the
// problem screen with the record; a long press may delete the record through the maker's block.
class CommunityListController : public BaseRefreshableTableViewController, public platform::UIAlertViewDelegate {
 public:
  // (records, or none; whether the fetch succeeded).
  using FetchCompletion = std::function<void(std::optional<std::vector<nlohmann::json>> records, bool success)>;
  // (completion, more, start, amount): fetches amount records from start, then completes once.
  using FetchDataBlock = std::function<void(FetchCompletion completion, bool more, std::int64_t start, std::int64_t amount)>;
  // (0 when the record was deleted, the row given).
  using DeletionCompletion = std::function<void(std::int64_t result, std::int64_t row)>;
  using LongPressActionBlock =
      std::function<void(const nlohmann::json& record, std::int64_t row, DeletionCompletion completion)>;

  static constexpr std::int32_t kCommunityStyle = 0;
  static constexpr std::int32_t kOwnStyle = 1;
  static constexpr std::int64_t kPageAmount = 10;
  static constexpr double kLongPressDuration = 1.0;
  // What an old model does around a next page.
  static constexpr double kOldModelStepDelay = 0.5;
  static constexpr double kOldModelOverlayEnd = 4;

  static std::shared_ptr<CommunityListController> initWithFetchDataBlock(FetchDataBlock block, std::int32_t itemStyle);

  const FetchDataBlock& fetchDataBlock() const { return fetchDataBlock_; }
  void setFetchDataBlock(FetchDataBlock block) { fetchDataBlock_ = std::move(block); }
  std::int32_t itemStyle() const { return itemStyle_; }
  void setItemStyle(std::int32_t style) { itemStyle_ = style; }
  bool shouldFetchDataWhenPush() const { return shouldFetchDataWhenPush_; }
  void setShouldFetchDataWhenPush(bool fetch) { shouldFetchDataWhenPush_ = fetch; }
  bool shouldEnableLongPress() const { return shouldEnableLongPress_; }
  void setShouldEnableLongPress(bool enable) { shouldEnableLongPress_ = enable; }
  const std::optional<std::string>& longPressTitle() const { return longPressTitle_; }
  void setLongPressTitle(std::optional<std::string> title) { longPressTitle_ = std::move(title); }
  const LongPressActionBlock& longPressActionBlock() const { return longPressActionBlock_; }
  void setLongPressActionBlock(LongPressActionBlock block) { longPressActionBlock_ = std::move(block); }
  bool shouldFetchOriginalQuestion() const { return shouldFetchOriginalQuestion_; }
  void setShouldFetchOriginalQuestion(bool fetch) { shouldFetchOriginalQuestion_ = fetch; }
  bool shouldEnableEditing() const { return shouldEnableEditing_; }
  void setShouldEnableEditing(bool enable) { shouldEnableEditing_ = enable; }
  // The community home's paging cursor; the list does not read it.
  const std::optional<std::string>& cachedLastCursorId() const { return cachedLastCursorId_; }
  void setCachedLastCursorId(std::optional<std::string> cursor) { cachedLastCursorId_ = std::move(cursor); }
  // Set once the fetch made at building has answered.
  bool isFirstTimeLoading() const { return isFirstTimeLoading_; }
  // Kept for the maker; the list uses neither.
  const std::optional<platform::UIColor>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<platform::UIColor> color) { tintColor_ = std::move(color); }
  const FetchCompletion& fetchCompletion() const { return fetchCompletion_; }
  void setFetchCompletion(FetchCompletion completion) { fetchCompletion_ = std::move(completion); }

  // The first page again, as a pull asks it, at the start as it stands. Asked while a next page
  // is on its way, it follows that page, from the start and cursor as they stood when asked.
  void fetchingData();
  void loadDataMore(bool more) override;
  void refreshingTable() override;
  bool shouldEnableLoadingMore() const override { return true; }

  void viewDidLoad() override;
  void rightBarButtonClick();
  void handleTableViewLongPress(platform::UIGestureRecognizer& recognizer);
  void alertViewClickedButtonAtIndex(platform::UIAlertView& alertView, std::int64_t buttonIndex) override;

  std::shared_ptr<platform::UITableViewCell> tableViewNormalCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void tableViewWillDisplayCell(platform::UITableView& tableView, platform::UITableViewCell& cell,
                                const platform::NSIndexPath& indexPath) override;
  std::optional<platform::NSIndexPath> tableViewWillSelectRowAtIndexPath(platform::UITableView& tableView,
                                                                       const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;
  bool tableViewCanEditRowAtIndexPath(platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;

 private:
  enum class Page { First, Refresh, Next };
  void fetch(Page page);
  void pageArrived(Page page, std::optional<std::vector<nlohmann::json>> records, bool success);
  void appendPage(std::vector<nlohmann::json> records);
  // Once the next page is in: the first page asked for meanwhile.
  void fetchFirstPageAskedMeanwhile();
  void recordDeleted(const nlohmann::json& record);
  // The record's row among the listed ones, if it is still listed.
  std::optional<std::size_t> rowOfRecord(const nlohmann::json& record);
  std::size_t recordCount() { return datas() ? datas()->size() : 0; }
  const nlohmann::json* recordAt(const platform::NSIndexPath& indexPath);
  std::shared_ptr<platform::UITableViewCell> communityCell(platform::UITableView& tableView, const nlohmann::json& record);
  std::shared_ptr<platform::UITableViewCell> ownCell(platform::UITableView& tableView, const nlohmann::json& record);

  FetchDataBlock fetchDataBlock_;
  std::int32_t itemStyle_ = kCommunityStyle;
  bool shouldFetchDataWhenPush_ = false;
  bool shouldEnableLongPress_ = false;
  std::optional<std::string> longPressTitle_;
  LongPressActionBlock longPressActionBlock_;
  bool shouldFetchOriginalQuestion_ = false;
  bool shouldEnableEditing_ = false;
  std::optional<std::string> cachedLastCursorId_;
  bool isFirstTimeLoading_ = false;
  std::optional<platform::UIColor> tintColor_;
  FetchCompletion fetchCompletion_;
  bool inRefresh_ = false;
  bool inLoadingMore_ = false;
  struct PagingState {
    std::int64_t start;
    std::optional<std::string> cursor;
  };
  std::optional<PagingState> firstPageAfterNextPage_;
  // The record pressed, not its row: a page or a refresh under the dialog may move the rows.
  std::optional<nlohmann::json> indicatedRecord_;
};

}  // namespace zelvo
