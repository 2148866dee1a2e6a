/*
 * Shows a row or column of equally sized item views in an inner scroll view, loading those near
 * the visible stretch and pooling the rest. The position, scrollOffset_, counts items, not points:
 * user scrolling changes it through scrollViewDidScroll, while the timer and the setters change it
 * and then write the matching content offset with events suppressed. Both paths end in didScroll,
 * which places the views, updates the current index and tells the delegate. Layout needs a fixed
 * order: item size and count, scroll view dimensions, then offset, loading and placing.
 */
#include "src/controls/zv_swipe_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/foundation/clock.h"

namespace zelvo {

using platform::CGPoint;
using platform::CGRect;
using platform::CGSize;
using platform::UIView;

namespace {

double nowSeconds() {
  // A monotonic clock, so a change of the wall time can't disturb a running animation.
  return std::chrono::duration<double>(platform::clock().monotonicNow()).count();
}

float easeInOut(float t) {
  // Cubic ease for t from 0 to 1: 0.25 gives 0.0625, both branches meet at 0.5, and 0.75 gives
  // 0.9375.
  return t < 0.5f ? std::pow(2 * t, 3.0f) / 2 : std::pow(2 * t - 2, 3.0f) / 2 + 1;
}

// Halves away from zero, in single precision.
std::int64_t roundItems(double value) { return static_cast<std::int64_t>(std::round(static_cast<float>(value))); }

}  // namespace

ZVSwipeView::ZVSwipeView(const CGRect& frame) : UIView(frame) {
  scrollView_ = std::make_shared<platform::UIScrollView>();
  scrollView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                   platform::UIViewAutoresizingFlexibleHeight);
  scrollView_->setAutoresizesSubviews(true);
  scrollView_->setDelegate(relay_);
  scrollView_->setDelaysContentTouches(delaysContentTouches_);
  updateBounceSettings();
  scrollView_->setPagingEnabled(pagingEnabled_);
  scrollView_->setScrollEnabled(scrollEnabled_);
  scrollView_->setDecelerationRate(decelerationRate_);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setScrollsToTop(false);
  // The scroll view's frame may be just one page long, with neighbouring items drawn outside it.
  // It must not clip them; this view clips at its own bounds instead.
  scrollView_->setClipsToBounds(false);
  // Read back, so that setDecelerationRate compares with the rate the scroll view really holds.
  decelerationRate_ = static_cast<float>(scrollView_->decelerationRate());
  previousContentOffset_ = scrollView_->contentOffset();

  auto tap = std::make_shared<platform::UITapGestureRecognizer>(
      [this](platform::UIGestureRecognizer& recognizer) { didTap(recognizer); });
  tap->setDelegate(relay_);
  scrollView_->addGestureRecognizer(tap);

  setClipsToBounds(true);
  insertSubview(scrollView_, 0);
}

ZVSwipeView::~ZVSwipeView() { stopAnimation(); }

// Must run again whenever bounces_, wrapEnabled_ or vertical_ changes. Wrapped content has no end
// to bounce against, so wrapping turns bouncing off.
void ZVSwipeView::updateBounceSettings() {
  scrollView_->setBounces(bounces_ && !wrapEnabled_);
  scrollView_->setAlwaysBounceHorizontal(!vertical_ && bounces_);
  scrollView_->setAlwaysBounceVertical(vertical_ && bounces_);
}

void ZVSwipeView::setDataSource(std::weak_ptr<ZVSwipeViewDataSource> dataSource) {
  // Two weak pointers that order neither way share an owner, even when expired. Setting the same
  // data source again therefore doesn't reload.
  if (!dataSource_.owner_before(dataSource) && !dataSource.owner_before(dataSource_)) return;
  dataSource_ = std::move(dataSource);
  // With no live source nothing is reloaded here; the next layout counts zero items and unloads
  // the views.
  if (this->dataSource()) reloadData();
}

void ZVSwipeView::setDelegate(std::weak_ptr<ZVSwipeViewDelegate> delegate) {
  if (!delegate_.owner_before(delegate) && !delegate.owner_before(delegate_)) return;
  delegate_ = std::move(delegate);
  setNeedsLayout();
}

// Settings.

void ZVSwipeView::setItemsPerPage(std::int64_t count) {
  if (count == itemsPerPage_) return;
  itemsPerPage_ = count;
  setNeedsLayout();
}

void ZVSwipeView::setTruncateFinalPage(bool truncate) {
  if (truncate == truncateFinalPage_) return;
  truncateFinalPage_ = truncate;
  setNeedsLayout();
}

