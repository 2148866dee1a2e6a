/*
 * Exercises scroll views and the tables built on them, with fingers and a run loop whose time the
 * tests move by hand. Dragging, coasting, paging and animated offsets advance only as that time
 * does, so a test moves the finger, advances the loop and then compares offsets and delegate
 * calls. The table tests count cells built and cells asked for, which shows when rows are really
 * loaded and when cells are reused.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/table_view.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::Finger;
using testkit::WindowTest;

// Keeps the order of the drag and coast calls in `log`. Scroll calls are merely counted, since
// they come with the steps of a movement and would swamp the list.
class Recorder : public UIScrollViewDelegate {
 public:
  std::vector<std::string> log;
  int scrolls = 0;
  void scrollViewDidScroll(UIScrollView&) override { ++scrolls; }
  void scrollViewWillBeginDragging(UIScrollView&) override { log.push_back("willBeginDragging"); }
  void scrollViewDidEndDragging(UIScrollView& s, bool decelerate) override {
    log.push_back(decelerate ? "didEndDragging:decelerate" : "didEndDragging");
    // Checked inside the callback: the view must have cleared the flag before it tells its
    // delegate. The same goes for the end of coasting below.
    EXPECT_FALSE(s.isDragging());
  }
  void scrollViewWillBeginDecelerating(UIScrollView&) override { log.push_back("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(UIScrollView& s) override {
    log.push_back("didEndDecelerating");
    EXPECT_FALSE(s.isDecelerating());
  }
  void scrollViewDidEndScrollingAnimation(UIScrollView&) override { log.push_back("didEndScrollingAnimation"); }
};

class ScrollViews : public WindowTest {
 protected:
  std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>(CGRect::make(0, 0, 300, 400));
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  void SetUp() override {
    // Content of 2000 in a height of 400 gives offsets from 0 to 1600, with nothing to scroll
    // sideways.
    scroll->setContentSize({300, 2000});
    scroll->setDelegate(recorder);
    show(scroll);
  }
};

TEST_F(ScrollViews, DraggingMovesTheContentAndCoasts) {
  int observed = 0;
  scroll->addObserver("contentOffset", [&] { ++observed; });
  Finger finger(*scroll, CGPoint{150, 300});
  // The finger goes up 200 points in 0.2 s, so the content moves down to offset 200. At release
  // that is 1000 points a second, which makes it coast.
  finger.moveTo({150, 100}, 0.2, 10);
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, 200}));
  finger.lift();
  EXPECT_TRUE(scroll->isDecelerating());
  loop().advance(1);
  EXPECT_GT(scroll->contentOffset().y, 200);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"willBeginDragging", "didEndDragging:decelerate",
                                                     "willBeginDecelerating", "didEndDecelerating"}));
  EXPECT_GT(recorder->scrolls, 10);
  // Each change of offset reaches the observer and the delegate once, whether a finger or coasting
  // caused it.
  EXPECT_EQ(observed, recorder->scrolls);
}

TEST_F(ScrollViews, RubberBandsPastTheEndsOnlyWhenItBounces) {
  // A slow pull down from the top: half the distance, then back.
  Finger finger(*scroll, CGPoint{150, 100});
  finger.moveTo({150, 200}, 2, 20);
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, -50}));
  finger.lift();
  loop().advance(1);
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, 0}));
  scroll->setBounces(false);
  Finger again(*scroll, CGPoint{150, 100});
  // The same pull as before; without bouncing the offset must not leave 0 at all.
  again.moveTo({150, 200}, 2, 20);
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, 0}));
}

TEST_F(ScrollViews, PagingSettlesOnAPage) {
  scroll->setPagingEnabled(true);
  // Four pages of 400 points.
  scroll->setContentSize({300, 1600});
  // (Points in the window's coordinates: the scroll view's own move with its content.)
  // A slow drag past the middle of a page settles on the next one.
  testkit::pan(window(), {150, 350}, {150, 100}, 2, 20);
  loop().advance(1);
  // The drag covers 250 points, more than the 200 that make half a page, so it goes on to 400.
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, 400}));
  // A slow drag short of the middle comes back.
  testkit::pan(window(), {150, 350}, {150, 250}, 2, 20);
  loop().advance(1);
  // 100 points further would be 500, only a quarter into the page, so it returns to 400.
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, 400}));
  // A flick, however short, turns the page.
  testkit::pan(window(), {150, 350}, {150, 300}, 0.1, 5);
  loop().advance(1);
  // 50 points is far from the middle, but in 0.1 s it makes 500 points a second, against 125 and
  // 50 for the slow drags.
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, 800}));
}

TEST_F(ScrollViews, AnimatedOffsetStepsAndEnds) {
  scroll->setContentOffset({0, 300}, true);
  // An animated change does not jump: the offset stays put until the loop advances.
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, 0}));
  loop().advance(0.15);
  EXPECT_GT(scroll->contentOffset().y, 0);
  EXPECT_LT(scroll->contentOffset().y, 300);
  loop().advance(0.2);
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, 300}));
  // Just the end of the animation is reported; a movement set by code brings no drag or coast
  // calls.
  EXPECT_EQ(recorder->log, std::vector<std::string>{"didEndScrollingAnimation"});
  // A horizontal drag does not start a pan on content that scrolls only vertically.
  testkit::pan(window(), {250, 100}, {50, 100});
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, 300}));
}

TEST_F(ScrollViews, DefaultModeTimersWaitWhileAFingerDragsAndTheContentCoasts) {
  // Two timers with the same period. The one bound to the default mode stands still while the
  // finger or the coasting holds the loop in another mode; the one scheduled without a mode goes
  // on.
  int plain = 0, common = 0;
  auto held = loop().scheduleTimer(seconds(0.5), true, [&] { ++plain; }, RunLoopDefaultMode);
  auto running = loop().scheduleTimer(seconds(0.5), true, [&] { ++common; });
  Finger finger(*scroll, CGPoint{150, 300});
  finger.moveTo({150, 100}, 2.0, 20);
  EXPECT_EQ(plain, 0);
  // A drag of 2 s holds four periods of 0.5 s.
  EXPECT_EQ(common, 4);
  finger.lift();
  loop().advance(0.4);
  EXPECT_TRUE(scroll->isDecelerating());
  EXPECT_EQ(plain, 0);
  // Coasting ends after 0.5 s: the held timer fires once, then keeps its own period.
  loop().advance(0.2);
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_EQ(loop().currentMode(), RunLoopDefaultMode);
  EXPECT_EQ(plain, 1);
  loop().advance(0.4);
  // The time is now 3.0 s since the drag began, 0.5 s after the held timer fired at 2.5 s.
  EXPECT_EQ(plain, 2);
}

// A data source and delegate with a few sections, counting what the table asks.
class TableRows : public UITableViewDataSource, public UITableViewDelegate {
 public:
  // Rows in each section. A test that changes this must call reloadData before the table takes
  // notice.
  std::vector<int> counts{3, 40};
  std::map<std::string, int> made;
  std::vector<NSIndexPath> selected;
  std::int64_t numberOfSectionsInTableView(UITableView&) override { return static_cast<std::int64_t>(counts.size()); }
  std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t s) override { return counts[s]; }
  int cellsAsked = 0;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override {
    ++cellsAsked;
    auto cell = t.dequeueReusableCellWithIdentifier("row", ip);
    // The text is set on every call, because a reused cell still carries that of its former row.
    cell->textLabel()->setText(std::to_string(ip.section) + "-" + std::to_string(ip.row));
    return cell;
  }
  double tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& ip) override {
    // Different heights make a row's position tell which section it was counted in.
    return ip.section == 0 ? 100 : 50;
  }
  std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, std::int64_t s) override {
    if (s != 1) return nullptr;
    // The width is left at 0; the table stretches the header to its own 320 and keeps the height
    // of 30.
    return std::make_shared<UIView>(CGRect::make(0, 0, 0, 30));
  }
  void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip) override { selected.push_back(ip); }
};

class Tables : public WindowTest {
 protected:
  std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRect::make(0, 0, 320, 480));
  std::shared_ptr<TableRows> rows = std::make_shared<TableRows>();
  int built = 0;
  void SetUp() override {
    // Runs when a cell is wanted and none is free for reuse, so `built` counts real constructions.
    // It is registered before the data source is set, since asking for a cell under an unknown
    // identifier throws.
    table->registerCellBuilder("row", [this] {
      ++built;
      return std::make_shared<UITableViewCell>();
    });
    table->setDataSource(rows);
    table->setDelegate(rows);
    show(table);
  }
};

TEST_F(Tables, HeightsHeadersAndContentSize) {
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(1), 40);
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), CGRect::make(0, 200, 320, 100));
  EXPECT_EQ(table->rectForHeaderInSection(1), CGRect::make(0, 300, 320, 30));
  // Three rows of 100 and the header of 30 come first, so section 1 has its rows from 330 on.
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), CGRect::make(0, 330, 320, 50));
  EXPECT_EQ(table->contentSize(), (CGSize{320, 330 + 40 * 50}));
  // 385 is 55 below 330, which is past the first row of 50 and inside the second.
  EXPECT_EQ(table->indexPathForRowAtPoint({10, 385}), (NSIndexPath{1, 1}));
  EXPECT_NE(table->headerViewForSection(1), nullptr);
}

TEST_F(Tables, OnlyRowsInViewHaveCellsAndScrolledOutCellsAreReused) {
  auto visible = table->indexPathsForVisibleRows();
  // 0..479: three rows of section 0 (0..300), then 1-0 .. 1-2 (330..480).
  EXPECT_EQ(visible, (std::vector<NSIndexPath>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(built, 6);
  auto first = table->cellForRowAtIndexPath({0, 0});
  EXPECT_EQ(first->textLabel()->text(), "0-0");
  // The view now shows 1000 to 1480, that is rows 13 to 22 of section 1: (1000 - 330) / 50 is
  // 13.4. These ten rows can take over the six cells that left.
  table->setContentOffset({0, 1000});
  // Cells are exchanged during layout, so it is forced here before they are looked up.
  table->layoutIfNeeded();
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
  // The new rows got the cells that left: no more cells were built than fit on the screen.
  EXPECT_LE(built, 12);
  EXPECT_EQ(table->cellForRowAtIndexPath({1, 14})->textLabel()->text(), "1-14");
  // With an index path the caller is promised a cell, so an unknown identifier throws; the form
  // without one answers null.
  EXPECT_THROW(table->dequeueReusableCellWithIdentifier("unknown", {0, 0}), std::logic_error);
  EXPECT_EQ(table->dequeueReusableCellWithIdentifier("unknown"), nullptr);
}

TEST_F(Tables, ReloadAsksAgainAndKeepsValidSelection) {
  table->selectRowAtIndexPath(NSIndexPath{1, 39}, false, UITableViewScrollPosition::None);
  rows->counts = {1, 2};
  table->reloadData();
  EXPECT_EQ(table->numberOfRowsInSection(1), 2);
  // Row 39 of section 1 was selected and no longer exists, so the selection is dropped.
  EXPECT_FALSE(table->indexPathForSelectedRow());
  EXPECT_EQ(table->contentSize().height, 100 + 30 + 100);
  // The whole content is 230 high and fits in 480, so all three rows have cells.
  EXPECT_EQ(table->visibleCells().size(), 3u);
}

TEST_F(Tables, ReloadsInOneTurnAskForTheRowsOnceAtTheNextLayout) {
  table->layoutIfNeeded();
  const int asked = rows->cellsAsked;
  rows->counts = {2, 3};
  for (int i = 0; i < 3; ++i) table->reloadData();
  // Nothing asked yet: the old rows stay until the table lays out or is asked about its rows.
  EXPECT_EQ(rows->cellsAsked, asked);
  EXPECT_EQ(table->contentSize().height, 330 + 40 * 50);
  table->layoutIfNeeded();
  // 2 + 3 rows, asked for once; a separate load for each of the three calls would have made 15.
  EXPECT_EQ(rows->cellsAsked, asked + 5);
  EXPECT_EQ(table->contentSize().height, 200 + 30 + 150);
  rows->counts = {1, 0};
  table->reloadData();
  EXPECT_EQ(table->numberOfRowsInSection(0), 1);  // a question brings the reload forward
}

TEST_F(Tables, ATapSelectsTheRowAndADragDoesNot) {
  // y = 350 falls in the first row of section 1, which spans 330 to 380.
  testkit::tap(*table, CGPoint{100, 350});
  EXPECT_EQ(rows->selected, (std::vector<NSIndexPath>{{1, 0}}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({1, 0})->isSelected());
  // The finger starts on a row too, but its movement turns the touch into a scroll and nothing
  // more is selected.
  testkit::pan(*table, {100, 450}, {100, 150});
  EXPECT_EQ(rows->selected.size(), 1u);
  table->deselectRowAtIndexPath({1, 0}, true);
  EXPECT_FALSE(table->indexPathForSelectedRow());
}

class SelfSizingCell : public UITableViewCell {
 public:
  using UITableViewCell::UITableViewCell;
  double height = 70;
  // Takes the width it is offered and answers with its own height, which is what the table
  // measures.
  CGSize sizeThatFits(CGSize size) const override { return {size.width, height}; }
};

// Gives no heights and no section count, so the table has to measure the cells and falls back on a
// single section.
class AutomaticRows : public UITableViewDataSource {
 public:
  std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t) override { return 2; }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath& ip) override {
    auto cell = std::make_shared<SelfSizingCell>();
    // Row 0 is 60 high and row 1 is 70, so a mix-up of the two would show.
    cell->height = 60 + 10 * static_cast<double>(ip.row);
    return cell;
  }
};

TEST(TableHeights, AutomaticRowsMeasureTheirCells) {
  auto table = std::make_shared<UITableView>(CGRect::make(0, 0, 320, 480));
  auto source = std::make_shared<AutomaticRows>();
  table->setRowHeight(UITableViewAutomaticDimension);
  table->setDataSource(source);
  // Row 1 starts at 60, the measured height of row 0. The table is in no window and was never laid
  // out: asking for the frame is enough to have the cells measured.
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), CGRect::make(0, 60, 320, 70));
}

}  // namespace
}  // namespace zelvo::platform
