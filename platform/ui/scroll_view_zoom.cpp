// Zooming of UIScrollView.
#include <algorithm>
#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/ui/animation.h"
#include "platform/ui/scroll_view.h"

namespace zelvo::platform {

namespace {
constexpr double kZoomDuration = 0.3;
}  // namespace

std::shared_ptr<UIView> UIScrollView::viewForZooming() {
  auto d = delegate();
  auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
  // Only a direct subview will do, since its centre is set in this view's content coordinates.
  return view && view->superviewPointer() == this ? view : nullptr;
}

void UIScrollView::setMinimumZoomScale(double scale) {
  // Changing a limit leaves the current zoom as it is, here and for the maximum.
  minimumZoomScale_ = scale;
  updatePinch();
}

void UIScrollView::setMaximumZoomScale(double scale) {
  maximumZoomScale_ = scale;
  updatePinch();
}

void UIScrollView::updatePinch() {
  // Made once and kept; if the limits become equal again, gestureRecognizerShouldBegin refuses the
  // pinch.
  if (pinch_ || maximumZoomScale_ == minimumZoomScale_) return;
  pinch_ = std::make_shared<UIPinchGestureRecognizer>();
  pinch_->addTarget([this](UIGestureRecognizer&) { handlePinch(); });
  addGestureRecognizer(pinch_);
}

void UIScrollView::applyZoom(double scale, CGPoint anchor) {
  auto view = viewForZooming();
  if (!view || scale <= 0) return;
  auto life = lifeToken();
  const double old = zoomScale_ > 0 ? zoomScale_ : 1;
  const CGPoint offset = contentOffset();
  // The anchor's point of the content, in the zooming view's unscaled terms.
  const CGPoint held{(offset.x + anchor.x) / old, (offset.y + anchor.y) / old};
  zoomScale_ = scale;
  const CGSize size = view->bounds().size;
  UIView::performWithoutAnimation([&] {
    view->setTransform(CGAffineTransform::makeScale(scale, scale));
    // The centre is half the scaled size, which keeps the corner at the origin: 300 wide at scale
    // 2 has its centre at 300 and covers 0 to 600.
    view->setCenter({size.width * scale / 2, size.height * scale / 2});
  });
  // Must precede the limits below, which are derived from the content size.
  setContentSize({size.width * scale, size.height * scale});
  const CGPoint min = minimumContentOffset(), max = maximumContentOffset();
  applyOffset({std::clamp(held.x * scale - anchor.x, min.x, max.x), std::clamp(held.y * scale - anchor.y, min.y, max.y)});
  if (life.expired()) return;
  if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void UIScrollView::setZoomScale(double scale, bool animated) {
  // The upper limit is raised to the minimum if it lies below it, because std::clamp needs an
  // ordered range.
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  const CGPoint middle{bounds().width() / 2, bounds().height() / 2};
  stopZoomAnimation();
  if (!animated) return applyZoom(scale, middle);
  auto view = viewForZooming();
  if (!view) return;
  animateZoom(scale, middle, [this] {
    if (auto d = delegate()) d->scrollViewDidEndZooming(*this, viewForZooming().get(), zoomScale_);
  });
}

void UIScrollView::zoomToRect(const CGRect& rect, bool animated) {
  auto view = viewForZooming();
  if (!view || rect.width() <= 0 || rect.height() <= 0) return;
  const CGSize b = bounds().size;
  // The smaller ratio lets the whole rectangle fit: 100 by 100 in bounds of 300 by 400 gives 3,
  // not 4, before the limits apply.
  const double scale = std::clamp(std::min(b.width / rect.width(), b.height / rect.height()), minimumZoomScale_,
                                  std::max(minimumZoomScale_, maximumZoomScale_));
  // Zoom round the middle, then bring the rectangle's middle to the middle.
  const CGPoint middle{b.width / 2, b.height / 2};
  // Run only after the zoom, when the content size and so the offset limits belong to the new
  // scale. A rectangle centred at x 200 with scale 3 and width 300 asks for 600 - 150 = 450.
  auto centre = [this, rect, scale, b] {
    const CGPoint min = minimumContentOffset(), max = maximumContentOffset();
    return CGPoint{std::clamp(rect.midX() * scale - b.width / 2, min.x, max.x),
                   std::clamp(rect.midY() * scale - b.height / 2, min.y, max.y)};
  };
  stopZoomAnimation();
  if (!animated) {
    applyZoom(scale, middle);
    applyOffset(centre());
    return;
  }
  animateZoom(scale, middle, [this, centre] {
    // The scroll only starts here, so the delegate hears of the end of zooming while the content
    // is still moving.
    setContentOffset(centre(), true);
    if (auto d = delegate()) d->scrollViewDidEndZooming(*this, viewForZooming().get(), zoomScale_);
  });
}

void UIScrollView::animateZoom(double scale, CGPoint anchor, std::function<void()> done) {
  // A zoom that is replaced does not run its ending.
  stopZoomAnimation();
  zoomAnimation_ = ZoomAnimation{zoomScale_, scale, anchor, CACurrentMediaTime(), std::move(done)};
  auto life = lifeToken();
  zoomTimer_ = RunLoop::main().scheduleTimer(std::chrono::nanoseconds(16'666'667), true, [this, life] {
    if (life.expired() || !zoomAnimation_) return;
    const double t = (CACurrentMediaTime() - zoomAnimation_->start) / kZoomDuration;
    const auto curve = CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::EaseOut);
    // A copy, because applyZoom calls out to the delegate, which may stop or replace the
    // animation.
    const ZoomAnimation a = *zoomAnimation_;
    if (t >= 1) {
      // Taken out before the stop, so the ending can run after the exact final scale is applied
      // and is free to start another animation.
      auto done = std::move(zoomAnimation_->done);
      stopZoomAnimation();
      applyZoom(a.to, a.anchor);
      if (!life.expired() && done) done();
      return;
    }
    applyZoom(a.from + (a.to - a.from) * curve.evaluate(t), a.anchor);
  });
}

void UIScrollView::stopZoomAnimation() {
  if (zoomTimer_) zoomTimer_->cancel();
  zoomTimer_.reset();
  zoomAnimation_.reset();
}

void UIScrollView::handlePinch() {
  auto view = viewForZooming();
  if (!view) return;
  auto life = lifeToken();
  const auto state = pinch_->state();
  const CGPoint at = pinch_->locationInView(this);
  // The location includes the content offset, as the bounds origin does, while applyZoom wants a
  // place in the visible area: 250 at offset 200 becomes 50.
  const CGPoint anchor{at.x - contentOffset().x, at.y - contentOffset().y};
  if (state == UIGestureRecognizer::State::Began) {
    // Catches a bounce still running from the last pinch, whose ending is then not reported.
    stopZoomAnimation();
    zooming_ = true;
    pinchStartScale_ = zoomScale_;
    if (auto d = delegate()) d->scrollViewWillBeginZooming(*this, view.get());
    if (life.expired()) return;
  }
  const double lo = minimumZoomScale_, hi = std::max(minimumZoomScale_, maximumZoomScale_);
  if (state == UIGestureRecognizer::State::Began || state == UIGestureRecognizer::State::Changed) {
    // The recogniser's scale is relative to the start of the pinch, so it multiplies the zoom
    // saved then, not the current one.
    double scale = pinchStartScale_ * pinch_->scale();
    // Past a limit the zoom follows the fingers less and less.
    if (!bouncesZoom_) {
      scale = std::clamp(scale, lo, hi);
    } else if (scale > hi) {
      // With a limit of 4, fingers asking for 9 get 4 * sqrt(9 / 4) = 6; below a limit of 1,
      // asking for 0.25 gives 0.5.
      scale = hi * std::sqrt(scale / hi);
    } else if (scale < lo) {
      scale = lo * std::sqrt(scale / lo);
    }
    applyZoom(scale, anchor);
    return;
  }
  if (state != UIGestureRecognizer::State::Ended && state != UIGestureRecognizer::State::Cancelled) return;
  auto finish = [this] {
    zooming_ = false;
    if (auto d = delegate()) d->scrollViewDidEndZooming(*this, viewForZooming().get(), zoomScale_);
  };
  const double settled = std::clamp(zoomScale_, lo, hi);
  if (settled == zoomScale_) return finish();
  // zooming_ stays set until the bounce is over, which is how isZoomBouncing tells it from a zoom
  // animated by code.
  animateZoom(settled, anchor, finish);
}

}  // namespace zelvo::platform