void ZVSwipeView::setAlignment(std::uint64_t alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  setNeedsLayout();
}

void ZVSwipeView::setScrollEnabled(bool enabled) {
  if (enabled == scrollEnabled_) return;
  scrollEnabled_ = enabled;
  scrollView_->setScrollEnabled(enabled);
}

void ZVSwipeView::setPagingEnabled(bool enabled) {
  if (enabled == pagingEnabled_) return;
  pagingEnabled_ = enabled;
  scrollView_->setPagingEnabled(enabled);
  setNeedsLayout();
}

void ZVSwipeView::setWrapEnabled(bool enabled) {
  if (enabled == wrapEnabled_) return;
  // The position is taken under the old mode's rule, and put back once the layout has rebuilt the
  // content size for the new mode.
  const double offset = clampedOffset(scrollOffset_);
  wrapEnabled_ = enabled;
  updateBounceSettings();
  setNeedsLayout();
  layoutIfNeeded();
  setScrollOffset(offset);
}

void ZVSwipeView::setDelaysContentTouches(bool delays) {
  delaysContentTouches_ = delays;
  scrollView_->setDelaysContentTouches(delays);
}

void ZVSwipeView::setBounces(bool bounces) {
  if (bounces == bounces_) return;
  bounces_ = bounces;
  updateBounceSettings();
}

void ZVSwipeView::setDecelerationRate(float rate) {
  if (std::fabs(rate - decelerationRate_) <= 0.0001) return;
  decelerationRate_ = rate;
  scrollView_->setDecelerationRate(rate);
}

void ZVSwipeView::setAutoscroll(double speed) {
  if (std::fabs(speed - autoscroll_) <= 0.0001) return;
  autoscroll_ = speed;
  // Zero needs no stop here: step() ends the timer at its next tick without a scroll run.
  if (speed != 0) startAnimation();
}

void ZVSwipeView::setVertical(bool vertical) {
  if (vertical == vertical_) return;
  vertical_ = vertical;
  updateBounceSettings();
  setNeedsLayout();
}

// Data.

void ZVSwipeView::reloadData() {
  for (auto& [index, view] : itemViews_) view->removeFromSuperview();
  itemViews_.clear();
  itemViewPool_.clear();
  // Comes after the views are cleared, so the size can't be taken from an old view: it is the
  // delegate's, or measured on item 0.
  updateItemSizeAndCount();
  setNeedsLayout();
  if (numberOfItems_ > 0 && scrollOffset_ < 0) setScrollOffset(0);
}

void ZVSwipeView::reloadItemAtIndex(std::int64_t index) {
  // Replaces a loaded item only; an unloaded one is asked of the data source anyway when it comes
  // into range.
  if (itemViewAtIndex(index)) loadViewAtIndex(index);
}

std::shared_ptr<UIView> ZVSwipeView::itemViewAtIndex(std::int64_t index) const {
  auto found = itemViews_.find(index);
  return found == itemViews_.end() ? nullptr : found->second;
}

std::shared_ptr<void> ZVSwipeView::itemObjectAtIndex(std::int64_t index) const {
  auto found = itemControllers_.find(index);
  return found == itemControllers_.end() ? nullptr : found->second;
}

std::vector<std::int64_t> ZVSwipeView::indexesForVisibleItems() const {
  std::vector<std::int64_t> indexes;
  for (const auto& [index, view] : itemViews_) indexes.push_back(index);
  return indexes;
}

std::vector<std::shared_ptr<UIView>> ZVSwipeView::visibleItemViews() const {
  std::vector<std::shared_ptr<UIView>> views;
  for (const auto& [index, view] : itemViews_) views.push_back(view);
  return views;
}

std::int64_t ZVSwipeView::indexOfItemView(const UIView* view) const {
  for (const auto& [index, itemView] : itemViews_) {
    if (itemView.get() == view) return index;
  }
  return kNotFound;
}

std::int64_t ZVSwipeView::indexOfItemViewOrSubview(const UIView* view) const {
  const auto index = indexOfItemView(view);
  // The climb ends at an item view, at the scroll view or at the top of the hierarchy; the last
  // two give kNotFound.
  if (index != kNotFound || !view || view == scrollView_.get()) return index;
  return indexOfItemViewOrSubview(view->superview().get());
}

// Pages and clamping.

