/*
 * Checks how a refreshable list pages: when its footer exists, which drags, taps and pulls ask for
 * a page, and how start and the completion state move on success and failure. Each test lists a
 * first page directly, then scripts the answers to come and drives the table through its delegate
 * or by finger. An answer arrives 0.5 s of virtual time after its ask, so the tests can look at
 * the list while a page is loading and again afterwards.
 */
#include <gtest/gtest.h>

#include "tests/frame/list_fixture.h"
#include "tests/frame/screen_fixture.h"
#include "tests/support/screens/table_cells.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::NSIndexPath;
using testkit::ScriptedPage;
using testkit::ScriptedRefreshableList;

using Asks = std::vector<std::pair<bool, std::int64_t>>;

class RefreshableListTest : public testkit::ScreenFixture {
 protected:
  // A list in a navigation controller, its first page of `rows` rows already listed.
  std::shared_ptr<ScriptedRefreshableList> listOf(int rows, std::int64_t amount = 20) {
    auto list = std::make_shared<ScriptedRefreshableList>();
    // Set before the list is shown and before the first page arrives, because arrive compares the
    // page with it: fewer rows than the amount mark the list as complete.
    list->setAmount(amount);
    showInNavigation(list);
    // Delivered without an ask, so no script or delay is involved. With 0 rows nothing arrives,
    // and the list has no data and no footer.
    if (rows > 0) list->arrive(false, 0, {rows});
    settle();
    // Drops any asks made while the list was being shown, so a test counts only its own.
    list->asks.clear();
    return list;
  }
  platform::UITableView& table(ScriptedRefreshableList& list) { return *list.tableView(); }
  // The offset at which the bottom of the view is `gap` points above the end of the content.
  double offsetFor(ScriptedRefreshableList& list, double gap) {
    auto& t = table(list);
    // A gap of 0 rests exactly at the end, a positive one stops short of it, and a negative one
    // pulls past it: -3 is 3 points beyond.
    return t.contentSize().height - gap - t.bounds().height() + t.contentInset().bottom;
  }
  // A drag as the table reports it: it begins at one offset and scrolls to another.
  void drag(ScriptedRefreshableList& list, double beginGap, double endGap) {
    auto& t = table(list);
    t.setContentOffset({0, offsetFor(list, beginGap)}, false);
    // Setting an offset does not begin a drag, so the callback is called by hand, between the two
    // offsets: the list judges the drag by where it stands at this moment.
    t.delegate()->scrollViewWillBeginDragging(t);
    t.setContentOffset({0, offsetFor(list, endGap)}, false);
    testkit::updateUI();
  }
  void tapFooter(ScriptedRefreshableList& list) {
    auto& t = table(list);
    // Goes straight to the delegate, so the footer need not be on screen. The last row is the
    // footer only while there is one.
    t.tableDelegate()->tableViewDidSelectRowAtIndexPath(t, {0, t.numberOfRowsInSection(0) - 1});
  }
  std::string footerText(ScriptedRefreshableList& list) {
    auto footer = list.loadingMoreCell();
    return footer ? footer->moreLabel()->text().value_or("") : "(no footer)";
  }
};

TEST_F(RefreshableListTest, TheFooterFollowsTheRowsOnlyWhenThereAreAny) {
  auto list = listOf(0);
  EXPECT_EQ(table(*list).numberOfRowsInSection(0), 0);
  // Data that is present but empty must behave like no data at all.
  list->datas() = std::vector<nlohmann::json>{};
  table(*list).reloadData();
  EXPECT_EQ(table(*list).numberOfRowsInSection(0), 0);
  list->arrive(false, 0, {5});
  settle();
  // Five rows and the footer. Five is less than the amount of 20, so the list is complete, and the
  // footer stays even then.
  ASSERT_EQ(table(*list).numberOfRowsInSection(0), 6);
  EXPECT_TRUE(testkit::cellAtRow<CommonMoreCell>(table(*list), 5));
  EXPECT_EQ(table(*list).rectForRowAtIndexPath({0, 5}).height(), 44);
  EXPECT_EQ(list->loadingMoreCell()->selectionStyle(), platform::UITableViewCellSelectionStyle::None);

  // Without loading more there is no footer.
  list->loadingMore = false;
  table(*list).reloadData();
  EXPECT_EQ(table(*list).numberOfRowsInSection(0), 5);
}

