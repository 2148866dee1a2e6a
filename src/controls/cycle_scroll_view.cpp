/*
 * Slides a three-slot window along a list of pages. configContentViews asks for the views round
 * currentPageIndex_, places them and rests the offset at one page width; a timer tick or a finger
 * moves the offset, and scrollViewDidScroll turns its arrival at either end into a new index,
 * which moveToPage reports before it rebuilds. Set the view callback before the count:
 * setTotalPagesCount builds at once, and without that callback there are no pages to place.
 */
#include "src/controls/cycle_scroll_view.h"

#include <cmath>

#include "platform/ui/gestures.h"
#include "src/controls/timer_addition.h"

namespace zelvo {

using platform::CGRect;
using platform::UIView;

CycleScrollView::CycleScrollView(const CGRect& frame) : UIView(frame) {
  setAutoresizesSubviews(true);
  const auto size = bounds().size;
  scrollView_ = std::make_shared<platform::UIScrollView>(bounds());
  scrollView_->setAutoresizingMask(
      platform::UIViewAutoresizingFlexibleLeftMargin | platform::UIViewAutoresizingFlexibleWidth |
      platform::UIViewAutoresizingFlexibleRightMargin | platform::UIViewAutoresizingFlexibleTopMargin |
      platform::UIViewAutoresizingFlexibleHeight | platform::UIViewAutoresizingFlexibleBottomMargin);
  scrollView_->setContentMode(platform::UIViewContentMode::Center);
  scrollView_->setContentSize({3 * size.width, size.height});
  scrollView_->setDelegate(relay_);
  // One width is the rest position. The delegate is already set, and scrollViewDidScroll takes
  // this offset for neither neighbour, so no page change follows.
  scrollView_->setContentOffset({size.width, 0});
  scrollView_->setPagingEnabled(true);
  addSubview(scrollView_);
}

CycleScrollView::CycleScrollView(const CGRect& frame, double animationDuration) : CycleScrollView(frame) {
  if (animationDuration > 0) setAnimationDuration(animationDuration);
}

CycleScrollView::~CycleScrollView() {
  if (animationTimer_) animationTimer_->cancel();
}

void CycleScrollView::setAnimationDuration(double seconds) {
  animationDuration_ = seconds;
  if (seconds <= 0) return;
  if (animationTimer_) animationTimer_->cancel();
  animationTimer_ = platform::RunLoop::main().scheduleTimer(
      platform::seconds(seconds), true,
      [this, life = lifeToken()] {
        if (!life.expired()) animationTimerDidFired();
      },
      platform::RunLoopDefaultMode);
  // Only resumeAutoScroll or the end of a drag starts it, so a new period on a running carousel
  // stops it until then.
  pauseTimer(*animationTimer_);
}

void CycleScrollView::setTotalPagesCount(PageCount totalPagesCount) {
  totalPagesCount_ = std::move(totalPagesCount);
  if (!totalPagesCount_) return;
  totalPageCount_ = totalPagesCount_();
  if (totalPageCount_ <= 0) {
    // Left running, the timer would count up through indexes that are no pages.
    if (animationTimer_) pauseTimer(*animationTimer_);
    return;
  }
  configContentViews();
  if (totalPageCount_ == 1) {
    pauseAutoScroll();
    scrollView_->setScrollEnabled(false);
  } else {
    resumeAutoScroll();
    scrollView_->setScrollEnabled(true);
  }
}

void CycleScrollView::reloadData() {
  currentPageIndex_ = 0;
  if (totalPagesCount_) totalPageCount_ = totalPagesCount_();
  if (!advances() && animationTimer_) pauseTimer(*animationTimer_);
  configContentViews();
}

void CycleScrollView::pauseAutoScroll() {
  if (!animationTimer_) return;
  pauseTimer(*animationTimer_);
  showMiddlePage(false);
}

void CycleScrollView::resumeAutoScroll() {
  if (!animationTimer_) return;
  showMiddlePage(true);
  // One page would slide onto itself, none would count up through indexes.
  if (advances()) {
    resumeTimerAfterTimeInterval(*animationTimer_, animationDuration_);
  } else {
    pauseTimer(*animationTimer_);
  }
}

void CycleScrollView::layoutSubviews() {
  UIView::layoutSubviews();
  const auto size = bounds().size;
  scrollView_->setFrame(CGRect::make(0, 0, size.width, size.height));
  scrollView_->setContentSize({3 * size.width, size.height});
}

void CycleScrollView::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  // Autoresizing shares a change among the margins too when everything was zero; the scroll view
  // always fills the carousel.
  const auto size = bounds().size;
  scrollView_->setFrame(CGRect::make(0, 0, size.width, size.height));
  scrollView_->setContentSize({3 * pageWidth(), scrollView_->frame().size.height});
  // Page positions are multiples of the width, so the offset and the pages are set again: from 300
  // to 400 points wide, the current page moves from x 300 to x 400.
  showMiddlePage(false);
  configContentViews();
}

