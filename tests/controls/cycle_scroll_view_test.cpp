/*
 * Exercises a carousel that turns without end by holding three page views, the previous, the
 * current and the next, and resting on the middle one at an offset of 375. The fixture hands out
 * pages tagged with their index and gathers the reported page changes, so tags() tells what is
 * loaded and takeChanges() what was turned since the last look. Time moves through loop().advance
 * and through slow finger moves, which lets a test stop in the middle of a period or a slide.
 */
#include "src/controls/cycle_scroll_view.h"

#include <gtest/gtest.h>

#include "platform/foundation/clock.h"
#include "src/controls/timer_addition.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::UIView;

class CycleScrollViewTest : public testkit::PopupTest {
 protected:
  // A carousel of 375 × 150 at y 100 whose pages are views tagged with their index, and the
  // page changes it reported.
  CycleScrollViewTest() { showNew(); }

  static std::shared_ptr<UIView> taggedPage(std::int64_t index) {
    auto page = std::make_shared<UIView>(CGRect::make(0, 0, 375, 150));
    page->setTag(index);
    return page;
  }
  void showNew() {
    // The old carousel leaves the window first, so touches at the same place reach only the new
    // one. The recorded changes are kept.
    if (carousel) carousel->removeFromSuperview();
    carousel = std::make_shared<CycleScrollView>(CGRect::make(0, 100, 375, 150));
    carousel->setFetchContentViewAtIndex(taggedPage);
    carousel->setPageDidChangeBlock([this](std::int64_t index) { changes.push_back(index); });
    show(carousel);
  }

  void start(std::int64_t count, double period = 5) {
    pages = count;
    carousel->setAnimationDuration(period);
    // The count is read from the pages field at each call, so a test can change the field and have
    // it picked up by reloadData().
    carousel->setTotalPagesCount([this] { return pages; });
  }
  std::vector<std::int64_t> tags() const {
    std::vector<std::int64_t> found;
    for (auto& page : carousel->contentViews()) found.push_back(page->tag());
    return found;
  }
  std::vector<std::int64_t> takeChanges() { return std::exchange(changes, {}); }
  // A held timer is not cancelled; its fire date is only moved out of reach, so it can be resumed.
  bool timerHeld() const { return carousel->animationTimer()->fireDate() == platform::kDistantFuture; }
  // A finger across the carousel: far and quick turns the page, short and slow does not.
  void drag(double dx, double seconds = 0.3) {
    // Window coordinates: y 175 is the middle of the carousel, which spans 100 to 250.
    testkit::Finger finger(window(), CGPoint{187, 175});
    finger.moveBy(dx, 0, seconds, 10);
    finger.lift();
    loop().advance(0.5);
  }

  std::shared_ptr<CycleScrollView> carousel;
  std::int64_t pages = 0;
  std::vector<std::int64_t> changes;
};

TEST_F(CycleScrollViewTest, TimerHelpersMoveTheFireDate) {
  auto timer = loop().scheduleTimer(platform::seconds(5), true, [] {});
  pauseTimer(*timer);
  EXPECT_EQ(timer->fireDate(), platform::kDistantFuture);
  resumeTimerAfterTimeInterval(*timer, 2);
  EXPECT_EQ(timer->fireDate(), platform::clock().monotonicNow() + platform::seconds(2));
  int fired = 0;
  auto counted = loop().scheduleTimer(platform::seconds(5), true, [&] { ++fired; });
  // Resuming without an interval makes the timer due at once, so it fires within 0.01 seconds
  // although its period is 5.
  resumeTimer(*counted);
  loop().advance(0.01);
  EXPECT_EQ(fired, 1);

  timer->cancel();
  // A cancelled timer must stay dead, so resuming it leaves the fire date where it was.
  resumeTimer(*timer);
  EXPECT_EQ(timer->fireDate(), platform::kDistantFuture);
  counted->cancel();
}