std::int64_t ZVSwipeView::numberOfPages() const {
  // A part-filled last page counts: 7 items at 3 a page give ceil(2.33) = 3. itemsPerPage_ must be
  // above zero.
  return static_cast<std::int64_t>(
      std::ceil(static_cast<float>(numberOfItems_) / static_cast<float>(itemsPerPage_)));
}

std::int64_t ZVSwipeView::currentPage() const {
  // A truncated last page starts early. With 7 items at 3 a page it starts at item 4, which the
  // division below would round to page 1; as 4 is past (7 / 3 - 1) * 3 = 3, the answer is page 2.
  if (itemsPerPage_ > 1 && truncateFinalPage_ && !wrapEnabled_ &&
      currentItemIndex_ > (numberOfItems_ / itemsPerPage_ - 1) * itemsPerPage_) {
    return numberOfPages() - 1;
  }
  return std::llround(static_cast<double>(currentItemIndex_) / static_cast<double>(itemsPerPage_));
}

std::int64_t ZVSwipeView::clampedIndex(std::int64_t index) const {
  if (wrapEnabled_) {
    if (numberOfItems_ == 0) return 0;
    const float n = static_cast<float>(numberOfItems_);
    // Flooring, unlike the % operator, keeps negative indexes in range: -1 of 5 items becomes -1 -
    // 5 * -1 = 4.
    return static_cast<std::int64_t>(static_cast<float>(index) - n * std::floor(static_cast<float>(index) / n));
  }
  return std::min(std::max<std::int64_t>(index, 0), std::max<std::int64_t>(numberOfItems_ - 1, 0));
}

double ZVSwipeView::clampedOffset(double offset) const {
  if (wrapEnabled_) {
    if (numberOfItems_ == 0) return 0;
    const auto n = static_cast<double>(numberOfItems_);
    // Yields a position within one lap: of 5 items, 7.5 becomes 2.5 and -0.5 becomes 4.5, between
    // the last item and the first.
    return offset - n * std::floor(static_cast<float>(offset / n));
  }
  return std::min(std::max(static_cast<float>(offset), 0.0f),
                  std::max(static_cast<float>(numberOfItems_) - 1.0f, 0.0f));
}

std::int64_t ZVSwipeView::minScrollDistanceFromIndex(std::int64_t from, std::int64_t toIndex) const {
  const std::int64_t direct = toIndex - from;
  if (!wrapEnabled_) return direct;
  // The way across the seam. With 10 items, from 9 to 1 the direct way is -8 and this one 1 + 10 -
  // 9 = 2, so 2 is returned; from 1 to 9 it is -2. A tie goes to the direct way.
  std::int64_t wrapped = std::min(from, toIndex) + numberOfItems_ - std::max(from, toIndex);
  if (toIndex > from) wrapped = -wrapped;
  return std::llabs(direct) <= std::llabs(wrapped) ? direct : wrapped;
}

double ZVSwipeView::minScrollDistanceFromOffset(double from, double toOffset) const {
  const double direct = toOffset - from;
  if (!wrapEnabled_) return direct;
  // As for indexes, but with fractions: from 9.5 to 0.5 of 10 items is 1 forward.
  float wrapped = static_cast<float>(std::min(from, toOffset) + static_cast<double>(numberOfItems_) -
                                     std::max(from, toOffset));
  if (from < toOffset) wrapped = -wrapped;
  return std::fabs(direct) <= std::fabs(wrapped) ? direct : wrapped;
}

double ZVSwipeView::offsetForItemAtIndex(std::int64_t index) const {
  const double d = static_cast<double>(index) - scrollOffset_;
  if (!wrapEnabled_) return d;
  const auto n = static_cast<double>(numberOfItems_);
  if (alignment_ == ZVSwipeViewAlignmentCenter) {
    const auto half = static_cast<double>(numberOfItems_ / 2);
    // An item more than half a lap away is moved to the other side. Of 6 items at offset 5, item 0
    // has d = -5, below -3, and so lands at 1, right after the current one.
    if (d > half) return d - n;
    if (d < -half) return d + n;
    return d;
  }
  // The item's leading edge in this view's coordinates. An item starting past the far end moves a
  // lap back, and one wholly before the near end moves a lap forward.
  const double p = along(scrollView_->frame().origin) + d * itemLength();
  if (p > viewLength()) return d - n;
  if (p < -itemLength()) return d + n;
  return d;
}

// Size, dimensions and layout.

