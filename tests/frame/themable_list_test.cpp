/*
 * Checks paging in two kinds of themable list: one where the test completes each page by hand, and
 * one whose host supplies pages through a fetch block. In both, coming to rest at the end of the
 * table starts a fetch, a lock holds back further ones, and the completion moves the start
 * position and sets the footer's text. Completions take full effect when the main queue runs, so
 * the tests advance the loop before they read the footer or scroll again. The last tests cover row
 * heights and measuring a row again.
 */
#include <gtest/gtest.h>

#include <deque>

#include "platform/graphics/text_measurer.h"
#include "src/controls/list_cells.h"
#include "src/frame/base/adaptable_list_controller.h"
#include "tests/frame/list_fixture.h"
#include "tests/frame/screen_fixture.h"

namespace zelvo {
namespace {

using platform::NSIndexPath;
using testkit::ScriptedPage;

// A themable table whose pages the test completes by hand.
class HandPagedTable : public ThemableTableViewController {
 public:
  bool loadingMoreEnabled() const override { return true; }
  // Keeps the completion without calling it, so the list stays in its loading state for as long as
  // the test wants. A further fetch would replace the one kept here.
  void doLoadingMore(PageCompletion completion) override {
    ++fetches;
    pending = std::move(completion);
  }
  int fetches = 0;
  PageCompletion pending;
};

class ThemableListTest : public testkit::ScreenFixture {
 protected:
  // Scrolling comes to rest with the bottom of the view `gap` points above the end.
  void restAt(platform::UITableView& table, double gap) {
    // Solves for the offset at which the bottom of the view, less its inset, is `gap` above the
    // end. With content of 1000, a view of 600, an inset of 50 and no gap this gives 1000 - 600 +
    // 50 = 450, and 450 + 600 - 50 is 1000 again.
    table.setContentOffset({0, table.contentSize().height - gap - table.bounds().height() + table.contentInset().bottom},
                           false);
    testkit::updateUI();
    // Setting the offset without animation involves no deceleration, so the delegate is told of
    // the ending by hand.
    table.delegate()->scrollViewDidEndDecelerating(table);
  }
};

TEST_F(ThemableListTest, NoRowsWithoutDataAndTheFooterAloneForAnEmptyList) {
  auto list = std::make_shared<HandPagedTable>();
  showInNavigation(list);
  auto& table = *list->tableView();
  // No data yet is different from an empty list: without data even the footer row is missing,
  // while an empty list has the footer as its one row.
  EXPECT_EQ(table.numberOfRowsInSection(0), 0);
  list->datas() = std::vector<nlohmann::json>{};
  table.reloadData();
  ASSERT_EQ(table.numberOfRowsInSection(0), 1);
  settle();
  EXPECT_EQ(table.cellForRowAtIndexPath({0, 0}), list->loadingMoreCell());
  EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).height(), 44);
}

TEST_F(ThemableListTest, EachCompletionMovesStartAndSetsTheFooterByItsState) {
  // State 1 offers more, 0 ends the list and 2 asks for a retry; 5 stands for a state outside
  // these, which leaves the loading text but still frees the lock.
  struct Case {
    std::int32_t state;
    std::int32_t rows;
    const char* footer;
    bool fetchesAgain;
  } cases[] = {
      {1, 20, "加载更多", true},
      {0, 3, "全部加载完成", false},
      {2, 0, "点击重试", true},
      {5, 7, "正在加载...", true},
  };
  for (const auto& c : cases) {
    // A new list for each case, so fetches and start both begin at zero.
    auto list = std::make_shared<HandPagedTable>();
    list->datas() = testkit::fixtureRows(0, 30);
    showInNavigation(list);
    auto& table = *list->tableView();
    restAt(table, 0);
    ASSERT_EQ(list->fetches, 1);
    EXPECT_EQ(list->loadingMoreCell()->label()->text(), "正在加载...");
    // The start moves by the number of rows reported, from 0 to 20 in the first case. The 30 rows
    // put in directly do not count towards it.
    list->pending(c.state, c.rows);
    EXPECT_EQ(list->start(), c.rows) << c.state;  // at once
    restAt(table, 0);
    EXPECT_EQ(list->fetches, 1) << "the lock holds until the main queue runs";
    loop().advance(0.01);
    EXPECT_EQ(list->loadingMoreCell()->label()->text(), c.footer) << c.state;
    // Now that the lock is gone, another rest at the end fetches again, except after state 0,
    // which ends paging for good.
    restAt(table, 0);
    EXPECT_EQ(list->fetches, c.fetchesAgain ? 2 : 1) << c.state;
  }
}

