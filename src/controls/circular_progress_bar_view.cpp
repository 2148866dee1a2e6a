/*
 * Shows progress as an arc layer lying over a full background circle, and reports it to a weakly
 * held delegate. Style and frame changes both go through setUpLayers, which makes the layers once
 * and then reconfigures them. Progress is reported by two paths: the observation of the end angle
 * gives the value just set, and the arc's drawing callback gives the value on screen in each
 * frame.
 */
#include "src/controls/circular_progress_bar_view.h"

#include <numbers>

#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kCircularProgressBarTwoPi = 2 * std::numbers::pi;
constexpr double kCircularProgressBarQuarterTurn = std::numbers::pi / 2;
}  // namespace

CircularProgressBarView::CircularProgressBarView() = default;

// The base constructor cannot reach this class's setFrame override, so no layers exist yet, even
// with a frame given.
CircularProgressBarView::CircularProgressBarView(const CGRect& frame) : UIView(frame) {
  setClipsToBounds(false);
  layer().setMasksToBounds(false);
}

CircularProgressBarView::~CircularProgressBarView() {
  // The arc layer holds a plain pointer to this view and is shared through arcLayer(), so it may
  // outlive the view; clearing the pointer stops later draws from calling a destroyed object.
  if (arcLayer_) arcLayer_->setAnimationDelegate(nullptr);
}

void CircularProgressBarView::setProgressBarStyle(std::int64_t style) {
  progressBarStyle_ = style;
  setUpLayers(SetUpBy::Style);
}

void CircularProgressBarView::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  setUpLayers(SetUpBy::Frame);
}

void CircularProgressBarView::setProgress(double progress) {
  // Before the first set-up there is no arc, and the progress is dropped, not kept for later.
  if (arcLayer_) arcLayer_->setEndAngle(progress * kCircularProgressBarTwoPi);
}

void CircularProgressBarView::setUpLayers(SetUpBy by) {
  CGRect f = frame();
  double w = f.width(), h = f.height();
  bool loading = progressBarStyle_ == CircularProgressBarStyleLoading;

  if (!circleLayer_) circleLayer_ = ArcLayer::layer();
  circleLayer_->setMasksToBounds(false);
  circleLayer_->setStartAngle(0);
  circleLayer_->setEndAngle(kCircularProgressBarTwoPi);
  circleLayer_->setFillStyle(loading ? ArcFillStyleStroke : ArcFillStyleStroke | ArcFillStyleFill);
  circleLayer_->setStrokeColor(ColorTool::colorFromHex(loading ? 0x44FFFFFF : 0xFFFFFFFF));
  if (progressBarStyle_ == CircularProgressBarStyleDisc) circleLayer_->setFillColor(ColorTool::colorFromHex(0x40FFFFFF));
  circleLayer_->setStrokeWidth(loading ? 4 : 0.5);
  // For a 100-point square, loading gives both layers a radius of 50 - 4 - 5 = 41, so the arc
  // covers the circle's track. The disc's circle gets 46 - 0.5 - 5 = 40.5, close to the arc's 50 -
  // 5 - 5 = 40.
  circleLayer_->setFrame(loading ? CGRect::make(0, 0, w, w) : CGRect::make(4, 4, w - 8, h - 8));
  circleLayer_->removeFromSuperlayer();
  // Taking each layer out and adding it again, circle first, keeps the arc on top after every
  // set-up.
  layer().addSublayer(circleLayer_);

  const bool newArc = !arcLayer_;
  if (newArc) arcLayer_ = ArcLayer::layer();
  arcLayer_->setMasksToBounds(false);
  arcLayer_->setStartAngle(0);
  arcLayer_->setEndAngle(0);
  arcLayer_->setFillStyle(ArcFillStyleStroke);
  arcLayer_->setStrokeColor(ColorTool::colorFromHex(0xFFFFFFFF));
  arcLayer_->setStrokeWidth(loading ? 4 : 5);
  if (progressBarStyle_ == CircularProgressBarStyleDisc) {
    arcLayer_->setShouldDrawShadow(true);
    arcLayer_->setShouldDrawSeeker(true);
    arcLayer_->setLineCap(1);
  }
  arcLayer_->setShadowColor(ColorTool::colorFromHex(by == SetUpBy::Style ? 0x22000000 : 0x20000000));
  arcLayer_->setFrame(CGRect::make(0, 0, w, h));
  arcLayer_->setAnimationDelegate(this);
  arcLayer_->removeFromSuperlayer();
  layer().addSublayer(arcLayer_);
  // Once per arc layer: a removal ends it for good, whatever set-up follows.
  if (newArc) endAngleObservation_ = platform::observeKey(arcLayer_, ArcLayer::kEndAngle, [this] { endAngleChanged(); });
}

void CircularProgressBarView::removeFromSuperview() {
  UIView::removeFromSuperview();
  // The arc layer is never replaced, so setUpLayers will not observe it again; frames that are
  // drawn still report through onAnimationWithStartAngle.
  endAngleObservation_.end();
}

void CircularProgressBarView::endAngleChanged() {
  // This is the model value, which is already the target while the drawn arc is still on its way
  // there.
  const double progress = arcLayer_->endAngle() / kCircularProgressBarTwoPi;
  if (auto d = delegate()) d->onProgress(progress, progress);
}

void CircularProgressBarView::onAnimationWithStartAngle(double, double endAngle) {
  // Undoes the quarter-turn shift of the arc layer: an end angle of 0, at 3 o'clock, gives 0.25.
  double progress = (endAngle + kCircularProgressBarQuarterTurn) / kCircularProgressBarTwoPi;
  if (auto d = delegate()) d->onProgress(progress, progress);
}

}  // namespace zelvo