void ZVSwipeView::updateItemSizeAndCount() {
  auto source = dataSource();
  numberOfItems_ = source ? source->numberOfItemsInZVSwipeView(*this) : 0;
  CGSize size{};
  if (auto d = delegate()) size = d->zvSwipeViewItemSize(*this);
  // One nonzero dimension is enough for the delegate's size to count; otherwise a loaded view, or
  // failing that item 0, is measured.
  if (size.width != 0 || size.height != 0) {
    itemSize_ = size;
  } else if (numberOfItems_ > 0) {
    if (!itemViews_.empty()) {
      itemSize_ = std::prev(itemViews_.end())->second->frame().size;
    } else if (source) {
      auto view = source->viewForItemAtIndex(*this, 0, dequeueItemView());
      itemSize_ = view ? view->frame().size : CGSize{};
    }
  }
  // Offsets are divided by the item length all over this class, so a size near zero becomes 1.
  if (itemSize_.width < 0.0001) itemSize_.width = 1;
  if (itemSize_.height < 0.0001) itemSize_.height = 1;
}

void ZVSwipeView::updateScrollViewDimensions() {
  const CGRect b = bounds();
  const auto inset = scrollView_->contentInset();
  CGRect frame = b;
  CGSize content = vertical_ ? CGSize{b.width() - inset.left - inset.right, b.height()}
                             : CGSize{b.width(), b.height() - inset.top - inset.bottom};
  const double item = itemLength();
  const double page = item * static_cast<double>(itemsPerPage_);
  const double length = viewLength();
  double contentLength = vertical_ ? content.height : content.width;
  bool aligned = alignment_ == ZVSwipeViewAlignmentEdge || alignment_ == ZVSwipeViewAlignmentCenter;
  if (aligned) {
    // The frame shrinks to one page, since a paging scroll view moves by its own length. A
    // 300-point view with one 100-point item a page puts it at (300 - 100) * 0.5 = 100.
    const double start = alignment_ == ZVSwipeViewAlignmentCenter ? (length - page) * 0.5 : 0;
    frame = vertical_ ? CGRect::make(0, start, b.width(), page) : CGRect::make(start, 0, page, b.height());
    contentLength = item * static_cast<double>(numberOfItems_);
    // Lets the last item stop at the view's far edge. Ten 100-point items in a 300-point view with
    // a 100-point page give 1000 - 200 = 800, so the furthest offset is 700 and the view then
    // shows 700 to 1000.
    if (alignment_ == ZVSwipeViewAlignmentEdge) contentLength -= length - page;
  }
  const double frameLength = vertical_ ? frame.height() : frame.width();
  if (wrapEnabled_) {
    // Three laps leave room on both sides of the middle one, which updateScrollOffset keeps the
    // offset in. A single item gets its own length only.
    contentLength = item * (numberOfItems_ == 1 ? 1 : 3) * static_cast<double>(numberOfItems_);
  } else if (pagingEnabled_ && !truncateFinalPage_) {
    // Rounds up to whole pages so the last one can be reached in full: 700 points at 300 a page
    // become 900.
    contentLength = std::ceil(static_cast<float>(contentLength / frameLength)) * frameLength;
  }
  if (vertical_) {
    content.height = contentLength;
  } else {
    content.width = contentLength;
  }
  if (scrollView_->frame() != frame) scrollView_->setFrame(frame);
  if (scrollView_->contentSize() != content) scrollView_->setContentSize(content);
}

void ZVSwipeView::updateScrollOffset() {
  // One wrapped item is the whole content: recentring would push it out of view.
  if (wrapEnabled_ && numberOfItems_ > 1) {
    const CGSize content = scrollView_->contentSize();
    // One lap. Five 100-point items give 1500 / 3 = 500: an offset of 450 moves to 950 and 1020
    // moves to 520, with the same items in view.
    const double segment = (vertical_ ? content.height : content.width) / 3;
    CGPoint offset = scrollView_->contentOffset();
    double shift = 0;
    if (along(offset) < segment) {
      shift = segment;
    } else if (along(offset) >= segment * 2) {
      shift = -segment;
    }
    // The previous offset moves by the same shift, or the next scroll event would count the jump
    // as a scroll of a whole lap.
    if (shift != 0) {
      (vertical_ ? offset.y : offset.x) += shift;
      (vertical_ ? previousContentOffset_.y : previousContentOffset_.x) += shift;
      setContentOffsetWithoutEvent(offset);
    }
  }
  if (wrapEnabled_) scrollOffset_ = clampedOffset(scrollOffset_);
  CGPoint offset = scrollView_->contentOffset();
  double& across = vertical_ ? offset.x : offset.y;
  // Items run along one axis, so any drift on the other is set back to zero.
  if (std::fabs(across) > 0.0001) {
    across = 0;
    setContentOffsetWithoutEvent(offset);
  }
}