TEST_F(ThemableListTest, TwoScrollEndingsFetchOnePageAndOnlyAtTheEnd) {
  auto list = std::make_shared<HandPagedTable>();
  list->datas() = testkit::fixtureRows(0, 30);
  showInNavigation(list);
  auto& table = *list->tableView();
  // One point short of the end is not the end, so nothing is fetched.
  restAt(table, 1);
  EXPECT_EQ(list->fetches, 0);
  restAt(table, 0);
  // A second kind of scroll ending, while the first page is still pending; the lock must cover
  // both.
  table.delegate()->scrollViewDidEndScrollingAnimation(table);
  EXPECT_EQ(list->fetches, 1);
}

// A host's adaptable list answering each fetch at once from a scripted table of pages.
class AdaptableListTest : public testkit::ScreenFixture {
 protected:
  std::shared_ptr<AdaptableListController> makeList(bool fetchOnLoad) {
    auto list = std::make_shared<AdaptableListController>();
    list->setShouldFetchDataWhenPush(fetchOnLoad);
    // The block captures the fixture, whose script and record have to outlive the list. Each
    // request is recorded before it is answered, so held and failed ones count too.
    list->setDataFetchBlock([this](AdaptableListController::PageFetched done, std::int32_t start, std::int32_t amount) {
      fetched.emplace_back(start, amount);
      if (holdFetches) {
        held = std::move(done);
        return;
      }
      ScriptedPage page = script.empty() ? ScriptedPage{} : script.front();
      // The front may only be taken from a script that has pages left; once it is used up, further
      // fetches get a default page.
      if (!script.empty()) script.pop_front();
      if (page.fails) return done(nullptr, false);
      // Rows are made from the requested start, so successive pages continue one another.
      auto rows = testkit::fixtureRows(start, page.rows);
      done(nlohmann::json(rows), true);
    });
    // The cell class has to be registered with the table before cellMaker can dequeue it by its
    // identifier.
    list->adapter().tableSetUp = [](platform::UITableView& table) { registerCell<CommonTextCell>(table); };
    list->adapter().cellMaker = [](AdaptableListController&, const NSIndexPath&, platform::UITableView& table,
                                   const nlohmann::json& row) {
      auto cell = std::dynamic_pointer_cast<CommonTextCell>(table.dequeueReusableCellWithIdentifier("CommonTextCell"));
      cell->label()->setText(row.get<std::string>());
      return cell;
    };
    list->adapter().separatorInset = [](const NSIndexPath&, platform::UITableViewCell&) {
      return platform::UIEdgeInsets{0, 12, 0, 0};
    };
    return list;
  }
  void restAtEnd(AdaptableListController& list) {
    auto& table = *list.tableView();
    // A list shorter than the view would give a negative offset: content of 100 in a view of 600
    // gives -500, which becomes 0.
    table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height() +
                                                 table.contentInset().bottom)},
                           false);
    testkit::updateUI();
    table.delegate()->scrollViewDidEndDecelerating(table);
    // Lets the queued completion run and then lays out again, so callers can read the new footer
    // and rows straight away.
    loop().advance(0.01);
    testkit::updateUI();
  }
  std::deque<ScriptedPage> script;
  std::vector<std::pair<std::int32_t, std::int32_t>> fetched;
  bool holdFetches = false;
  AdaptableListController::PageFetched held;
};

