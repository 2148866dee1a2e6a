/*
 * Runs a strip of item views on a simulated clock and checks its index arithmetic, scrolling, view
 * reuse, touches and timer. The strip is 300 points wide and an item 100, so three items fill it,
 * and a scroll offset of 1 means one item. Items supplies the views and Events logs the callbacks
 * in order; taking the log empties it, so each check sees just what came after the last one. Item
 * counts and buttons have to be set before showStrip, which is where the views get built.
 */
#include "src/controls/zv_swipe_view.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::CGSize;
using platform::UIView;
using testkit::CallLog;

// Items of 100 × 100, each view tagged with its index.
class Items : public ZVSwipeViewDataSource {
 public:
  explicit Items(std::int64_t count) : count(count) {}
  std::int64_t numberOfItemsInZVSwipeView(ZVSwipeView&) override { return count; }
  std::shared_ptr<UIView> viewForItemAtIndex(ZVSwipeView&, std::int64_t index,
                                             std::shared_ptr<UIView> reusing) override {
    // The tag is written on reused views too, so it names the item a view shows now and not the
    // one it was made for.
    auto view = reusing ? reusing : std::make_shared<UIView>(CGRect::make(0, 0, 100, 100));
    view->setTag(index);
    // A reused view still carries its button, so adding one again would stack a second on top.
    if (withButton && !reusing) {
      auto button = std::make_shared<platform::UIButton>(CGRect::make(10, 10, 40, 40));
      button->addTarget([this](platform::UIControl&, platform::UIEvent*) { ++buttonTaps; },
                        platform::UIControlEventTouchUpInside);
      view->addSubview(button);
    }
    return view;
  }
  std::shared_ptr<void> associateObject(ZVSwipeView&, std::shared_ptr<void> object, std::int64_t) override {
    return object;
  }
  std::int64_t count;
  bool withButton = false;
  int buttonTaps = 0;
};

class Events : public ZVSwipeViewDelegate, public CallLog {
 public:
  void zvSwipeViewCurrentItemIndexDidChange(ZVSwipeView& view) override {
    add("index" + std::to_string(view.currentItemIndex()));
  }
  void zvSwipeViewDidEndScrollingAnimation(ZVSwipeView&) override { add("end"); }
  bool shouldSelectItemAtIndex(ZVSwipeView&, std::int64_t index) override { return index != refused; }
  void didSelectItemAtIndex(ZVSwipeView&, std::int64_t index) override { add("select" + std::to_string(index)); }
  // Item indexes start at 0, so -1 refuses none.
  std::int64_t refused = -1;
};

class ZVSwipeViewTest : public testkit::PopupTest {
 protected:
  std::shared_ptr<ZVSwipeView> strip = std::make_shared<ZVSwipeView>(CGRect::make(0, 100, 300, 100));
  std::shared_ptr<Items> items = std::make_shared<Items>(5);
  std::shared_ptr<Events> events = std::make_shared<Events>();

  // On screen and settled after the paged layout's own scroll.
  void showStrip() {
    strip->setDelegate(events);
    strip->setDataSource(items);
    show(strip);
    loop().advance(0.3);
    // Throws away the callbacks of the set-up, so that a test body starts with an empty log.
    events->take();
  }
};

TEST_F(ZVSwipeViewTest, ClampingAndShortestDistances) {
  strip->setDataSource(items);
  EXPECT_EQ(strip->clampedIndex(-3), 0);
  EXPECT_EQ(strip->clampedIndex(9), 4);
  EXPECT_DOUBLE_EQ(strip->clampedOffset(4.7), 4.0);
  EXPECT_EQ(strip->minScrollDistanceFromIndex(4, 0), -4);

  // With five items, -1 wraps to 4 and 7 to 7 - 5 = 2. Distances take the shorter way round: from
  // 4 to 0 is one step forward instead of four back, while from 1 to 3 the direct 2 beats -3 round
  // the end.
  strip->setWrapEnabled(true);
  EXPECT_EQ(strip->clampedIndex(-1), 4);
  EXPECT_EQ(strip->clampedIndex(7), 2);
  EXPECT_NEAR(strip->clampedOffset(-0.5), 4.5, 1e-6);
  EXPECT_EQ(strip->minScrollDistanceFromIndex(4, 0), 1);
  EXPECT_EQ(strip->minScrollDistanceFromIndex(0, 4), -1);
  EXPECT_EQ(strip->minScrollDistanceFromIndex(1, 3), 2);
  EXPECT_NEAR(strip->minScrollDistanceFromOffset(4.5, 0.5), 1, 1e-6);

  // No data source means zero items. Wrapping by a length of zero has no result, so both modes
  // have to answer 0 on their own.
  ZVSwipeView empty;
  EXPECT_EQ(empty.clampedIndex(3), 0);
  empty.setWrapEnabled(true);
  EXPECT_EQ(empty.clampedIndex(3), 0);
  EXPECT_EQ(empty.clampedOffset(2.5), 0);
}