void ZVSwipeView::setContentOffsetWithoutEvent(CGPoint offset) {
  if (scrollView_->contentOffset() == offset) return;
  const bool animations = UIView::areAnimationsEnabled();
  // Keeps an enclosing animation block from animating the jump. Animations are turned on again
  // only if they were on, so the caller's setting survives.
  if (animations) UIView::setAnimationsEnabled(false);
  // While this is set, scrollViewDidScroll just notes the new offset and doesn't take the write
  // for a user's scroll.
  suppressScrollEvent_ = true;
  scrollView_->setContentOffset(offset);
  suppressScrollEvent_ = false;
  if (animations) UIView::setAnimationsEnabled(true);
}

void ZVSwipeView::setFrameForView(UIView& view, std::int64_t index) {
  // Nothing is placed outside a window; each later layout places every loaded view again.
  if (!window()) return;
  // With 100-point items, scrollOffset_ 2 and content offset 200, item 3 is one item on: (1 + 0.5)
  // * 100 + 200 = 350.
  const double centreAlong = (offsetForItemAtIndex(index) + 0.5) * itemLength() + along(scrollView_->contentOffset());
  const CGSize frameSize = scrollView_->frame().size;
  const CGPoint centre = vertical_ ? CGPoint{frameSize.width / 2, centreAlong} : CGPoint{centreAlong, frameSize.height / 2};
  if (view.center() != centre) {
    const bool animations = UIView::areAnimationsEnabled();
    if (animations) UIView::setAnimationsEnabled(false);
    view.setCenter(centre);
    if (animations) UIView::setAnimationsEnabled(true);
  }
  view.setBounds(CGRect::make(0, 0, itemSize_.width, itemSize_.height));
}

void ZVSwipeView::layOutItemViews() {
  for (auto& [index, view] : itemViews_) setFrameForView(*view, index);
}

void ZVSwipeView::loadUnloadViews() {
  const double item = itemLength();
  if (item == 0) return;
  // The number of items that fit before the scroll view's frame; they show too, because it doesn't
  // clip.
  const double origin = along(scrollView_->frame().origin) / item;
  const double visible = viewLength() / item;
  std::int64_t first = 0;
  std::int64_t count = 0;
  // While loading is deferred, didScroll gets here only after a move of a whole item, so the range
  // starts one item early and is three longer than what fits.
  if (defersItemViewLoading_) {
    first = currentItemIndex_ - static_cast<std::int64_t>(std::ceil(origin)) - 1;
    count = static_cast<std::int64_t>(std::ceil(visible)) + 3;
  } else {
    const double start = clampedOffset(scrollOffset_ - origin);
    first = static_cast<std::int64_t>(std::floor(start));
    // A start between two items shows one more: with 3 visible and a start of 2.5, ceil(3 + 0.5) =
    // 4 items from item 2 on.
    count = static_cast<std::int64_t>(std::ceil(visible + (start - static_cast<double>(first))));
  }
  // Also keeps the set empty when there are no items, as clampedIndex would still return 0.
  count = std::min(count, numberOfItems_);
  std::set<std::int64_t> wanted;
  for (std::int64_t i = 0; i < count; ++i) wanted.insert(clampedIndex(first + i));

  // Unloading comes first, so the views freed here can be reused by the loads below.
  for (auto it = itemViews_.begin(); it != itemViews_.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    auto view = it->second;
    queueItemView(view);
    view->removeFromSuperview();
    itemControllers_.erase(it->first);
    it = itemViews_.erase(it);
  }
  for (auto index : wanted) {
    if (!itemViewAtIndex(index)) loadViewAtIndex(index);
  }
}

std::shared_ptr<UIView> ZVSwipeView::loadViewAtIndex(std::int64_t index) {
  auto source = dataSource();
  std::shared_ptr<UIView> view = source ? source->viewForItemAtIndex(*this, index, dequeueItemView()) : nullptr;
  // The blank view marks the index as loaded; without it the data source would be asked again at
  // each pass.
  if (!view) view = std::make_shared<UIView>();
  // No object is pooled: the data source is offered none back.
  std::shared_ptr<void> object = source ? source->associateObject(*this, nullptr, index) : nullptr;
  if (!object) object = std::make_shared<UIView>();

  // The old view enters the pool after the new one was fetched, so it isn't offered for its own
  // replacement.
  if (auto old = itemViewAtIndex(index)) {
    queueItemView(old);
    old->removeFromSuperview();
  }
  if (auto oldObject = itemObjectAtIndex(index)) tell([&](ZVSwipeViewDelegate& d) {
      d.didOffscreenForAssociateObject(*this, oldObject);
    });
  itemViews_[index] = view;
  itemControllers_[index] = object;
  setFrameForView(*view, index);
  view->setUserInteractionEnabled(true);
  scrollView_->addSubview(view);
  return view;
}

