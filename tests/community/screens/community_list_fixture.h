/*
 * Lets a test stand in for the data source of a community list. The blocks given to the list only
 * store what they are asked for, and an answer lands when the test calls a stored completion.
 * open() has to come first, since the other list helpers use the list it makes. A second open()
 * replaces the list but keeps the earlier asks and deletions. The numbered records can be compared
 * whole.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "src/community/screens/community_list_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testkit {

// A problem record as the server sends it, numbered.
inline nlohmann::json problemRecord(int n) {
  // The number also sets solutions_total, so record 7 is p7 with 7 answers; the timestamp is the
  // same for all records.
  return {{"problem_id", "p" + std::to_string(n)},
          {"title", "题目" + std::to_string(n)},
          {"content", "这道题的第" + std::to_string(n) + "问怎么做？"},
          {"tag", "数学"},
          {"username", "同学" + std::to_string(n)},
          {"avatar_url", ""},
          {"timestamp", 1'500'000'000'000LL},
          {"solutions_total", n},
          {"status", 0}};
}
inline std::vector<nlohmann::json> problemRecords(int from, int count) {
  std::vector<nlohmann::json> records;
  // The end is left out: from 10 with count 3 gives p10, p11 and p12.
  for (int n = from; n < from + count; ++n) records.push_back(problemRecord(n));
  return records;
}

// A community list in a navigation controller whose fetch block keeps every ask; the test
// answers an ask by calling its completion.
class CommunityListTest : public AppScreenTest {
 protected:
  struct Ask {
    bool more;
    std::int64_t start;
    std::int64_t amount;
    CommunityListController::FetchCompletion completion;
  };
  // A deletion the block was asked for.
  struct Deletion {
    nlohmann::json record;
    std::int64_t row;
    CommunityListController::DeletionCompletion completion;
  };

  ~CommunityListTest() override {
    // Button 0 cancels, so nothing is deleted on the way out. The loop goes on until no alert is
    // left to be found by a later test.
    for (auto alert = shownAlert(); alert; alert = shownAlert()) alert->dismissWithClickedButtonIndex(0, false);
    navigation.reset();
  }

  // Made as a maker makes it; `configure` sets it up before it loads.
  void open(std::int32_t style, const std::function<void(CommunityListController&)>& configure = nullptr) {
    list = CommunityListController::initWithFetchDataBlock(
        [this](CommunityListController::FetchCompletion completion, bool more, std::int64_t start,
               std::int64_t amount) { asks.push_back({more, start, amount, std::move(completion)}); },
        style);
    list->setShouldFetchDataWhenPush(true);
    list->setShouldEnableLongPress(true);
    list->setLongPressTitle("确定删除？");
    list->setLongPressActionBlock([this](const nlohmann::json& record, std::int64_t row,
                                         CommunityListController::DeletionCompletion completion) {
      deletions.push_back({record, row, std::move(completion)});
    });
    // Runs after the defaults above, so a test can override them, and before the list is shown.
    if (configure) configure(*list);
    navigation = showInNavigation(list);
    settle();
  }
  // Answers the last ask.
  void answer(std::optional<std::vector<nlohmann::json>> records, bool success = true) {
    ASSERT_FALSE(asks.empty());
    // Copied out of the vector first, because an answer may lead to a new ask, and growing the
    // vector could move the stored completion while it runs.
    auto completion = asks.back().completion;
    completion(std::move(records), success);
    settle();
  }

  platform::UITableView& table() { return *list->tableView(); }
  std::int64_t rows() { return table().numberOfRowsInSection(0); }
  // Scrolls from above the end to 10 points past it, as a finger does.
  void scrollToEnd() {
    auto& t = table();
    // With content 1000 high, bounds 600 and no inset, the end is 400 and the scroll goes from 300
    // to 410. Short content starts from 0.
    const double end = t.contentSize().height - t.bounds().height() + t.contentInset().bottom;
    t.setContentOffset({0, std::max(0.0, end - 100)}, false);
    // Setting the offset involves no finger, so the start of the drag is told to the delegate by
    // hand.
    t.delegate()->scrollViewWillBeginDragging(t);
    t.setContentOffset({0, end + 10}, false);
    updateUI();
  }
  void tapFooter() {
    auto& t = table();
    // Calls the delegate directly, so the row need not be on screen. The last row is taken to be
    // the load-more row, so the table must not be empty.
    t.tableDelegate()->tableViewDidSelectRowAtIndexPath(t, {0, rows() - 1});
  }
  std::string footerText() {
    auto footer = list->loadingMoreCell();
    // Keeps a missing row apart from one whose text is empty.
    return footer ? footer->moreLabel()->text().value_or("") : "(no footer)";
  }
  void pull() {
    pan(table(), {100, 100}, {100, 300});
    // The list asks only after its refresh delay, so the loop has to pass it before a test looks
    // at the asks.
    loop().advance(BaseRefreshableTableViewController::kRefreshDelay);
    settle();
  }
  // Scrolls the row into view and holds a press on it past the list's minimum.
  void pressRow(std::int64_t row) {
    table().scrollToRowAtIndexPath({0, row}, platform::UITableViewScrollPosition::Middle, false);
    updateUI();
    auto cell = table().cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell) << row;
    longPress(*cell, CommunityListController::kLongPressDuration + 0.2);
    settle();
  }
  void answerAlert(std::int64_t button) {
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    tap(*alert->buttonViewAtIndex(button));
    settle();
  }
  std::vector<std::string> listedIds() {
    std::vector<std::string> ids;
    for (const auto& record : list->datas().value_or(std::vector<nlohmann::json>{}))
      ids.push_back(record.value("problem_id", record.value("solution_id", "")));
    return ids;
  }

  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<CommunityListController> list;
  std::vector<Ask> asks;
  std::vector<Deletion> deletions;
};

}  // namespace zelvo::testkit
