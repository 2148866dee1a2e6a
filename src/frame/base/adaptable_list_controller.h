#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/ui/table_view.h"
#include "src/controls/cell_protocol.h"
#include "src/frame/base/themable_table_view_controller.h"

namespace zelvo {

// A paged list that a host screen configures wholly from outside: callables make its cells and
// fetch its pages. The host fills them after making the list and before its view loads.
class AdaptableListController : public ThemableTableViewController, public CellUpdateDelegate {
 public:
  // A fetched page: the rows (a JSON array; null or anything else is a failure) and whether the
  // fetch succeeded.
  using PageFetched = std::function<void(const nlohmann::json& rows, bool success)>;
  using DataFetchBlock = std::function<void(PageFetched completion, std::int32_t start, std::int32_t amount)>;

  // How cells are made; an empty slot is skipped.
  struct Adapter {
    // Once, when the view loads (registers cell builders, for example).
    std::function<void(platform::UITableView&)> tableSetUp;
    std::function<std::shared_ptr<platform::UITableViewCell>(AdaptableListController&, const platform::NSIndexPath&,
                                                             platform::UITableView&, const nlohmann::json& row)>
        cellMaker;
    std::function<platform::UIEdgeInsets(const platform::NSIndexPath&, platform::UITableViewCell&)> separatorInset;
  };

  AdaptableListController() { setAmount(20); }

  bool shouldFetchDataWhenPush() const { return shouldFetchDataWhenPush_; }
  void setShouldFetchDataWhenPush(bool fetch) { shouldFetchDataWhenPush_ = fetch; }
  // Kept for the host screen; the list does not act on them.
  std::int32_t cellAction() const { return cellAction_; }
  void setCellAction(std::int32_t action) { cellAction_ = action; }
  std::int32_t cellActionStyle() const { return cellActionStyle_; }
  void setCellActionStyle(std::int32_t style) { cellActionStyle_ = style; }
  const std::function<void()>& cellActionBlock() const { return cellActionBlock_; }
  void setCellActionBlock(std::function<void()> block) { cellActionBlock_ = std::move(block); }
  const DataFetchBlock& dataFetchBlock() const { return dataFetchBlock_; }
  void setDataFetchBlock(DataFetchBlock block) { dataFetchBlock_ = std::move(block); }
  Adapter& adapter() { return adapter_; }

  // Nothing.
  void rewindFetchingCount() {}
  // A row in view is measured again, with the change animated; any other row, and the section,
  // are ignored.
  void cellNeedsUpdateForRow(std::int64_t row, std::int64_t section) override;

  bool loadingMoreEnabled() const override { return true; }
  void viewDidLoad() override;
  void doLoadingMore(PageCompletion completion) override;
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;

 private:
  bool shouldFetchDataWhenPush_ = false;
  std::int32_t cellAction_ = 0;
  std::int32_t cellActionStyle_ = 0;
  std::function<void()> cellActionBlock_;
  DataFetchBlock dataFetchBlock_;
  Adapter adapter_;
};

}  // namespace zelvo