void ZVSwipeView::queueItemView(const std::shared_ptr<UIView>& view) {
  if (!view) return;
  itemViewPool_.insert(view);
  tell([&](ZVSwipeViewDelegate& d) { d.didOffscreenForView(*this, *view); });
}

std::shared_ptr<UIView> ZVSwipeView::dequeueItemView() {
  if (itemViewPool_.empty()) return nullptr;
  // The pool keeps no index with a view, so the data source must fill it anew.
  auto view = *itemViewPool_.begin();
  itemViewPool_.erase(itemViewPool_.begin());
  tell([&](ZVSwipeViewDelegate& d) { d.didOnscreenForView(*this, *view); });
  return view;
}

void ZVSwipeView::updateLayout() {
  // The order matters: this may shift the content offset by a lap, which placing reads, and views
  // must be loaded before they can be placed.
  updateScrollOffset();
  loadUnloadViews();
  layOutItemViews();
}

void ZVSwipeView::layoutSubviews() {
  UIView::layoutSubviews();
  updateItemSizeAndCount();
  updateScrollViewDimensions();
  updateLayout();
  // Settles on the current item after a change of dimensions. A run in progress is left alone, as
  // this would replace its target.
  if (pagingEnabled_ && !scrolling_) scrollToItemAtIndex(currentItemIndex_, 0.25);
}

void ZVSwipeView::didMoveToSuperview() {
  if (!superview()) {
    // scrolling_ stays set, so a return to a superview resumes the run. Progress goes by the
    // clock: a run whose time has passed jumps to its end.
    stopAnimation();
    return;
  }
  setNeedsLayout();
  if (scrolling_) startAnimation();
}

// Scrolling.

void ZVSwipeView::didScroll() {
  updateScrollOffset();
  layOutItemViews();
  tell([&](ZVSwipeViewDelegate& d) { d.zvSwipeViewDidScroll(*this); });
  if (defersItemViewLoading_ && std::fabs(minScrollDistanceFromOffset(lastUpdateOffset_, scrollOffset_)) < 1) return;
  // The index changes halfway between items: 2.5 gives 3. With 5 wrapped items, 4.6 rounds to 5
  // and wraps to 0.
  currentItemIndex_ = clampedIndex(roundItems(scrollOffset_));
  lastUpdateOffset_ = static_cast<double>(currentItemIndex_);
  loadUnloadViews();
  if (currentItemIndex_ != previousItemIndex_) {
    // Stored before the delegate is told, so scrolling from within that call doesn't report the
    // same change twice.
    previousItemIndex_ = currentItemIndex_;
    tell([&](ZVSwipeViewDelegate& d) { d.zvSwipeViewCurrentItemIndexDidChange(*this); });
  }
}

void ZVSwipeView::setScrollOffset(double offset) {
  if (std::fabs(scrollOffset_ - offset) <= 0.0001) return;
  scrollOffset_ = offset;
  // One item behind the new offset, which gets didScroll past its deferral test and makes it load
  // views at once.
  lastUpdateOffset_ = offset - 1;
  scrolling_ = false;
  updateItemSizeAndCount();
  updateScrollViewDimensions();
  updateLayout();
  // With wrapping this lands in the first lap; didScroll then shifts it to the middle one through
  // updateScrollOffset.
  setContentOffsetWithoutEvent(alongPoint(clampedOffset(offset) * itemLength()));
  didScroll();
}

void ZVSwipeView::scrollByOffset(double offset, double duration) {
  if (duration <= 0) {
    setScrollOffset(scrollOffset_ + offset);
    return;
  }
  scrolling_ = true;
  startTime_ = nowSeconds();
  startOffset_ = scrollOffset_;
  scrollDuration_ = duration;
  endOffset_ = startOffset_ + offset;
  // Without wrapping the run must end on a real item. With wrapping the end may lie past the seam,
  // such as 5 of 5 items, because step() clamps each value on the way.
  if (!wrapEnabled_) endOffset_ = clampedOffset(endOffset_);
  startAnimation();
}

