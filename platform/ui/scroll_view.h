#pragma once

#include <functional>
#include <memory>

#include "platform/ui/gestures.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

class UIRefreshControl;
class UIScrollView;
class RunLoop;
class Timer;

// Optional answers and notices of a scroll view; missing ones are skipped.
class UIScrollViewDelegate {
 public:
  virtual ~UIScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(UIScrollView& scrollView) {}
  virtual void scrollViewWillBeginDragging(UIScrollView& scrollView) {}
  // velocity in points per millisecond, as the platform gives it; the target may be changed.
  virtual void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint* targetContentOffset) {}
  virtual void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) {}
  virtual void scrollViewWillBeginDecelerating(UIScrollView& scrollView) {}
  virtual void scrollViewDidEndDecelerating(UIScrollView& scrollView) {}
  virtual void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) {}
  // Zooming: the subview that scales (none: the scroll view does not zoom), and what happens to it.
  virtual std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) { return nullptr; }
  virtual void scrollViewWillBeginZooming(UIScrollView& scrollView, UIView* view) {}
  virtual void scrollViewDidZoom(UIScrollView& scrollView) {}
  virtual void scrollViewDidEndZooming(UIScrollView& scrollView, UIView* view, double scale) {}
};

inline constexpr double UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr double UIScrollViewDecelerationRateFast = 0.99;

// A view whose bounds origin is the content offset. Its own pan recogniser drags the content
// (rubber-banding past the ends when it bounces); on release it coasts, or settles on a page,
// stepping the offset on the run loop's clock and telling the delegate every step. From the
// start of a drag to the end of its coasting the main run loop runs in the tracking mode.
class UIScrollView : public UIView {
 public:
  UIScrollView() : UIScrollView(CGRect{}) {}
  explicit UIScrollView(const CGRect& frame);
  ~UIScrollView() override;

  // Observable under "contentSize".
  CGSize contentSize() const { return contentSize_; }
  void setContentSize(CGSize size);
  // Observable under "contentOffset".
  CGPoint contentOffset() const { return bounds().origin; }
  void setContentOffset(CGPoint offset) { setContentOffset(offset, false); }
  void setContentOffset(CGPoint offset, bool animated);
  UIEdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(UIEdgeInsets inset);
  UIEdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(UIEdgeInsets inset) { indicatorInsets_ = inset; }
  // The offsets the content may rest at.
  CGPoint minimumContentOffset() const;
  CGPoint maximumContentOffset() const;
  void scrollRectToVisible(const CGRect& rect, bool animated);

  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool value) { alwaysBounceVertical_ = value; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool value) { alwaysBounceHorizontal_ = value; }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled);
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool value) { scrollsToTop_ = value; }
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool value) { delaysContentTouches_ = value; }
  double decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(double rate) { decelerationRate_ = rate; }

  std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Zooming scales the delegate's view for zooming by the zoom scale (a transform), with its
  // corner at the content's origin and the content size its scaled size; the point under the
  // pinch (or the middle, from code) stays where it is. It needs that view and a maximum above
  // the minimum; a pinch past the limits bounces back when bouncesZoom is on.
  double zoomScale() const { return zoomScale_; }
  void setZoomScale(double scale) { setZoomScale(scale, false); }
  void setZoomScale(double scale, bool animated);
  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double scale);
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double scale);
  bool bouncesZoom() const { return bouncesZoom_; }
  void setBouncesZoom(bool bounces) { bouncesZoom_ = bounces; }
  // Zooms so the rectangle of the zooming view's own coordinates fills the bounds.
  void zoomToRect(const CGRect& rect, bool animated);
  bool isZooming() const { return zooming_; }
  bool isZoomBouncing() const { return zoomAnimation_.has_value() && zooming_; }
  // Made once zooming is possible (the limits differ); nullptr before.
  const std::shared_ptr<UIPinchGestureRecognizer>& pinchGestureRecognizer() const { return pinch_; }

  // The pull-to-refresh control over the top of the content. Setting one makes it the
  // rearmost subview (behind the content) in place of the one before.
  std::shared_ptr<UIRefreshControl> refreshControl() const { return refreshControl_.lock(); }
  void setRefreshControl(std::shared_ptr<UIRefreshControl> control);

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isTracking() const { return pan_->state() == UIGestureRecognizer::State::Began ||
                                   pan_->state() == UIGestureRecognizer::State::Changed; }
  const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

  // The pan begins only along an axis the content can scroll.
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
  bool handlesTouchesItself() const override { return true; }

 protected:
  // Told after every change of the offset, before the delegate.
  virtual void contentOffsetDidChange() {}
  // Where a released drag comes to rest, asked before the delegate may move it; velocity in
  // points per millisecond, as the delegate gets it. The scroll view's own choice by default.
  virtual CGPoint targetContentOffsetForDragEnd(CGPoint proposed, CGPoint velocity) { return proposed; }

 private:
  friend class UIRefreshControl;
  void handlePan();
  void applyOffset(CGPoint offset);
  void animateOffset(CGPoint target, double duration, std::function<void()> done);
  void stopAnimation();
  void holdTrackingMode(bool hold);
  // Moves the content to the offset over a moment; a running animation or deceleration turns
  // towards it instead and keeps its ending.
  void settleAt(CGPoint target);
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  CGPoint pageTarget(CGPoint velocity) const;
  std::shared_ptr<UIView> viewForZooming();
  void updatePinch();
  void handlePinch();
  // Sets the scale with the point `anchor` of the visible bounds kept over the same content.
  void applyZoom(double scale, CGPoint anchor);
  void animateZoom(double scale, CGPoint anchor, std::function<void()> done);
  void stopZoomAnimation();

  CGSize contentSize_;
  UIEdgeInsets contentInset_;
  UIEdgeInsets indicatorInsets_;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool pagingEnabled_ = false;
  bool scrollEnabled_ = true;
  bool showsHorizontal_ = true;
  bool showsVertical_ = true;
  bool scrollsToTop_ = true;
  bool delaysContentTouches_ = true;
  double decelerationRate_ = UIScrollViewDecelerationRateNormal;
  std::weak_ptr<UIScrollViewDelegate> delegate_;
  std::shared_ptr<UIPanGestureRecognizer> pan_;
  bool dragging_ = false;
  bool decelerating_ = false;
  CGPoint dragStart_;
  struct Animation {
    CGPoint from;
    CGPoint to;
    double start = 0;
    double duration = 0;
    std::function<void()> done;
  };
  std::optional<Animation> animation_;
  std::shared_ptr<Timer> timer_;
  std::weak_ptr<RunLoop> trackingLoop_;  // set while this view holds the loop in tracking mode
  std::weak_ptr<UIRefreshControl> refreshControl_;
  double zoomScale_ = 1;
  double minimumZoomScale_ = 1;
  double maximumZoomScale_ = 1;
  bool bouncesZoom_ = true;
  bool zooming_ = false;
  double pinchStartScale_ = 1;
  std::shared_ptr<UIPinchGestureRecognizer> pinch_;
  struct ZoomAnimation {
    double from;
    double to;
    CGPoint anchor;
    double start = 0;
    std::function<void()> done;
  };
  std::optional<ZoomAnimation> zoomAnimation_;
  std::shared_ptr<Timer> zoomTimer_;
};

}  // namespace zelvo::platform