void CycleScrollView::showMiddlePage(bool animated) { scrollView_->setContentOffset({pageWidth(), 0}, animated); }

// Wraps a single step past either end, which is enough for callers that pass the current index
// plus or minus one. With 5 pages, -1 gives 4 and 5 gives 0; with one page, both neighbours are
// page 0.
std::int64_t CycleScrollView::getValidNextPageIndexWithPageIndex(std::int64_t index) const {
  if (index == -1) return totalPageCount_ - 1;
  if (index == totalPageCount_) return 0;
  return index;
}

void CycleScrollView::setScrollViewContentDataSource() {
  const std::int64_t previous = getValidNextPageIndexWithPageIndex(currentPageIndex_ - 1);
  const std::int64_t next = getValidNextPageIndexWithPageIndex(currentPageIndex_ + 1);
  contentViews_.clear();
  if (!fetchContentViewAtIndex_) return;
  for (std::int64_t index : {previous, currentPageIndex_, next}) {
    // With two pages the previous and next index are the same, so the callback is asked twice for
    // it and must return separate views: one view placed twice would keep only its last position.
    auto view = fetchContentViewAtIndex_(index);
    // A missing page shows as an empty one.
    contentViews_.push_back(view ? view : std::make_shared<UIView>(scrollView_->bounds()));
  }
}

void CycleScrollView::configContentViews() {
  const auto old = scrollView_->subviews();
  for (const auto& view : old) view->removeFromSuperview();
  setScrollViewContentDataSource();
  const double width = pageWidth();
  for (std::size_t k = 0; k < contentViews_.size(); ++k) {
    const auto& view = contentViews_[k];
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(std::make_shared<platform::UITapGestureRecognizer>(
        [this, life = lifeToken()](platform::UIGestureRecognizer&) {
          if (!life.expired()) contentViewTapAction();
        }));
    const auto size = view->frame().size;
    view->setFrame(CGRect::make(static_cast<double>(k) * width, 0, size.width, size.height));
    scrollView_->addSubview(view);
  }
  // The page that has just slid into view now stands in the middle slot, so putting the offset
  // back in the same step shows no jump.
  showMiddlePage(false);
}

void CycleScrollView::moveToPage(std::int64_t index) {
  currentPageIndex_ = index;
  if (pageDidChangeBlock_) {
    auto life = lifeToken();
    pageDidChangeBlock_(index);
    // The block may drop the carousel. The token was taken before the call, so it can be tested
    // without touching this.
    if (life.expired()) return;
  }
  configContentViews();
}

void CycleScrollView::animationTimerDidFired() {
  const auto offset = scrollView_->contentOffset();
  scrollView_->setContentOffset({offset.x + pageWidth(), offset.y}, true);
}

void CycleScrollView::contentViewTapAction() {
  if (tapActionBlock_) tapActionBlock_(currentPageIndex_);
}

void CycleScrollView::scrollViewDidScroll() {
  const double width = pageWidth();
  // Without a width every offset would look like a neighbour fully shown.
  if (width <= 0) return;
  const double x = std::trunc(scrollView_->contentOffset().x);
  // At a width of 300, 600 moves on and 599.9 is cut to 599 and waits, while 0.9 is cut to 0 and
  // already moves back.
  if (x >= 2 * width) {
    moveToPage(getValidNextPageIndexWithPageIndex(currentPageIndex_ + 1));
  } else if (x <= 0) {
    moveToPage(getValidNextPageIndexWithPageIndex(currentPageIndex_ - 1));
  }
}

void CycleScrollView::scrollViewWillBeginDragging() {
  if (animationTimer_) pauseTimer(*animationTimer_);
}

void CycleScrollView::scrollViewDidEndDragging() {
  if (animationTimer_ && advances()) resumeTimerAfterTimeInterval(*animationTimer_, animationDuration_);
}

// Brings back an offset that came to rest between pages; a neighbour fully shown has already been
// centred by the rebuild.
void CycleScrollView::scrollViewDidEndDecelerating() { showMiddlePage(true); }

}  // namespace zelvo
