#pragma once

#include <functional>
#include <memory>

#include "platform/ui/gestures.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

class UIScrollView;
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
};

inline constexpr double UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr double UIScrollViewDecelerationRateFast = 0.99;

// A view whose bounds origin is the content offset. Its own pan recogniser drags the content
// (rubber-banding past the ends when it bounces); on release it coasts, or settles on a page,
// stepping the offset on the run loop's clock and telling the delegate every step.
class UIScrollView : public UIView {
 public:
  UIScrollView() : UIScrollView(CGRect{}) {}
  explicit UIScrollView(const CGRect& frame);
  ~UIScrollView() override;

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

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isTracking() const { return pan_->state() == UIGestureRecognizer::State::Began ||
                                   pan_->state() == UIGestureRecognizer::State::Changed; }
  const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

  // The pan begins only along an axis the content can scroll.
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

 protected:
  // Told after every change of the offset, before the delegate.
  virtual void contentOffsetDidChange() {}

 private:
  void handlePan();
  void applyOffset(CGPoint offset);
  void animateOffset(CGPoint target, double duration, std::function<void()> done);
  void stopAnimation();
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  CGPoint pageTarget(CGPoint velocity) const;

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
};

}  // namespace zelvo::platform