TEST_F(CycleScrollViewTest, SwipesWrapAroundBothEnds) {
  start(5);
  EXPECT_EQ(tags(), (std::vector<std::int64_t>{4, 0, 1}));
  // A swipe to the right goes back one page: from 0 it wraps to 4, whose neighbours are 3 and 0.
  drag(250);
  EXPECT_EQ(takeChanges(), (std::vector<std::int64_t>{4}));
  EXPECT_EQ(tags(), (std::vector<std::int64_t>{3, 4, 0}));
  drag(-250);
  EXPECT_EQ(takeChanges(), (std::vector<std::int64_t>{0}));
  EXPECT_EQ(tags(), (std::vector<std::int64_t>{4, 0, 1}));
  // The three pages side by side, the current one shown.
  EXPECT_EQ(carousel->contentViews()[2]->frame(), CGRect::make(750, 0, 375, 150));
  EXPECT_EQ(carousel->scrollView()->contentOffset().x, 375);
}

TEST_F(CycleScrollViewTest, AFrameSetLaterRebuildsThePagesAroundTheMiddle) {
  carousel->removeFromSuperview();
  carousel = std::make_shared<CycleScrollView>();
  carousel->setFetchContentViewAtIndex(taggedPage);
  start(3);
  carousel->setFrame(CGRect::make(0, 100, 375, 150));
  show(carousel);
  EXPECT_EQ(carousel->scrollView()->frame(), CGRect::make(0, 0, 375, 150));
  // Three pages side by side make 3 * 375 = 1125. The pages were asked for while the view had no
  // size, so setFrame has to lay them out again.
  EXPECT_EQ(carousel->scrollView()->contentSize(), (platform::CGSize{1125, 150}));
  EXPECT_EQ(carousel->scrollView()->contentOffset().x, 375);
  EXPECT_EQ(carousel->contentViews()[1]->frame(), CGRect::make(375, 0, 375, 150));
  EXPECT_EQ(tags(), (std::vector<std::int64_t>{2, 0, 1}));
}

TEST_F(CycleScrollViewTest, AdvancesOnePageEachPeriod) {
  start(3);
  loop().advance(4.9);
  EXPECT_TRUE(changes.empty());
  // Now at 5.4 seconds: the turn is due at 5 but reported only when its slide has ended, hence the
  // extra 0.4.
  loop().advance(0.5);
  loop().advance(5);
  loop().advance(5);
  EXPECT_EQ(takeChanges(), (std::vector<std::int64_t>{1, 2, 0}));
  EXPECT_EQ(carousel->currentPageIndex(), 0);
}

TEST_F(CycleScrollViewTest, ADragHoldsTheTimerUntilOnePeriodAfterItEnds) {
  start(3);
  loop().advance(3);
  // Held for two periods, then let go short of the next page.
  testkit::Finger finger(window(), CGPoint{187, 175});
  // The move itself takes 10 seconds, two whole periods in which the timer would otherwise have
  // fired.
  finger.moveBy(-60, 0, 10, 20);
  EXPECT_TRUE(timerHeld());
  finger.lift();
  loop().advance(4.9);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(carousel->scrollView()->contentOffset().x, 375);
  loop().advance(0.5);
  EXPECT_EQ(takeChanges(), (std::vector<std::int64_t>{1}));
}

TEST_F(CycleScrollViewTest, WaitsWhileAFingerDragsAnotherScrollViewThenFiresOnce) {
  auto other = std::make_shared<platform::UIScrollView>(CGRect::make(0, 300, 375, 300));
  other->setContentSize({375, 2000});
  show(other);
  start(3);
  loop().advance(2);
  testkit::Finger finger(*other, CGPoint{187, 250});
  // The drag lasts from second 2 to 12, over the turns due at 5 and 10. The check after the lift
  // ends at 13.5, before the next one at 15, so a single change is the late one.
  finger.moveBy(0, -100, 10, 20);
  EXPECT_TRUE(changes.empty());
  finger.lift();
  // The two periods missed meanwhile give one slide.
  loop().advance(1.5);
  EXPECT_EQ(takeChanges(), (std::vector<std::int64_t>{1}));
}