TEST_F(ZVSwipeViewTest, TruncatedFinalPageStopsAtTheLastFullPage) {
  items->count = 7;
  strip->setItemsPerPage(3);
  strip->setTruncateFinalPage(true);
  showStrip();
  // Seven items at three a page give three pages. Page 2 would start at item 6, but the last full
  // page starts at 7 - 3 = 4.
  EXPECT_EQ(strip->numberOfPages(), 3);
  strip->scrollToPage(2, 0);
  EXPECT_DOUBLE_EQ(strip->scrollOffset(), 4);
  EXPECT_EQ(strip->currentItemIndex(), 4);
  // Plain division of item 4 by 3 would say page 1; a truncated last page must still count as page
  // 2.
  EXPECT_EQ(strip->currentPage(), 2);
}

TEST_F(ZVSwipeViewTest, ScrollingByItemsEndsOnAWholeItem) {
  showStrip();
  // A positive count starts from the whole item below and a negative one from the item above: 2.4
  // by -1 goes from 3 to 2, where rounding 1.4 would give 1. A count of zero settles on the
  // nearest item.
  struct Case {
    double from;
    std::int64_t items;
    double to;
  } cases[] = {{2.4, 1, 3.0}, {2.4, -1, 2.0}, {2.6, 0, 3.0}, {2.4, 0, 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.items));
    strip->setScrollOffset(c.from);
    strip->scrollByNumberOfItems(c.items, 0.5);
    loop().advance(0.6);
    EXPECT_NEAR(strip->scrollOffset(), c.to, 1e-5);
    EXPECT_FALSE(strip->isScrolling());
  }
}

TEST_F(ZVSwipeViewTest, AnAnimatedScrollEasesInAndOutAndEndsOnce) {
  showStrip();
  strip->scrollToOffset(2, 1);
  // The curve is cubic on each half: at a quarter of the time it has covered 0.5 × 0.5³ = 0.0625
  // of the way, which is 0.125 of 2 items. The second half mirrors it, giving 2 - 0.125 = 1.875.
  const std::pair<double, double> steps[] = {{0.25, 0.125}, {0.25, 1.0}, {0.25, 1.875}};
  for (auto [advance, offset] : steps) {
    loop().advance(advance);
    EXPECT_NEAR(strip->scrollOffset(), offset, 1e-4);
  }
  // The current index changes as the offset passes the midpoint between items, so index2 is logged
  // before the scroll arrives; "end" waits for the full second.
  EXPECT_EQ(events->take(), (std::vector<std::string>{"index1", "index2"}));
  loop().advance(0.27);
  EXPECT_DOUBLE_EQ(strip->scrollOffset(), 2);
  EXPECT_EQ(events->take(), (std::vector<std::string>{"end"}));
  // The item views follow: item 2 now sits at the strip's leading edge.
  EXPECT_DOUBLE_EQ(testkit::frameOnScreen(*strip->itemViewAtIndex(2)).minX(), 0);
  EXPECT_EQ(strip->currentItemView(), strip->itemViewAtIndex(2));
  // With nothing to animate the timer stops at its next tick.
  loop().advance(0.1);
  EXPECT_FALSE(strip->isAnimating());
}

TEST_F(ZVSwipeViewTest, ItemsOutOfViewGoToThePoolAndComeBack) {
  items->count = 9;
  showStrip();
  EXPECT_EQ(strip->indexesForVisibleItems(), (std::vector<std::int64_t>{0, 1, 2}));
  // Holding the pointer keeps the view alive, so finding it again below means real reuse and not a
  // new view at the same address.
  auto first = strip->itemViewAtIndex(0);
  strip->setScrollOffset(3);
  EXPECT_EQ(strip->indexesForVisibleItems(), (std::vector<std::int64_t>{3, 4, 5}));
  // The views that left were offered back for the new items.
  auto visible = strip->visibleItemViews();
  EXPECT_NE(std::find(visible.begin(), visible.end(), first), visible.end());
  EXPECT_EQ(first->tag(), 3);
}

