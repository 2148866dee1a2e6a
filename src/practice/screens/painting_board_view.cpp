/*
 * Turns finger positions into smooth strokes in an off-screen bitmap and copies that bitmap to the
 * screen on redraw. A touch fills a window of four positions with its start, each move shifts the
 * window by one, and drawToCache strokes the curve between the two middle positions. Each segment
 * goes both into the bitmap and into path_, in the same pixel coordinates. Without a bitmap the
 * path still grows but nothing is drawn.
 */
#include "src/practice/screens/painting_board_view.h"

#include <cmath>

#include "platform/graphics/image.h"
#include "platform/ui/touch.h"
#include "src/core/model/density_tool.h"

namespace zelvo {
namespace {

using platform::CGPoint;

CGPoint midpoint(CGPoint a, CGPoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
double distance(CGPoint a, CGPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
// Repeated positions give a zero sum; the segment then splits at its start.
double ratio(double part, double whole) { return whole == 0 ? 0 : part / whole; }
// Rounds to float precision; the curve's control points go through it before they are stroked and
// stored.
double single(double value) { return static_cast<double>(static_cast<float>(value)); }

}  // namespace

PaintingBoardView::PaintingBoardView() = default;

PaintingBoardView::PaintingBoardView(const platform::CGRect& frame) : UIView(frame) { initContext(frame.size); }

// Sizes are floored in points before scaling: a width of 100.6 at scale 2 gives 200 pixels, not
// 201. The old bitmap is dropped before the size check, so an empty size leaves the board without
// one, and the next touch tries again with the frame of that moment.
bool PaintingBoardView::initContext(platform::CGSize size) {
  scaleFactor_ = static_cast<int>(DensityTool::getScaleFactor());
  if (scaleFactor_ < 1) scaleFactor_ = 1;
  pixelSize_ = {std::floor(size.width) * scaleFactor_, std::floor(size.height) * scaleFactor_};
  cacheContext_.reset();
  if (pixelSize_.width <= 0 || pixelSize_.height <= 0) return false;
  // The size is already in pixels, so the scale passed here stays 1.
  cacheContext_ = platform::makeImageContext(pixelSize_, false, 1);
  return cacheContext_ != nullptr;
}

void PaintingBoardView::strokeIntoBitmap(const platform::CGPath& path) {
  if (!cacheContext_) return;
  cacheContext_->setStrokeColor(color_);
  cacheContext_->setLineWidth(kStrokeWidth);
  cacheContext_->setLineCap(platform::CGLineCap::Round);
  cacheContext_->beginPath();
  cacheContext_->addPath(path);
  cacheContext_->strokePath();
}

// The path must be in bitmap pixels, as getPath returns it, because it is stroked without scaling.
void PaintingBoardView::fillWithPath(const platform::UIBezierPath& path) {
  path_ = path;
  strokeIntoBitmap(path.cgPath());
  setNeedsDisplay();
}

std::optional<platform::UIBezierPath> PaintingBoardView::getPath() const { return path_; }

void PaintingBoardView::clean() {
  path_.reset();
  if (cacheContext_) cacheContext_->clearRect({{0, 0}, pixelSize_});
  setNeedsDisplay();
}

std::shared_ptr<const platform::UIImage> PaintingBoardView::cacheImage() const {
  return cacheContext_ ? cacheContext_->makeImage() : nullptr;
}

void PaintingBoardView::drawRect(const platform::CGRect&) {
  auto* context = platform::UIGraphicsGetCurrentContext();
  auto image = cacheImage();
  // Drawing into the bounds brings the pixel-sized bitmap back to points.
  if (context && image) context->drawImage(bounds(), *image);
}

CGPoint PaintingBoardView::pixelsOf(const platform::UITouch& touch) const {
  auto at = touch.locationInView(this);
  return {at.x * scaleFactor_, at.y * scaleFactor_};
}

void PaintingBoardView::touchesBegan(const platform::TouchSet& touches, platform::UIEvent*) {
  if (touches.empty()) return;
  if (!cacheContext_) initContext(frame().size);
  // Four equal points give the first curve neighbours to work with. With a start A and moves to B
  // and C, the first move draws A to A and the second A to B, so the line trails the finger by one
  // position.
  points_.fill(pixelsOf(*touches.front()));
  currentPoint_ = touches.front()->locationInView(this);
  if (!path_) path_ = platform::UIBezierPath();
}

void PaintingBoardView::touchesMoved(const platform::TouchSet& touches, platform::UIEvent*) {
  if (touches.empty()) return;
  points_ = {points_[1], points_[2], points_[3], pixelsOf(*touches.front())};
  drawToCache();
}

void PaintingBoardView::drawToCache() {
  CGPoint p0 = points_[0];
  const CGPoint p1 = points_[1], p2 = points_[2], p3 = points_[3];
  // A coordinate of -1 or less in the oldest point is replaced by its neighbour's, each axis on
  // its own.
  if (p0.x <= -1) p0.x = p1.x;
  if (p0.y <= -1) p0.y = p1.y;
  const CGPoint m01 = midpoint(p0, p1), m12 = midpoint(p1, p2), m23 = midpoint(p2, p3);
  const double l1 = distance(p0, p1), l2 = distance(p1, p2), l3 = distance(p2, p3);
  const double k1 = ratio(l1, l1 + l2), k2 = ratio(l2, l2 + l3);
  const CGPoint s1{m01.x + (m12.x - m01.x) * k1, m01.y + (m12.y - m01.y) * k1};
  const CGPoint s2{m12.x + (m23.x - m12.x) * k2, m12.y + (m23.y - m12.y) * k2};
  // Each control point leaves its end of the segment parallel to the line between the neighbouring
  // midpoints, which keeps the joints smooth. For points (0,0), (10,0), (10,10), k1 is 0.5, s1 is
  // (7.5,2.5), m12 is (10,5), and c1 becomes (11.75,1.75).
  const CGPoint c1{single(p1.x + (m12.x - s1.x) * kSmoothing), single(p1.y + (m12.y - s1.y) * kSmoothing)};
  const CGPoint c2{single(p2.x + (m12.x - s2.x) * kSmoothing), single(p2.y + (m12.y - s2.y) * kSmoothing)};

  platform::UIBezierPath segment;
  segment.moveToPoint(p1);
  segment.addCurveToPoint(p2, c1, c2);
  strokeIntoBitmap(segment.cgPath());
  // A clean during a drag removes the path, so it may have to be started again here.
  if (!path_) path_ = platform::UIBezierPath();
  path_->moveToPoint(p1);
  path_->addCurveToPoint(p2, c1, c2);
  setNeedsDisplay();
}

}  // namespace zelvo