void ZVSwipeView::scrollToOffset(double offset, double duration) {
  scrollByOffset(minScrollDistanceFromOffset(scrollOffset_, offset), duration);
}

void ZVSwipeView::scrollByNumberOfItems(std::int64_t count, double duration) {
  if (duration <= 0) {
    setScrollOffset(static_cast<double>(clampedIndex(previousItemIndex_ + count)));
    return;
  }
  const auto k = static_cast<double>(count);
  double delta = 0;
  if (count > 0) {
    // Counts from the item boundary, not the exact position. From 2.3, one forward is 2 + 1 - 2.3
    // = 0.7, ending on 3; one back is 3 - 1 - 2.3 = -0.3, ending on 2. Zero settles on the nearest
    // item.
    delta = std::floor(scrollOffset_) + k - scrollOffset_;
  } else if (count < 0) {
    delta = std::ceil(scrollOffset_) + k - scrollOffset_;
  } else {
    delta = std::round(scrollOffset_) - scrollOffset_;
  }
  scrollByOffset(delta, duration);
}

void ZVSwipeView::scrollToItemAtIndex(std::int64_t index, double duration) {
  scrollToOffset(static_cast<double>(index), duration);
}

void ZVSwipeView::scrollToPage(std::int64_t page, double duration) {
  std::int64_t index = page * itemsPerPage_;
  // Pulls the last page's start back so that it is filled, the case currentPage allows for.
  if (truncateFinalPage_) index = std::min(index, numberOfItems_ - itemsPerPage_);
  scrollToItemAtIndex(index, duration);
}

void ZVSwipeView::setCurrentItemIndex(std::int64_t index) {
  // previousItemIndex_ is left as it was, so didScroll still sees a change and tells the delegate.
  currentItemIndex_ = index;
  setScrollOffset(static_cast<double>(index));
}

void ZVSwipeView::setCurrentPage(std::int64_t page) {
  if (page * itemsPerPage_ != currentItemIndex_) scrollToPage(page, 0);
}

// The animation timer.

void ZVSwipeView::startAnimation() {
  // One timer serves both scroll runs and autoscroll, and step() picks between them at each tick.
  if (timer_) return;
  // A run's first tick measures from the start of the run.
  lastTime_ = nowSeconds();
  // Held weakly, since a strong pointer in the view's own timer would form a cycle. The lock in
  // the tick keeps the view alive until step() returns.
  auto self = weakAs<platform::UIResponder>();
  timer_ = platform::RunLoop::main().scheduleTimer(platform::seconds(kStepInterval), true, [this, self] {
    if (auto keep = self.lock()) step();
  });
}

void ZVSwipeView::stopAnimation() {
  if (timer_) timer_->cancel();
  timer_.reset();
}

void ZVSwipeView::step() {
  const double now = nowSeconds();
  // Renewed at each tick, even during a run or a drag, so autoscroll doesn't jump ahead by the
  // time spent waiting.
  const double previous = std::exchange(lastTime_, now);
  if (scrolling_) {
    const float t = std::min(static_cast<float>((now - startTime_) / scrollDuration_), 1.0f);
    scrollOffset_ = clampedOffset(startOffset_ + (endOffset_ - startOffset_) * easeInOut(t));
    setContentOffsetWithoutEvent(alongPoint(scrollOffset_ * itemLength()));
    didScroll();
    if (t >= 1) {
      // Lowered before the delegate hears of the end, so a run started from that call stays
      // active.
      scrolling_ = false;
      didScroll();
      tell([&](ZVSwipeViewDelegate& d) { d.zvSwipeViewDidEndScrollingAnimation(*this); });
    }
  } else if (autoscroll_ == 0) {
    stopAnimation();
  } else if (!scrollView_->isDragging()) {
    // The time difference is negative, so a positive speed lowers the offset: 2 items a second
    // over 0.05 s moves it by -0.1.
    setScrollOffset(clampedOffset(scrollOffset_ + (previous - now) * autoscroll_));
  }
}

// Scroll events of the inner scroll view.

void ZVSwipeView::scrollViewDidScroll() {
  if (suppressScrollEvent_) {
    previousContentOffset_ = scrollView_->contentOffset();
    return;
  }
  // A scroll that this view didn't write itself ends any run in progress.
  scrolling_ = false;
  const CGPoint offset = scrollView_->contentOffset();
  // Adds the movement since the last event, because recentring makes the content offset itself
  // jump by laps. With 100-point items, 50 points add 0.5.
  scrollOffset_ += (along(offset) - along(previousContentOffset_)) / itemLength();
  previousContentOffset_ = offset;
  didScroll();
}

