/*
 * Declares a scrolling strip of item views, the data source that fills it and the delegate that
 * hears about it. Scroll view and gesture callbacks enter through a private relay, which forwards
 * them to the strip's own handlers, and delegate calls made through tell are skipped once the
 * delegate is gone. Data source and delegate are held weakly, so whoever installs them must keep
 * them alive. Item views and objects sit in maps keyed by item index, and small axis helpers let
 * the same arithmetic serve both directions.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/gestures.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"

namespace zelvo {

// The two interfaces below take the strip by reference before the class is defined.
class ZVSwipeView;

// All required. A nil view or object makes the strip use an empty plain view in its place.
class ZVSwipeViewDataSource {
 public:
  virtual ~ZVSwipeViewDataSource() = default;
  // Each call names the asking strip, so one data source can serve several strips and tell them
  // apart.
  virtual std::int64_t numberOfItemsInZVSwipeView(ZVSwipeView& swipeView) = 0;
  virtual std::shared_ptr<platform::UIView> viewForItemAtIndex(ZVSwipeView& swipeView, std::int64_t index,
                                                               std::shared_ptr<platform::UIView> reusingView) = 0;
  // The pointer is type-erased but keeps its original deleter, so the object is still destroyed
  // correctly. Whoever reads it must cast it back to the type it was made with.
  virtual std::shared_ptr<void> associateObject(ZVSwipeView& swipeView, std::shared_ptr<void> object,
                                                std::int64_t index) = 0;
};

// All optional.
class ZVSwipeViewDelegate {
 public:
  virtual ~ZVSwipeViewDelegate() = default;
  // Zero: the strip measures its item views.
  virtual platform::CGSize zvSwipeViewItemSize(ZVSwipeView& swipeView) { return {}; }
  virtual void zvSwipeViewDidScroll(ZVSwipeView& swipeView) {}
  virtual void zvSwipeViewCurrentItemIndexDidChange(ZVSwipeView& swipeView) {}
  virtual void zvSwipeViewWillBeginDragging(ZVSwipeView& swipeView) {}
  virtual void zvSwipeViewDidEndDragging(ZVSwipeView& swipeView, bool willDecelerate) {}
  virtual void zvSwipeViewWillBeginDecelerating(ZVSwipeView& swipeView) {}
  virtual void zvSwipeViewDidEndDecelerating(ZVSwipeView& swipeView) {}
  virtual void zvSwipeViewDidEndScrollingAnimation(ZVSwipeView& swipeView) {}
  // The default answers true, so a delegate that does not override this never refuses a selection.
  virtual bool shouldSelectItemAtIndex(ZVSwipeView& swipeView, std::int64_t index) { return true; }
  virtual void didSelectItemAtIndex(ZVSwipeView& swipeView, std::int64_t index) {}
  virtual void didOffscreenForView(ZVSwipeView& swipeView, platform::UIView& view) {}
  virtual void didOnscreenForView(ZVSwipeView& swipeView, platform::UIView& view) {}
  // Unlike the view above, which comes as a reference, the object is a shared pointer and can be
  // null, so test it before casting.
  virtual void didOffscreenForAssociateObject(ZVSwipeView& swipeView, const std::shared_ptr<void>& object) {}
  virtual void didOnscreenForAssociateObject(ZVSwipeView& swipeView, const std::shared_ptr<void>& object) {}
};

enum ZVSwipeViewAlignment : std::uint64_t { ZVSwipeViewAlignmentEdge = 0, ZVSwipeViewAlignmentCenter = 1 };

// A paging strip of equally sized items, horizontal or vertical, that keeps views only for the
// items in view and pools the ones that leave. It scrolls by finger (snapping to pages), by code
// with an eased animation, or steadily at a speed, and can wrap around endlessly. Offsets and
// indexes are in items. Its animation timer (1/60 s, also while a finger is down) holds the strip
// weakly and stops with it.
class ZVSwipeView : public platform::UIView {
 public:
  // The marker is the largest 64-bit value, not -1: a test for a negative index does not catch it,
  // and adding 1 to it overflows. Compare with it before any arithmetic.
  static constexpr std::int64_t kNotFound = std::numeric_limits<std::int64_t>::max();
  // The 1.0 keeps this a floating-point division, about 0.0167; 1 / 60 in integers would be 0.
  static constexpr double kStepInterval = 1.0 / 60;

  explicit ZVSwipeView(const platform::CGRect& frame = {});
  ~ZVSwipeView() override;

  // Gives null once the data source is destroyed; otherwise the returned pointer keeps it alive
  // while the caller uses it.
  std::shared_ptr<ZVSwipeViewDataSource> dataSource() const { return dataSource_.lock(); }
  // A new data source loads the strip.
  void setDataSource(std::weak_ptr<ZVSwipeViewDataSource> dataSource);
  std::shared_ptr<ZVSwipeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ZVSwipeViewDelegate> delegate);

  std::int64_t numberOfItems() const { return numberOfItems_; }
  std::int64_t numberOfPages() const;
  std::int64_t itemsPerPage() const { return itemsPerPage_; }
  void setItemsPerPage(std::int64_t count);
  bool truncateFinalPage() const { return truncateFinalPage_; }
  void setTruncateFinalPage(bool truncate);
  std::vector<std::int64_t> indexesForVisibleItems() const;
  std::vector<std::shared_ptr<platform::UIView>> visibleItemViews() const;
  // Looked up afresh on each call. Views that leave the strip are pooled for reuse, so a view kept
  // by the caller may later show another item.
  std::shared_ptr<platform::UIView> currentItemView() const { return itemViewAtIndex(currentItemIndex_); }
  std::int64_t currentItemIndex() const { return currentItemIndex_; }
  void setCurrentItemIndex(std::int64_t index);
  std::int64_t currentPage() const;
  void setCurrentPage(std::int64_t page);
  std::uint64_t alignment() const { return alignment_; }
  void setAlignment(std::uint64_t alignment);
  double scrollOffset() const { return scrollOffset_; }
  void setScrollOffset(double offset);
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled);
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled);
  bool isWrapEnabled() const { return wrapEnabled_; }
  void setWrapEnabled(bool enabled);
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool delays);
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces);
  float decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(float rate);
  // Items a second; positive runs towards lower offsets.
  double autoscroll() const { return autoscroll_; }
  // At 0.5 an offset of 3 heads for 2 in two seconds; at -0.5 it heads for 4.
  void setAutoscroll(double speed);
  // Reads the inner scroll view without a null check. scrollView_ has no initialiser below, so the
  // constructor must set it before this or isDecelerating is called.
  bool isDragging() const { return scrollView_->isDragging(); }
  bool isDecelerating() const { return scrollView_->isDecelerating(); }
  bool defersItemViewLoading() const { return defersItemViewLoading_; }
  // Only stores the flag: setting it starts no loading or layout by itself.
  void setDefersItemViewLoading(bool defers) { defersItemViewLoading_ = defers; }
  bool isVertical() const { return vertical_; }
  void setVertical(bool vertical);

  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  platform::CGSize itemSize() const { return itemSize_; }
  // A flag separate from the timer. The timer also runs while a finger is down, so isAnimating
  // cannot stand in for this.
  bool isScrolling() const { return scrolling_; }
  // Whether the animation timer runs.
  bool isAnimating() const { return timer_ != nullptr; }

  void reloadData();
  void reloadItemAtIndex(std::int64_t index);

  void scrollByOffset(double offset, double duration);
  void scrollToOffset(double offset, double duration);
  void scrollByNumberOfItems(std::int64_t count, double duration);
  void scrollToItemAtIndex(std::int64_t index, double duration);
  void scrollToPage(std::int64_t page, double duration);

  std::shared_ptr<platform::UIView> itemViewAtIndex(std::int64_t index) const;
  std::shared_ptr<void> itemObjectAtIndex(std::int64_t index) const;
  std::int64_t indexOfItemView(const platform::UIView* view) const;
  std::int64_t indexOfItemViewOrSubview(const platform::UIView* view) const;

  std::int64_t clampedIndex(std::int64_t index) const;
  double clampedOffset(double offset) const;
  std::int64_t minScrollDistanceFromIndex(std::int64_t from, std::int64_t toIndex) const;
  double minScrollDistanceFromOffset(double from, double toOffset) const;
  double offsetForItemAtIndex(std::int64_t index) const;

  void layoutSubviews() override;
  void didMoveToSuperview() override;
  std::shared_ptr<platform::UIView> hitTest(platform::CGPoint point, const platform::UIEvent* event) override;

 private:
  // Inherits both platform delegate interfaces so that the strip does not have to expose them as
  // public bases of its own.
  struct Relay : platform::UIScrollViewDelegate, platform::UIGestureRecognizerDelegate {
    explicit Relay(ZVSwipeView& owner) : owner(owner) {}
    void scrollViewDidScroll(platform::UIScrollView&) override { owner.scrollViewDidScroll(); }
    void scrollViewWillBeginDragging(platform::UIScrollView&) override { owner.scrollViewWillBeginDragging(); }
    void scrollViewDidEndDragging(platform::UIScrollView&, bool decelerate) override {
      owner.scrollViewDidEndDragging(decelerate);
    }
    void scrollViewWillBeginDecelerating(platform::UIScrollView&) override { owner.scrollViewWillBeginDecelerating(); }
    void scrollViewDidEndDecelerating(platform::UIScrollView&) override { owner.scrollViewDidEndDecelerating(); }
    bool gestureRecognizerShouldReceiveTouch(platform::UIGestureRecognizer& recognizer,
                                             const platform::UITouch& touch) override {
      return owner.shouldReceiveTouch(recognizer, touch);
    }
    // A plain reference, because the strip owns the relay: a shared pointer back would form a
    // cycle that frees neither. The relay must not be called after the strip is gone.
    ZVSwipeView& owner;
  };

  // For items 320 wide and 100 high this is 100 when vertical and 320 otherwise. It is 0 until
  // itemSize_ is set, so check it before dividing by it.
  double itemLength() const { return vertical_ ? itemSize_.height : itemSize_.width; }
  // Read from the live bounds, so it follows a resize at once, while itemSize_ keeps its value
  // until assigned again.
  double viewLength() const { return vertical_ ? bounds().height() : bounds().width(); }
  double along(platform::CGPoint point) const { return vertical_ ? point.y : point.x; }
  // The counterpart of along, with the other axis set to 0: in a horizontal strip {30, 40} gives
  // 30, which comes back as {30, 0}.
  platform::CGPoint alongPoint(double value) const { return vertical_ ? platform::CGPoint{0, value} : platform::CGPoint{value, 0}; }
  void updateBounceSettings();
  void updateItemSizeAndCount();
  void updateScrollViewDimensions();
  void updateScrollOffset();
  void updateLayout();
  void loadUnloadViews();
  std::shared_ptr<platform::UIView> loadViewAtIndex(std::int64_t index);
  void layOutItemViews();
  void setFrameForView(platform::UIView& view, std::int64_t index);
  void didScroll();
  void startAnimation();
  void stopAnimation();
  void step();
  void setContentOffsetWithoutEvent(platform::CGPoint offset);
  void queueItemView(const std::shared_ptr<platform::UIView>& view);
  std::shared_ptr<platform::UIView> dequeueItemView();
  void didTap(platform::UIGestureRecognizer& recognizer);
  bool shouldReceiveTouch(platform::UIGestureRecognizer& recognizer, const platform::UITouch& touch);
  std::int64_t viewOrSuperviewIndex(const platform::UIView* view) const;
  bool viewOrSuperviewHandlesTouches(const platform::UIView* view) const;
  void scrollViewDidScroll();
  void scrollViewWillBeginDragging();
  void scrollViewDidEndDragging(bool decelerate);
  void scrollViewWillBeginDecelerating();
  void scrollViewDidEndDecelerating();
  template <typename Call>
  void tell(Call call) {
    // Locking once keeps the delegate alive through the call, even if the callback replaces it. A
    // callback may also call back into the strip, so callers should not hold map iterators across
    // this.
    if (auto d = delegate()) call(*d);
  }

  // Takes *this before the other members exist, which works because the relay's constructor only
  // stores the reference. Being declared first, this pointer is also released last, after
  // scrollView_ and timer_.
  std::shared_ptr<Relay> relay_ = std::make_shared<Relay>(*this);
  std::weak_ptr<ZVSwipeViewDataSource> dataSource_;
  std::weak_ptr<ZVSwipeViewDelegate> delegate_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  // Ordered by index, so a walk visits items in ascending order. Look up with find, since
  // operator[] would insert a null view for a missing index.
  std::map<std::int64_t, std::shared_ptr<platform::UIView>> itemViews_;
  std::map<std::int64_t, std::shared_ptr<void>> itemControllers_;
  // Queuing the same view twice leaves one entry. The order follows addresses, not arrival, so the
  // pool is not first in, first out.
  std::set<std::shared_ptr<platform::UIView>> itemViewPool_;
  std::int64_t numberOfItems_ = 0;
  std::int64_t itemsPerPage_ = 1;
  bool truncateFinalPage_ = false;
  std::int64_t currentItemIndex_ = 0;
  std::int64_t previousItemIndex_ = 0;
  std::uint64_t alignment_ = ZVSwipeViewAlignmentEdge;
  double scrollOffset_ = 0;
  bool pagingEnabled_ = true;
  bool scrollEnabled_ = true;
  bool wrapEnabled_ = false;
  bool delaysContentTouches_ = true;
  bool bounces_ = true;
  float decelerationRate_ = 0;
  double autoscroll_ = 0;
  bool defersItemViewLoading_ = false;
  bool vertical_ = false;
  // A content position, not a count of items like scrollOffset_. With items 320 long, a distance
  // of 1.5 items is 480 here, so convert by itemLength before comparing the two.
  platform::CGPoint previousContentOffset_{};
  platform::CGSize itemSize_{};
  bool suppressScrollEvent_ = false;
  double scrollDuration_ = 0;
  bool scrolling_ = false;
  // Times need double precision: above 262144 a float moves in steps of at least 1/32, too coarse
  // for ticks 1/60 s apart.
  double startTime_ = 0;
  double lastTime_ = 0;
  double startOffset_ = 0;
  double endOffset_ = 0;
  double lastUpdateOffset_ = 0;
  // isAnimating tests only this pointer, so stopping the timer must also clear it, or the strip
  // would still report that it animates.
  std::shared_ptr<platform::Timer> timer_;
};

}  // namespace zelvo