TEST_F(CycleScrollViewTest, PauseSnapsBackAndResumeSlidesBackThenAdvancesAPeriodLater) {
  start(3);
  loop().advance(5.1);  // in the middle of a slide
  carousel->pauseAutoScroll();
  // The slide is broken off at once, without loop time, and its page change is not reported.
  EXPECT_EQ(carousel->scrollView()->contentOffset().x, 375);
  loop().advance(20);
  EXPECT_TRUE(changes.empty());

  carousel->scrollView()->setContentOffset({500, 0});
  carousel->resumeAutoScroll();
  loop().advance(0.1);
  const double sliding = carousel->scrollView()->contentOffset().x;
  EXPECT_GT(sliding, 375);
  EXPECT_LT(sliding, 500);
  // 4.8 seconds after the resume the offset is back at rest and nothing has turned; at 5.4 the
  // first turn is through, so the period counts from the resume.
  loop().advance(4.7);
  EXPECT_EQ(carousel->scrollView()->contentOffset().x, 375);
  EXPECT_TRUE(changes.empty());
  loop().advance(0.6);
  EXPECT_EQ(takeChanges(), (std::vector<std::int64_t>{1}));
}

TEST_F(CycleScrollViewTest, FewerThanTwoPagesNeverAdvance) {
  struct Case {
    const char* name;
    std::int64_t count;
    bool reloadToOne;
  };
  for (const auto& c : {Case{"no pages", 0, false}, Case{"one page", 1, false},
                        Case{"three pages, reloaded with one", 3, true}}) {
    showNew();
    start(c.count);
    if (c.reloadToOne) {
      pages = 1;
      carousel->reloadData();
    }
    // Neither a resume nor the end of a drag may set the timer going again; 12 seconds would show
    // two turns if one did.
    carousel->resumeAutoScroll();
    drag(-60);  // a slow, short drag: no page of its own
    carousel->resumeAutoScroll();
    loop().advance(12);
    EXPECT_TRUE(takeChanges().empty()) << c.name;
    EXPECT_TRUE(timerHeld()) << c.name;
  }
  // One page is shown on all three places and cannot be dragged.
  EXPECT_EQ(tags(), (std::vector<std::int64_t>{0, 0, 0}));
  start(1);
  EXPECT_FALSE(carousel->scrollView()->isScrollEnabled());
}

TEST_F(CycleScrollViewTest, TapsTellTheCurrentPageAndALaterViewCallbackWaitsForARebuild) {
  carousel->setFetchContentViewAtIndex(nullptr);
  start(3);
  EXPECT_TRUE(carousel->contentViews().empty());
  carousel->setFetchContentViewAtIndex(taggedPage);
  // Setting the callback builds nothing by itself; the views come with the next reload.
  EXPECT_TRUE(carousel->contentViews().empty());
  carousel->reloadData();
  EXPECT_EQ(tags(), (std::vector<std::int64_t>{2, 0, 1}));

  std::vector<std::int64_t> taps;
  carousel->setTapActionBlock([&](std::int64_t index) { taps.push_back(index); });
  drag(-250);
  testkit::tap(window(), CGPoint{187, 175});
  EXPECT_EQ(taps, (std::vector<std::int64_t>{1}));
}

TEST_F(CycleScrollViewTest, ADroppedCarouselIsFreedAndItsTimerStops) {
  start(3);
  loop().advance(1);
  const auto timers = loop().pendingTimerCount();
  // Kept apart from the carousel, so its state can still be asked when the carousel is gone.
  auto timer = carousel->animationTimer();
  std::weak_ptr<CycleScrollView> weak = carousel;
  // The window's hold on the view is given up before the fixture's; if the running timer owned the
  // carousel, the weak pointer would stay alive.
  carousel->removeFromSuperview();
  carousel.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(timer->isValid());
  EXPECT_LT(loop().pendingTimerCount(), timers);
  loop().advance(10);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace zelvo