TEST_F(AdaptableListTest, PagesSetTheFooterByTheirSize) {
  // A full page of 20 means there may be more, the third fetch fails, and 19 rows are fewer than
  // the 20 asked for, so they end the list.
  script = {{20}, {20}, {0, true}, {19}};
  auto list = makeList(true);
  showInNavigation(list);
  settle();
  EXPECT_EQ(list->datas()->size(), 20u);
  EXPECT_EQ(list->start(), 20);
  // The first page leaves the footer as it was made.
  EXPECT_EQ(list->loadingMoreCell()->label()->text(), "加载更多");
  EXPECT_EQ(list->tableView()->backgroundColor(), platform::UIColor::clearColor());

  restAtEnd(*list);
  EXPECT_EQ(list->loadingMoreCell()->label()->text(), "加载更多");
  EXPECT_EQ(list->start(), 40);
  // The failed fetch adds no rows and leaves the start at 40, so the retry asks for the same page
  // again: (40, 20) appears twice in the record.
  restAtEnd(*list);
  EXPECT_EQ(list->loadingMoreCell()->label()->text(), "点击重试");
  EXPECT_EQ(list->datas()->size(), 40u);
  EXPECT_EQ(list->start(), 40);
  restAtEnd(*list);
  EXPECT_EQ(list->loadingMoreCell()->label()->text(), "全部加载完成");
  EXPECT_EQ(list->datas()->size(), 59u);
  EXPECT_EQ(fetched, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 20}, {20, 20}, {40, 20}, {40, 20}}));
  // After the short page the list is complete, and reaching the end must not start a fifth fetch.
  restAtEnd(*list);
  EXPECT_EQ(fetched.size(), 4u);

  // The host's cells, with the host's separator inset and no margins.
  auto cell = list->tableView()->cellForRowAtIndexPath(list->tableView()->indexPathsForVisibleRows().front());
  ASSERT_TRUE(std::dynamic_pointer_cast<CommonTextCell>(cell));
  EXPECT_EQ(cell->separatorInset().left, 12);
  EXPECT_EQ(cell->layoutMargins().left, 0);
}

TEST_F(AdaptableListTest, AScrollEndDuringTheFirstFetchFetchesNothing) {
  holdFetches = true;
  auto list = makeList(true);
  showInNavigation(list);
  ASSERT_EQ(fetched.size(), 1u);
  // The fetch made on loading takes the same lock as one made by scrolling, so this ending is
  // ignored.
  restAtEnd(*list);
  EXPECT_EQ(fetched.size(), 1u);
  // Delivers the held first page. Only after it has been taken in can scrolling to the end fetch
  // the second.
  held(nlohmann::json(testkit::fixtureRows(0, 20)), true);
  loop().advance(0.01);
  EXPECT_EQ(list->start(), 20);
  EXPECT_EQ(list->loadingMoreCell()->label()->text(), "加载更多");
  restAtEnd(*list);
  EXPECT_EQ(fetched.size(), 2u);
}

TEST_F(AdaptableListTest, RowsAreAsHighAsTheirCellsSayAndTheFooter44) {
  auto list = makeList(false);
  showInNavigation(list);
  list->datas() = std::vector<nlohmann::json>{"", "一行说明"};
  auto& table = *list->tableView();
  table.reloadData();
  settle();
  // An empty text still gets a row of 25 points, a line of text makes it higher, and the footer at
  // index 2 keeps its fixed 44.
  EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).height(), 25);
  EXPECT_GT(table.rectForRowAtIndexPath({0, 1}).height(), 25);
  EXPECT_EQ(table.rectForRowAtIndexPath({0, 2}).height(), 44);
  EXPECT_TRUE(fetched.empty());
  // Without a cell maker a row has no cell of the host's.
  list->adapter().cellMaker = nullptr;
  EXPECT_EQ(list->tableViewCellForRowAtIndexPath(table, {0, 0}), nullptr);
}

TEST_F(AdaptableListTest, ACellsUpdateReMeasuresARowInViewOnly) {
  auto list = makeList(false);
  showInNavigation(list);
  list->datas() = testkit::fixtureRows(0, 40);
  auto& table = *list->tableView();
  table.reloadData();
  settle();
  auto last = table.indexPathsForVisibleRows().back().row;
  // The row below the last visible one must be a data row too, because index 40 would be the
  // footer.
  ASSERT_LT(last + 1, 40);
  const double before = table.rectForRowAtIndexPath({0, last}).height();
  const std::string tall = "第一行\n第二行\n第三行\n第四行";
  (*list->datas())[static_cast<std::size_t>(last + 1)] = tall;
  // This row's data has changed but it is out of view, so its height stays as it was.
  list->cellNeedsUpdateForRow(last + 1, 0);
  settle();
  EXPECT_EQ(table.rectForRowAtIndexPath({0, last + 1}).height(), before);

  (*list->datas())[static_cast<std::size_t>(last)] = tall;
  // The same text in a visible row is measured at once, and its four lines make the row higher.
  list->cellNeedsUpdateForRow(last, 0);
  settle();
  EXPECT_GT(table.rectForRowAtIndexPath({0, last}).height(), before);
}

}  // namespace
}  // namespace zelvo
