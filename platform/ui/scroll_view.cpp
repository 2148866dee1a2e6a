/*
 * Moves the content by changing the bounds origin, with applyOffset as the one place that sets it
 * and tells observers and the delegate. A drag feeds it directly through handlePan; a release
 * picks a target and lets a repeating timer step towards it. The dragging_ and decelerating_ flags
 * decide whether the run loop stays in tracking mode, so the order in which they change around
 * stopAnimation matters. Delegates and observers may destroy the view, so a life token is checked
 * after many of the calls to them.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/ui/animation.h"
#include "platform/ui/refresh_control.h"

namespace zelvo::platform {

namespace {
constexpr double kPagingDuration = 0.3;
constexpr double kScrollAnimationDuration = 0.3;
constexpr double kPagingFlickVelocity = 300;  // points per second that turn to the next page
}  // namespace

UIScrollView::UIScrollView(const CGRect& frame) : UIView(frame) {
  setClipsToBounds(true);
  pan_ = std::make_shared<UIPanGestureRecognizer>();
  pan_->addTarget([this](UIGestureRecognizer&) { handlePan(); });
  addGestureRecognizer(pan_);
}

UIScrollView::~UIScrollView() {
  stopAnimation();
  // stopAnimation keeps the tracking mode while a drag or coasting is on, so it is given back here
  // in any case.
  holdTrackingMode(false);
  stopZoomAnimation();
}

void UIScrollView::setContentSize(CGSize size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  didChangeValueForKey("contentSize");
}

// The offset stays where it is, even if the new inset puts it out of range.
void UIScrollView::setContentInset(UIEdgeInsets inset) { contentInset_ = inset; }

void UIScrollView::setScrollEnabled(bool enabled) {
  scrollEnabled_ = enabled;
  pan_->setEnabled(enabled);
}

CGPoint UIScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

CGPoint UIScrollView::maximumContentOffset() const {
  CGPoint min = minimumContentOffset();
  CGSize b = bounds().size;
  // Content 1000 high with a bottom inset of 50 in a view 600 high gives 450. Content that fits
  // gives the minimum, so the range is never inverted for std::clamp.
  return {std::max(min.x, contentSize_.width + contentInset_.right - b.width),
          std::max(min.y, contentSize_.height + contentInset_.bottom - b.height)};
}

bool UIScrollView::canScrollHorizontally() const {
  return alwaysBounceHorizontal_ || maximumContentOffset().x > minimumContentOffset().x;
}

bool UIScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ || maximumContentOffset().y > minimumContentOffset().y;
}

void UIScrollView::applyOffset(CGPoint offset) {
  CGRect b = bounds();
  // An unchanged offset sends no notices.
  if (b.origin == offset) return;
  auto life = lifeToken();
  // Kept out of any surrounding animation, since the timer already supplies the steps.
  UIView::performWithoutAnimation([&] { setBounds(CGRect{offset, b.size}); });
  setNeedsLayout();
  contentOffsetDidChange();
  if (life.expired()) return;
  didChangeValueForKey("contentOffset");
  if (life.expired()) return;
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
  // Setting the offset stops any coasting.
  decelerating_ = false;
  // Comes after decelerating_ is cleared, so that the tracking mode of a coasting is released too.
  // The ending of the stopped animation is not run.
  stopAnimation();
  if (!animated) return applyOffset(offset);
  animateOffset(offset, kScrollAnimationDuration, [this] {
    if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
  });
}

void UIScrollView::scrollRectToVisible(const CGRect& rect, bool animated) {
  CGPoint offset = contentOffset();
  CGSize b = bounds().size;
  // Moves by the least that is needed: at offset 0 in a view 400 high, a rectangle from 450 to 500
  // gives 100.
  if (rect.minX() < offset.x) offset.x = rect.minX();
  else if (rect.maxX() > offset.x + b.width) offset.x = rect.maxX() - b.width;
  if (rect.minY() < offset.y) offset.y = rect.minY();
  else if (rect.maxY() > offset.y + b.height) offset.y = rect.maxY() - b.height;
  CGPoint min = minimumContentOffset(), max = maximumContentOffset();
  offset = {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
  setContentOffset(offset, animated);
}

void UIScrollView::animateOffset(CGPoint target, double duration, std::function<void()> done) {
  stopAnimation();
  animation_ = Animation{contentOffset(), target, CACurrentMediaTime(), duration, std::move(done)};
  auto life = lifeToken();
  timer_ = RunLoop::main().scheduleTimer(std::chrono::nanoseconds(16'666'667), true, [this, life] {
    if (life.expired() || !animation_) return;
    double t = (CACurrentMediaTime() - animation_->start) / animation_->duration;
    auto curve = CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::EaseOut);
    double f = curve.evaluate(std::min(1.0, t));
    CGPoint a = animation_->from, b = animation_->to;
    if (t >= 1) {
      // Taken out before stopAnimation discards the animation. The ending runs last, when the
      // offset is exactly the target, and may itself start a new animation.
      auto done = std::move(animation_->done);
      stopAnimation();
      applyOffset(b);
      if (!life.expired() && done) done();
      return;
    }
    applyOffset({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
  });
}

void UIScrollView::settleAt(CGPoint target) {
  if (!animation_) return animateOffset(target, kScrollAnimationDuration, nullptr);
  // The ending is left in place, so a coasting that is turned aside still clears its flag and
  // reports its end.
  animation_->from = contentOffset();
  animation_->to = target;
  animation_->start = CACurrentMediaTime();
  animation_->duration = kScrollAnimationDuration;
}

void UIScrollView::setRefreshControl(std::shared_ptr<UIRefreshControl> control) {
  auto old = refreshControl_.lock();
  if (old == control) return;
  if (old) old->removeFromSuperview();
  if (control) insertSubview(control, 0);
  // Held weakly; the view tree has to keep the control alive.
  refreshControl_ = control;
}

void UIScrollView::stopAnimation() {
  if (timer_) timer_->cancel();
  timer_.reset();
  animation_.reset();
  if (!dragging_ && !decelerating_) holdTrackingMode(false);
}

void UIScrollView::holdTrackingMode(bool hold) {
  // Does nothing when already in the wanted state, so each beginTracking is matched by at most one
  // endTracking.
  if (hold == !trackingLoop_.expired()) return;
  if (hold) {
    trackingLoop_ = RunLoop::main().weak_from_this();
    RunLoop::main().beginTracking();
  } else if (auto loop = trackingLoop_.lock()) {
    trackingLoop_.reset();
    loop->endTracking();
  }
}

bool UIScrollView::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
  if (pinch_ && &recognizer == pinch_.get()) return maximumZoomScale_ > minimumZoomScale_ && viewForZooming();
  if (&recognizer != pan_.get()) return true;
  if (!scrollEnabled_) return false;
  CGPoint t = pan_->translationInView(this);
  // The larger part of the movement picks the axis, and a tie counts as vertical.
  return std::abs(t.x) > std::abs(t.y) ? canScrollHorizontally() : canScrollVertically();
}

CGPoint UIScrollView::pageTarget(CGPoint velocity) const {
  CGSize page = bounds().size;
  CGPoint offset = contentOffset();
  CGPoint min = minimumContentOffset(), max = maximumContentOffset();
  auto settle = [](double at, double size, double v, double lo, double hi) {
    if (size <= 0) return std::clamp(at, lo, hi);
    double index = at / size;
    double base = std::floor(index);
    double chosen;
    // With pages of 320 and offset 400 the index is 1.25: a fast flick forward gives 640, a fast
    // flick back 320, and a slow release rounds to 320.
    if (v > kPagingFlickVelocity) {
      chosen = base + 1;
    } else if (v < -kPagingFlickVelocity) {
      chosen = base;
    } else {
      chosen = std::round(index);
    }
    return std::clamp(chosen * size, lo, hi);
  };
  return {canScrollHorizontally() ? settle(offset.x, page.width, velocity.x, min.x, max.x) : offset.x,
          canScrollVertically() ? settle(offset.y, page.height, velocity.y, min.y, max.y) : offset.y};
}

void UIScrollView::handlePan() {
  auto life = lifeToken();
  auto state = pan_->state();
  if (state == UIGestureRecognizer::State::Began) {
    bool wasDecelerating = decelerating_;
    // decelerating_ is still set here, so a drag that catches a coasting view keeps the tracking
    // mode without a gap.
    stopAnimation();
    decelerating_ = false;
    dragging_ = true;
    holdTrackingMode(true);
    dragStart_ = contentOffset();
    if (wasDecelerating) {
      if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    }
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    if (life.expired()) return;
  }
  if (state == UIGestureRecognizer::State::Began || state == UIGestureRecognizer::State::Changed) {
    CGPoint t = pan_->translationInView(this);
    // Counted from the offset at the start of the drag, because the translation is the total so
    // far; adding it to the current offset would count it again.
    CGPoint target = dragStart_;
    if (canScrollHorizontally()) target.x -= t.x;
    if (canScrollVertically()) target.y -= t.y;
    CGPoint min = minimumContentOffset(), max = maximumContentOffset();
    auto band = [this](double v, double lo, double hi) {
      // Past an end the content follows at half the distance: 40 points beyond show as 20.
      if (v < lo) return bounces_ ? lo - (lo - v) / 2 : lo;
      if (v > hi) return bounces_ ? hi + (v - hi) / 2 : hi;
      return v;
    };
    applyOffset({band(target.x, min.x, max.x), band(target.y, min.y, max.y)});
    return;
  }
  if (state != UIGestureRecognizer::State::Ended && state != UIGestureRecognizer::State::Cancelled) return;
  // Told before the resting range is read below, so an inset changed by this call counts.
  if (auto refresh = refreshControl_.lock()) refresh->scrollViewWillEndDragging();
  CGPoint v = pan_->velocityInView(this);
  // A cancelled drag settles without a flick.
  if (state == UIGestureRecognizer::State::Cancelled) v = {};
  // Negated because the offset grows as the finger moves left or up.
  CGPoint velocity{canScrollHorizontally() ? -v.x : 0, canScrollVertically() ? -v.y : 0};
  CGPoint offset = contentOffset();
  CGPoint min = minimumContentOffset(), max = maximumContentOffset();
  CGPoint target;
  if (pagingEnabled_) {
    target = pageTarget(velocity);
  } else {
    // Seconds' worth of the release velocity to travel: at the normal rate 0.998 / 0.002 / 1000 =
    // 0.499, so 1000 points per second coast 499 points.
    double coast = decelerationRate_ / (1 - decelerationRate_) / 1000;
    target = {std::clamp(offset.x + velocity.x * coast, min.x, max.x),
              std::clamp(offset.y + velocity.y * coast, min.y, max.y)};
  }
  const CGPoint perMillisecond{velocity.x / 1000, velocity.y / 1000};
  target = targetContentOffsetForDragEnd(target, perMillisecond);
  // The delegate has the last word; its target is not clamped again.
  if (auto d = delegate()) d->scrollViewWillEndDragging(*this, perMillisecond, &target);
  if (life.expired()) return;
  // A view released past its end also counts as decelerating, since its target lies back at the
  // limit. Half a point or less is simply applied.
  bool decelerate = std::hypot(target.x - offset.x, target.y - offset.y) > 0.5;
  dragging_ = false;
  if (!decelerate) holdTrackingMode(false);
  if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
  if (life.expired() || !decelerate) {
    if (!life.expired() && !decelerate) applyOffset(target);
    return;
  }
  // Set before animateOffset, whose stopAnimation would otherwise release the tracking mode at the
  // start of the coasting.
  decelerating_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
  if (life.expired()) return;
  double duration = pagingEnabled_ ? kPagingDuration : 0.5;
  animateOffset(target, duration, [this] {
    decelerating_ = false;
    holdTrackingMode(false);
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
  });
}

}  // namespace zelvo::platform
