/*
 * Keeps a shape's path and style as keyed layer values and draws them into a context. The setters
 * store values by key, and renderOwnContent reads the same keys from the properties it is handed,
 * so it draws the values being shown rather than asking the layer's getters. The fill covers the
 * whole path, while the stroke first passes through trimmedPath. That function measures the path
 * in one pass and cuts it in a second.
 */
#include "platform/ui/shape_layer.h"

#include <algorithm>
#include <cmath>

namespace zelvo::platform {

// No path or stroke colour is set here, so a new layer given only a path fills it black and
// strokes nothing.
CAShapeLayer::CAShapeLayer() {
  initValueForKey("fillColor", UIColor::blackColor());
  initValueForKey("lineWidth", 1.0);
  initValueForKey("strokeStart", 0.0);
  initValueForKey("strokeEnd", 1.0);
  initValueForKey("lineCap", std::string(kCALineCapButt));
  initValueForKey("lineJoin", std::string(kCALineJoinMiter));
}

CGPath CAShapeLayer::path() const {
  auto v = valueForKey("path");
  // A missing value, or one of another type, reads as an empty path.
  if (auto* p = std::get_if<CGPath>(&v)) return *p;
  return {};
}

void CAShapeLayer::setFillColor(std::optional<UIColor> color) {
  // An empty LayerValue stands for no colour, which turns the fill off when drawing.
  setValueForKey("fillColor", color ? LayerValue(*color) : LayerValue{});
}

void CAShapeLayer::setStrokeColor(std::optional<UIColor> color) {
  setValueForKey("strokeColor", color ? LayerValue(*color) : LayerValue{});
}

std::string CAShapeLayer::lineCap() const {
  auto v = valueForKey("lineCap");
  auto* s = std::get_if<std::string>(&v);
  return s ? *s : kCALineCapButt;
}

std::string CAShapeLayer::lineJoin() const {
  auto v = valueForKey("lineJoin");
  auto* s = std::get_if<std::string>(&v);
  return s ? *s : kCALineJoinMiter;
}

namespace {

// The signed angle an arc covers: not negative for increasing angles, not positive for decreasing
// ones. Increasing from 3π/2 to π/2 starts as -π and becomes π after one added turn. Equal angles
// give 0.
double sweepOf(const CGPath::Arc& arc) {
  double sweep = arc.endAngle - arc.startAngle;
  if (arc.direction == ArcDirection::IncreasingAngle) {
    while (sweep < 0) sweep += 2 * M_PI;
  } else {
    while (sweep > 0) sweep -= 2 * M_PI;
  }
  return sweep;
}

double pointDistance(CGPoint a, CGPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

CGPath CAShapeLayer::trimmedPath(const CGPath& path, double start, double end) {
  start = std::clamp(start, 0.0, 1.0);
  end = std::clamp(end, 0.0, 1.0);
  // The full range returns the path untouched, keeping its closed subpaths and uncut curves.
  if (start <= 0 && end >= 1) return path;
  CGPath out;
  if (end <= start) return out;

  // Each drawing element with where it starts and how long it is.
  struct Piece {
    const CGPath::Element* element;
    CGPoint from;
    CGPoint to;
    double length;
  };
  std::vector<Piece> pieces;
  CGPoint at{}, subpath{};
  double total = 0;
  for (auto& e : path.elements()) {
    Piece piece{&e, at, at, 0};
    if (auto* m = std::get_if<CGPath::MoveTo>(&e)) {
      // Remembered because a later close draws back to this point.
      subpath = m->point;
      piece.to = m->point;
    } else if (auto* l = std::get_if<CGPath::LineTo>(&e)) {
      piece.to = l->point;
      piece.length = pointDistance(at, l->point);
    } else if (auto* q = std::get_if<CGPath::QuadCurveTo>(&e)) {
      piece.to = q->point;
      // Curves are measured along their control points, which is never shorter than the curve
      // itself. From (0,0) by (3,4) to (6,0) counts as 10. Fractions of a path with curves are
      // therefore approximate.
      piece.length = pointDistance(at, q->control) + pointDistance(q->control, q->point);
    } else if (auto* c = std::get_if<CGPath::CurveTo>(&e)) {
      piece.to = c->point;
      piece.length = pointDistance(at, c->control1) + pointDistance(c->control1, c->control2) + pointDistance(c->control2, c->point);
    } else if (auto* a = std::get_if<CGPath::Arc>(&e)) {
      piece.to = a->endPoint();
      piece.length = std::abs(sweepOf(*a)) * a->radius;
    } else {
      // What remains is a close, measured as a straight line back to the subpath's start.
      piece.to = subpath;
      piece.length = pointDistance(at, subpath);
    }
    at = piece.to;
    total += piece.length;
    pieces.push_back(piece);
  }
  if (total <= 0) return out;

  // The fractions become distances along the path, and walked is the distance at which the current
  // piece begins.
  double from = start * total, to = end * total, walked = 0;
  bool drawing = false;  // whether the output has a current point that continues the path
  for (auto& piece : pieces) {
    double a = walked, b = walked + piece.length;
    walked = b;
    if (std::holds_alternative<CGPath::MoveTo>(*piece.element)) {
      drawing = false;
      continue;
    }
    // Skips pieces outside the range, and empty ones, whose length would be a zero divisor below.
    // The next piece kept then opens with its own move.
    if (piece.length <= 0 || b <= from || a >= to) {
      drawing = false;
      continue;
    }
    // The share of this piece to keep. For two lines of 10 trimmed from 0.25 to 0.75, the range is
    // 5 to 15: the first keeps 0.5 to 1, the second 0 to 0.5.
    double t0 = std::max(0.0, (from - a) / piece.length), t1 = std::min(1.0, (to - a) / piece.length);
    if (auto* arc = std::get_if<CGPath::Arc>(piece.element)) {
      double sweep = sweepOf(*arc);
      CGPath::Arc part = *arc;
      // Both ends are measured from the original start with the signed sweep, so the part runs in
      // the arc's own direction.
      part.startAngle = arc->startAngle + sweep * t0;
      part.endAngle = arc->startAngle + sweep * t1;
      if (!drawing) out.moveTo(part.startPoint());
      out.addArc(part.center, part.radius, part.startAngle, part.endAngle, part.direction);
    } else if (std::holds_alternative<CGPath::LineTo>(*piece.element) ||
               std::holds_alternative<CGPath::Close>(*piece.element)) {
      // A close is written as a plain line too, since a trimmed outline may no longer begin where
      // the original subpath did.
      CGPoint p0{piece.from.x + (piece.to.x - piece.from.x) * t0, piece.from.y + (piece.to.y - piece.from.y) * t0};
      CGPoint p1{piece.from.x + (piece.to.x - piece.from.x) * t1, piece.from.y + (piece.to.y - piece.from.y) * t1};
      if (!drawing) out.moveTo(p0);
      out.lineTo(p1);
    } else {
      // With a range of 5 to 15, a curve spanning 8 to 20 has its middle at 14 and is kept whole.
      // A stroke can thus end up to half a curve's measured length from where it was asked to.
      double middle = (a + b) / 2;
      if (middle < from || middle > to) {
        drawing = false;
        continue;
      }
      if (!drawing) out.moveTo(piece.from);
      if (auto* q = std::get_if<CGPath::QuadCurveTo>(piece.element)) out.quadCurveTo(q->control, q->point);
      if (auto* c = std::get_if<CGPath::CurveTo>(piece.element)) out.curveTo(c->control1, c->control2, c->point);
    }
    drawing = true;
  }
  return out;
}

void CAShapeLayer::renderOwnContent(CGContext& context, const LayerProperties& shown) const {
  auto pv = shown.value("path");
  auto* p = std::get_if<CGPath>(&pv);
  if (!p || p->isEmpty()) return;
  context.saveGState();
  // Filled first, so the stroke lies on top of the fill's edge.
  if (auto fill = layerColor(shown.value("fillColor"))) {
    context.setFillColor(*fill);
    context.beginPath();
    context.addPath(*p);
    context.fillPath();
  }
  if (auto stroke = layerColor(shown.value("strokeColor"))) {
    double width = layerDouble(shown.value("lineWidth"));
    auto path = trimmedPath(*p, layerDouble(shown.value("strokeStart")), layerDouble(shown.value("strokeEnd")));
    if (width > 0 && !path.isEmpty()) {
      context.setStrokeColor(*stroke);
      context.setLineWidth(width);
      // Held in a local because the pointer taken next points into it. An unknown or missing cap
      // draws as butt, and an unknown join as miter.
      auto capValue = shown.value("lineCap");
      auto* cap = std::get_if<std::string>(&capValue);
      context.setLineCap(cap && *cap == kCALineCapRound    ? CGLineCap::Round
                         : cap && *cap == kCALineCapSquare ? CGLineCap::Square
                                                           : CGLineCap::Butt);
      auto joinValue = shown.value("lineJoin");
      auto* join = std::get_if<std::string>(&joinValue);
      context.setLineJoin(join && *join == kCALineJoinRound   ? CGLineJoin::Round
                          : join && *join == kCALineJoinBevel ? CGLineJoin::Bevel
                                                              : CGLineJoin::Miter);
      context.beginPath();
      context.addPath(path);
      context.strokePath();
    }
  }
  context.restoreGState();
}

}  // namespace zelvo::platform
