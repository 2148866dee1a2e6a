#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/table_view_cell.h"
#include "src/frame/base/base_refreshable_table_view_controller.h"

namespace zelvo::testkit {

// A page a scripted list answers with: `rows` rows, or a failure.
struct ScriptedPage {
  int rows = 0;
  bool fails = false;
};

// Rows "行 <n>" from `from`.
inline std::vector<nlohmann::json> fixtureRows(std::int64_t from, int count) {
  std::vector<nlohmann::json> rows;
  for (int i = 0; i < count; ++i) rows.push_back("行 " + std::to_string(from + i));
  return rows;
}

// A refreshable list that pages as the base expects of a subclass, answering each ask 0.5 s
// later with the next scripted page; an ask with no page scripted waits.
class ScriptedRefreshableList : public BaseRefreshableTableViewController {
 public:
  static constexpr double kAnswerDelay = 0.5;
  bool loadingMore = true;
  std::deque<ScriptedPage> script;
  // (more, start) of every ask.
  std::vector<std::pair<bool, std::int64_t>> asks;

  bool shouldEnableLoadingMore() const override { return loadingMore; }
  std::shared_ptr<platform::UITableViewCell> tableViewNormalCellForRowAtIndexPath(
      platform::UITableView&, const platform::NSIndexPath& indexPath) override {
    auto cell = std::make_shared<platform::UITableViewCell>();
    cell->textLabel()->setText((*datas())[static_cast<std::size_t>(indexPath.row)].get<std::string>());
    return cell;
  }
  void loadDataMore(bool more) override {
    asks.emplace_back(more, start());
    if (script.empty()) return;
    ScriptedPage page = script.front();
    script.pop_front();
    std::weak_ptr<ScriptedRefreshableList> weak = sharedAs<ScriptedRefreshableList>();
    std::int64_t from = more ? start() : 0;
    platform::RunLoop::main().dispatchAfter(kAnswerDelay, [weak, more, from, page] {
      if (auto list = weak.lock()) list->arrive(more, from, page);
    });
  }

  void arrive(bool more, std::int64_t from, const ScriptedPage& page) {
    if (page.fails) {
      switchLoadingMoreState(2);
    } else {
      auto rows = fixtureRows(from, page.rows);
      if (!more || !datas()) datas() = rows;
      else datas()->insert(datas()->end(), rows.begin(), rows.end());
      if (page.rows < amount()) switchLoadingMoreState(0);
    }
    loadingMoreStep();
    if (!more && refreshControl()) refreshControl()->endRefreshing();
    tableView()->reloadData();
  }
};

}  // namespace zelvo::testkit
