/*
 * Keeps the graphics state, its save stack, the layer stack and the current path, and hands
 * finished paths to the virtual hooks a concrete context implements. Layers sit on the save stack:
 * beginning one pushes a state, ending one unwinds to it. State is updated before the matching
 * hook runs, so a hook reading gstate() sees the new values.
 */
#include "platform/graphics/drawing_context.h"

#include <algorithm>
#include <cmath>

namespace zelvo::platform {

void CGContext::saveGState() {
  saved_.push_back(state_);
  didSaveGState();
}

void CGContext::restoreGState() {
  // An unmatched restore changes nothing and skips the hook, so didRestoreGState never runs more
  // often than didSaveGState.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  didRestoreGState();
}

void CGContext::beginTransparencyLayer() {
  saveGState();
  const bool grouped = beginGroup();
  // The depth counts the state just saved: with 2 saved before, it is 3, and the end unwinds to 3
  // before its last restore leaves 2. Alpha, blend mode and shadow are recorded before the reset
  // below.
  layers_.push_back({grouped, state_.alpha, state_.blendMode, state_.shadow, saved_.size()});
  if (grouped) {
    state_.alpha = 1;
    state_.blendMode = CGBlendMode::Normal;
    state_.shadow.reset();
  }
}

void CGContext::endTransparencyLayer() {
  if (layers_.empty()) return;
  const TransparencyLayer layer = layers_.back();
  layers_.pop_back();
  // States saved inside and never restored end with the layer.
  while (saved_.size() > layer.depth) restoreGState();
  // Must precede the last restore, which takes the subclass back out of the layer's saved state.
  if (layer.grouped) endGroup(layer.alpha, layer.blendMode, layer.shadow);
  restoreGState();
}

void CGContext::setShadowWithColor(CGSize offset, double blur, std::optional<UIColor> color) {
  if (!color || color->alpha() <= 0) {
    state_.shadow.reset();
    return;
  }
  state_.shadow = CGShadow{offset, std::max(0.0, blur), *color};
}

void CGContext::setLineDash(double phase, std::vector<double> lengths) {
  // Lengths {0, 4} pass; {0, 0}, {-1, 4} and an empty list do not, and clear the phase too.
  const bool usable = std::none_of(lengths.begin(), lengths.end(), [](double v) { return v < 0; }) &&
                      std::any_of(lengths.begin(), lengths.end(), [](double v) { return v > 0; });
  state_.lineDashLengths = usable ? std::move(lengths) : std::vector<double>{};
  state_.lineDashPhase = usable ? phase : 0;
}

void CGContext::fillShadowOfPath(const CGPath& path) {
  // Keeps the hook's promise that a shadow is in force.
  if (state_.shadow && !path.isEmpty()) renderShadowOfPath(path);
}

void CGContext::concatCTM(const CGAffineTransform& t) { state_.ctm = t.concat(state_.ctm); }
void CGContext::translateCTM(double tx, double ty) { state_.ctm = state_.ctm.translate(tx, ty); }
void CGContext::scaleCTM(double sx, double sy) { state_.ctm = state_.ctm.scale(sx, sy); }
void CGContext::rotateCTM(double angle) { state_.ctm = state_.ctm.rotate(angle); }

void CGContext::addArc(CGPoint center, double radius, double startAngle, double endAngle, int clockwise) {
  path_.addArc(center, radius, startAngle, endAngle,
               clockwise ? ArcDirection::DecreasingAngle : ArcDirection::IncreasingAngle);
}

void CGContext::drawCurrentPath(CGPathDrawingMode mode) {
  // Taken out before the emptiness test, so the current path is already empty while renderPath
  // runs.
  CGPath path = std::move(path_);
  path_ = CGPath();
  if (path.isEmpty()) return;
  renderPath(path, mode);
}

void CGContext::fillRect(const CGRect& rect) {
  // A local path leaves the one being built untouched.
  CGPath path;
  path.addRect(rect);
  renderPath(path, CGPathDrawingMode::Fill);
}

void CGContext::strokeRect(const CGRect& rect) {
  CGPath path;
  path.addRect(rect);
  renderPath(path, CGPathDrawingMode::Stroke);
}

void CGContext::fillEllipseInRect(const CGRect& rect) {
  CGPath path;
  path.addEllipse(rect);
  renderPath(path, CGPathDrawingMode::Fill);
}

void CGContext::strokeEllipseInRect(const CGRect& rect) {
  CGPath path;
  path.addEllipse(rect);
  renderPath(path, CGPathDrawingMode::Stroke);
}

void CGContext::clip() {
  CGPath path = std::move(path_);
  path_ = CGPath();
  auto box = state_.ctm.apply(path.boundingBox());
  // Only bounds: the exact outline goes to applyClip, and the clip can only shrink until a
  // restore.
  state_.clipBounds = state_.clipBounds ? state_.clipBounds->intersection(box) : box;
  applyClip(path, false);
}

void CGContext::clipToRect(const CGRect& rect) {
  CGPath path;
  path.addRect(rect);
  auto box = state_.ctm.apply(rect);
  state_.clipBounds = state_.clipBounds ? state_.clipBounds->intersection(box) : box;
  applyClip(path, false);
}

}  // namespace zelvo::platform