TEST_F(RefreshableListTest, ADragAsksForAPageOnlyWhenItBeganAboveTheEndAndPulls3PointsPastIt) {
  // Both limits are tried from each side: pulling 3 points past the end is enough and 2 is not;
  // beginning half a point above the end counts and beginning right at it does not, however far
  // the pull goes.
  struct Case {
    const char* what;
    double beginGap;
    double endGap;
    std::size_t asks;
  } cases[] = {
      {"begun with the end in view", 0, -300, 0},
      {"begun higher, 3 points past", 100, -3, 1},
      {"begun higher, 2 points past", 100, -2, 0},
      {"begun just above the end", 0.5, -3, 1},
  };
  for (const auto& c : cases) {
    // A fresh list for each case, since an ask without a scripted page leaves the list loading and
    // would block the next one.
    auto list = listOf(30);
    drag(*list, c.beginGap, c.endGap);
    EXPECT_EQ(list->asks.size(), c.asks) << c.what;
    if (c.asks) {
      // start is 20 although 30 rows are listed: it moves by the amount, not by the rows received.
      EXPECT_EQ(list->asks[0], (std::pair<bool, std::int64_t>{true, 20})) << c.what;
    }
  }
  // One page per drag, and none while it loads.
  auto list = listOf(30);
  list->script = {{20}};
  drag(*list, 100, -10);
  drag(*list, 100, -10);
  EXPECT_EQ(list->asks.size(), 1u);
  EXPECT_TRUE(list->isLoadingMore());
  loop().advance(0.5);
  EXPECT_EQ(list->datas()->size(), 50u);
  // One more page of the amount, 20 + 20, while the rows grew from 30 to 50.
  EXPECT_EQ(list->start(), 40);
  EXPECT_FALSE(list->isLoadingMore());
}

TEST_F(RefreshableListTest, AShortListLoadsOnlyByATapOnItsFooter) {
  // With an amount of 5 a page of five rows is a full one, so the list is not complete and its
  // footer can still be tapped.
  auto list = listOf(5, 5);
  ASSERT_LT(table(*list).contentSize().height, table(*list).bounds().height());
  {
    testkit::Finger finger(window(), CGPoint{180, 400});
    // Drags far past the end, but the end was already in view when the finger went down, so it
    // does not count.
    finger.moveBy(0, -300, 0.5, 10);
    finger.lift();
  }
  loop().advance(1);
  EXPECT_TRUE(list->asks.empty());
  testkit::tap(*table(*list).cellForRowAtIndexPath({0, 5}));
  EXPECT_EQ(list->asks, (Asks{{true, 5}}));
}

TEST_F(RefreshableListTest, AfterTheLastPageNothingAsksUntilARefresh) {
  auto list = listOf(30);
  // 30 rows are more than the amount, so the list would still be open; the last page is declared
  // by hand.
  list->switchLoadingMoreState(0);
  EXPECT_TRUE(list->loadingComplete());
  drag(*list, 100, -50);
  tapFooter(*list);
  EXPECT_TRUE(list->asks.empty());

  // A pull asks for a fresh first page 1 s later, start already 0.
  table(*list).setContentOffset({0, 0}, false);
  list->script = {{20}};
  {
    testkit::Finger finger(window(), CGPoint{180, 150});
    finger.moveBy(0, 250, 0.2, 10);
    finger.lift();
  }
  // The completion is lifted when the refresh begins, before the page is asked for.
  EXPECT_FALSE(list->loadingComplete());
  // The pull passed the threshold during the 0.2 s of the move.
  loop().advance(0.7);
  // At most 0.9 s have passed since the threshold, short of the 1 s delay; the next step brings it
  // to at least 1.05 s.
  EXPECT_TRUE(list->asks.empty());
  loop().advance(0.35);
  EXPECT_EQ(list->asks, (Asks{{false, 0}}));
  EXPECT_EQ(list->start(), 0);
  loop().advance(0.5);
  EXPECT_EQ(list->datas()->size(), 20u);
  EXPECT_EQ(list->start(), 20);
  EXPECT_FALSE(list->refreshControl()->isRefreshing());
  // Loading further works again and continues from the refreshed first page.
  tapFooter(*list);
  EXPECT_EQ(list->asks.back(), (std::pair<bool, std::int64_t>{true, 20}));
}