TEST_F(ZVSwipeViewTest, LeavingTheTreeStopsTheTimerAndComingBackFinishesTheScroll) {
  showStrip();
  strip->scrollToOffset(3, 1);
  loop().advance(0.5);
  strip->removeFromSuperview();
  // The two flags differ on purpose: isAnimating follows the timer, while isScrolling stays true
  // as long as a scroll is unfinished.
  EXPECT_FALSE(strip->isAnimating());
  EXPECT_TRUE(strip->isScrolling());
  const double held = strip->scrollOffset();
  loop().advance(1);
  EXPECT_DOUBLE_EQ(strip->scrollOffset(), held);

  // The scroll is timed by the clock and not by counted ticks: 1.52 s have gone by since it began,
  // more than its 1 s, so one tick takes it straight to 3.
  show(strip);
  loop().advance(0.02);
  // Its duration has passed: the next tick ends it.
  EXPECT_DOUBLE_EQ(strip->scrollOffset(), 3);
  EXPECT_FALSE(strip->isScrolling());
  EXPECT_EQ(events->take().back(), "end");
}

TEST_F(ZVSwipeViewTest, TheAnimationRunsWhileAFingerDragsAnotherScrollView) {
  auto other = std::make_shared<platform::UIScrollView>(CGRect::make(0, 300, 375, 200));
  other->setContentSize({375, 1000});
  show(other);
  showStrip();
  strip->scrollToOffset(2, 0.5);
  testkit::Finger finger(*other, CGPoint{100, 150});
  finger.moveBy(0, -40, 0.1, 4);
  // The finger is still in scope while the loop runs. A timer scheduled only for the run loop's
  // default mode pauses while a scroll view tracks a touch, and the strip would then stop short of
  // 2.
  loop().advance(0.5);
  EXPECT_DOUBLE_EQ(strip->scrollOffset(), 2);
}

TEST_F(ZVSwipeViewTest, TapsSelectItemsUnlessRefusedOrTakenByAControl) {
  items->count = 2;
  strip->setWrapEnabled(true);
  showStrip();
  // Content x 2.5 item lengths of a wrapped pair is item 0.
  EXPECT_DOUBLE_EQ(strip->scrollView()->contentOffset().x, 200);
  testkit::tap(window(), CGPoint{50, 150});
  EXPECT_EQ(events->take(), (std::vector<std::string>{"select0"}));
  // Outside the scroll view's one-item frame, hit testing finds the item drawn there.
  testkit::tap(window(), CGPoint{150, 150});
  EXPECT_EQ(events->take(), (std::vector<std::string>{"select1"}));

  events->refused = 0;
  // The refusal is asked for before the selection is reported, so nothing at all reaches the log.
  testkit::tap(window(), CGPoint{50, 150});
  EXPECT_TRUE(events->take().empty());
}

TEST_F(ZVSwipeViewTest, AButtonInAnItemKeepsItsTouch) {
  items->withButton = true;
  showStrip();
  // The strip starts at y 100, so this is (30, 30) in item 0, inside the button's 10 to 50 square.
  // The later tap lands at (80, 80), beside the button.
  testkit::tap(window(), CGPoint{30, 130});
  EXPECT_EQ(items->buttonTaps, 1);
  EXPECT_TRUE(events->take().empty());
  testkit::tap(window(), CGPoint{80, 180});
  EXPECT_EQ(events->take(), (std::vector<std::string>{"select0"}));
}

TEST_F(ZVSwipeViewTest, AutoscrollRunsBackwardsAndATinySpeedStartsNothing) {
  showStrip();
  strip->setAutoscroll(0.00005);
  EXPECT_FALSE(strip->isAnimating());
  // A positive speed lowers the offset by that many items a second, so the strip needs room below
  // it: 3 becomes 2 after one second.
  strip->setScrollOffset(3);
  strip->setAutoscroll(1);
  loop().advance(1);
  EXPECT_NEAR(strip->scrollOffset(), 2, 0.02);
  strip->setAutoscroll(0);
  loop().advance(0.1);
  EXPECT_FALSE(strip->isAnimating());
}

TEST_F(ZVSwipeViewTest, ADroppedStripIsFreedAndItsTimerStops) {
  showStrip();
  strip->setAutoscroll(1);
  const auto timers = loop().pendingTimerCount();
  std::weak_ptr<ZVSwipeView> weak = strip;
  // The superview owns the strip as well, so it has to let go before the reset below can free it.
  strip->removeFromSuperview();
  strip->setAutoscroll(2);  // running again, off the tree
  strip.reset();
  // Would stay false if the running timer owned the strip.
  EXPECT_TRUE(weak.expired());
  EXPECT_LT(loop().pendingTimerCount(), timers);
  // Gives a leftover timer the chance to fire on the freed strip.
  loop().advance(1);
}

}  // namespace
}  // namespace zelvo