void ZVSwipeView::scrollViewWillBeginDragging() {
  tell([&](ZVSwipeViewDelegate& d) { d.zvSwipeViewWillBeginDragging(*this); });
  // Gets past the deferral test, as in setScrollOffset.
  lastUpdateOffset_ = scrollOffset_ - 1;
  didScroll();
}

void ZVSwipeView::scrollViewDidEndDragging(bool decelerate) {
  // When the view still decelerates, more scroll events follow and scrollViewDidEndDecelerating
  // makes the final update.
  if (!decelerate) {
    lastUpdateOffset_ = scrollOffset_ - 1;
    didScroll();
  }
  tell([&](ZVSwipeViewDelegate& d) { d.zvSwipeViewDidEndDragging(*this, decelerate); });
}

void ZVSwipeView::scrollViewWillBeginDecelerating() {
  tell([&](ZVSwipeViewDelegate& d) { d.zvSwipeViewWillBeginDecelerating(*this); });
}

void ZVSwipeView::scrollViewDidEndDecelerating() {
  // Removes the small remainder of coming to rest: 2.995 becomes 3, while 2.98 stays.
  if (std::fabs(scrollOffset_ - std::round(scrollOffset_)) < 0.01) scrollOffset_ = std::round(scrollOffset_);
  lastUpdateOffset_ = scrollOffset_ - 1;
  didScroll();
  tell([&](ZVSwipeViewDelegate& d) { d.zvSwipeViewDidEndDecelerating(*this); });
}

// Taps and hit testing.

std::int64_t ZVSwipeView::viewOrSuperviewIndex(const UIView* view) const {
  if (!view || view == scrollView_.get()) return kNotFound;
  const auto index = indexOfItemView(view);
  return index != kNotFound ? index : viewOrSuperviewIndex(view->superview().get());
}

bool ZVSwipeView::viewOrSuperviewHandlesTouches(const UIView* view) const {
  for (; view && view != scrollView_.get(); view = view->superview().get()) {
    if (view->handlesTouchesItself()) return true;
  }
  return false;
}

bool ZVSwipeView::shouldReceiveTouch(platform::UIGestureRecognizer& recognizer, const platform::UITouch& touch) {
  if (!dynamic_cast<platform::UITapGestureRecognizer*>(&recognizer)) return false;
  auto touched = touch.view();
  const auto index = viewOrSuperviewIndex(touched.get());
  if (index == kNotFound) return false;
  // Without a delegate every item may be selected.
  if (auto d = delegate(); d && !d->shouldSelectItemAtIndex(*this, index)) return false;
  // A view inside the item that handles touches itself keeps them, so tapping it doesn't also
  // select the item.
  return !viewOrSuperviewHandlesTouches(touched.get());
}

void ZVSwipeView::didTap(platform::UIGestureRecognizer& recognizer) {
  const CGPoint point = recognizer.locationInView(scrollView_.get());
  // The point is in content coordinates, which span three laps when wrapping: with five 100-point
  // items, 1250 gives 12, and 12 % 5 = 2.
  auto index = static_cast<std::int64_t>(along(point) / itemLength());
  if (wrapEnabled_ && numberOfItems_ > 0) index %= numberOfItems_;
  if (index >= 0 && index < numberOfItems_) {
    tell([&](ZVSwipeViewDelegate& d) { d.didSelectItemAtIndex(*this, index); });
  }
}

std::shared_ptr<UIView> ZVSwipeView::hitTest(CGPoint point, const platform::UIEvent* event) {
  auto hit = UIView::hitTest(point, event);
  // A hit on this view itself means the point missed the scroll view's frame, where neighbouring
  // items may still be drawn.
  if (hit.get() != this) return hit;
  const CGPoint origin = scrollView_->frame().origin;
  const CGPoint offset = scrollView_->contentOffset();
  for (const auto& subview : scrollView_->subviews()) {
    // Goes from this view to the content and then into the subview: point 250, frame origin 100,
    // content offset 200 and an item at 300 give 50.
    const CGPoint inSubview{point.x - origin.x + offset.x - subview->frame().origin.x,
                            point.y - origin.y + offset.y - subview->frame().origin.y};
    if (auto found = subview->hitTest(inSubview, event)) return found;
  }
  // Falling back to the scroll view lets a drag begin anywhere within this view.
  return scrollView_;
}

}  // namespace zelvo