TEST_F(RefreshableListTest, AStateBeforeAnyFooterOnlySetsWhetherTheListIsComplete) {
  // No rows have arrived, so no footer cell has been made and a state has nothing to draw on. It
  // must still be accepted: 0 completes the list, 2 opens it again.
  auto list = listOf(0);
  list->switchLoadingMoreState(0);
  EXPECT_TRUE(list->loadingComplete());
  list->switchLoadingMoreState(2);
  EXPECT_FALSE(list->loadingComplete());
  EXPECT_EQ(list->loadingMoreCell(), nullptr);
  EXPECT_EQ(list->start(), 0);
}

TEST_F(RefreshableListTest, AFailedPageKeepsItsRetryTextAndIsAskedForAgain) {
  auto list = listOf(30);
  // The first ask fails, the second brings 20 rows.
  list->script = {{0, true}, {20}};
  drag(*list, 100, -10);
  EXPECT_EQ(footerText(*list), "正在加载...");
  loop().advance(0.5);
  // The reload after the failure re-made the footer.
  table(*list).setContentOffset({0, offsetFor(*list, 0)}, false);
  settle();
  EXPECT_EQ(footerText(*list), "点击重试");
  EXPECT_TRUE(list->loadingMoreCell()->loadingBar()->isHidden());
  // start stays put after a failure, so the retry asks for the same page again and no rows are
  // skipped.
  EXPECT_EQ(list->start(), 20);

  tapFooter(*list);
  EXPECT_EQ(footerText(*list), "正在加载...");
  EXPECT_EQ(list->asks, (Asks{{true, 20}, {true, 20}}));
  loop().advance(0.5);
  EXPECT_EQ(list->datas()->size(), 50u);
  // The fixture numbers its rows from the start of the ask. The page asked from 20 is appended
  // after the 30 listed rows, so index 30 reads 行 20.
  EXPECT_EQ((*list->datas())[30], "行 20");
  EXPECT_EQ(list->start(), 40);
}

TEST_F(RefreshableListTest, ATapWhileAPageLoadsAsksNothing) {
  auto list = listOf(30);
  // Only one page is scripted; had the tap asked too, asks would hold two entries.
  list->script = {{20}};
  drag(*list, 100, -10);
  tapFooter(*list);
  EXPECT_EQ(list->asks, (Asks{{true, 20}}));
  loop().advance(0.5);
  EXPECT_EQ(list->datas()->size(), 50u);
  EXPECT_EQ(list->start(), 40);
}

TEST_F(RefreshableListTest, AFailedRefreshKeepsTheRowsAndTheirStart) {
  // A second page is loaded first, so that start is 40 and differs from the 20 that a successful
  // refresh would leave.
  auto list = listOf(20);
  list->script = {{20}};
  drag(*list, 100, -10);
  loop().advance(0.5);
  ASSERT_EQ(list->start(), 40);

  list->script = {{0, true}};
  list->refreshControlAction();
  // 1 s until the refresh asks plus 0.5 s until the failure arrives.
  loop().advance(1.5);
  EXPECT_EQ(list->asks.back(), (std::pair<bool, std::int64_t>{false, 0}));
  EXPECT_EQ(list->datas()->size(), 40u);
  // The ask itself went out with start 0, so the failure has to bring back the earlier value. If
  // it stayed at 0, the next tap would load rows that are already listed.
  EXPECT_EQ(list->start(), 40);
  tapFooter(*list);
  EXPECT_EQ(list->asks.back(), (std::pair<bool, std::int64_t>{true, 40}));
}

}  // namespace
}  // namespace zelvo
