/*
 * Builds paths as element lists and measures or transforms them. The drawing methods append
 * elements and keep two points beside the list: the current one, where the next element starts,
 * and the start of the subpath, where closing returns to. The compound shapes are made from the
 * basic calls, so these points stay right without further care. boundingBox and transformed visit
 * the elements by type, and a new kind of element needs a branch in both.
 */
#include "platform/graphics/path.h"

#include <cmath>
#include <limits>

namespace zelvo::platform {

namespace {
constexpr double kTwoPi = 2 * M_PI;
// Control-point distance of a quarter ellipse drawn with one cubic Bézier.
constexpr double kKappa = 0.5522847498307936;
}  // namespace

// Angles are in radians from the x axis; with y pointing down, an angle of pi/2 lies below the
// centre.
CGPoint CGPath::Arc::startPoint() const {
  return {center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
}

CGPoint CGPath::Arc::endPoint() const {
  return {center.x + radius * std::cos(endAngle), center.y + radius * std::sin(endAngle)};
}

void CGPath::moveTo(CGPoint p) {
  elements_.push_back(MoveTo{p});
  current_ = subpathStart_ = p;
  hasCurrent_ = true;
}

void CGPath::lineTo(CGPoint p) {
  // With nothing to draw from, the line turns into a move and no LineTo is stored.
  if (!hasCurrent_) return moveTo(p);
  elements_.push_back(LineTo{p});
  current_ = p;
}

void CGPath::quadCurveTo(CGPoint control, CGPoint p) {
  // An empty path starts at the control point, so a MoveTo is stored ahead of the curve.
  if (!hasCurrent_) moveTo(control);
  elements_.push_back(QuadCurveTo{control, p});
  current_ = p;
}

void CGPath::curveTo(CGPoint control1, CGPoint control2, CGPoint p) {
  if (!hasCurrent_) moveTo(control1);
  elements_.push_back(CurveTo{control1, control2, p});
  current_ = p;
}

void CGPath::addArc(CGPoint center, double radius, double startAngle, double endAngle,
                    ArcDirection direction) {
  Arc arc{center, radius, startAngle, endAngle, direction};
  // Only an arc that opens the path sets the start of the subpath. Otherwise the subpath goes on,
  // and the line to the arc's start is implied by the element order, not stored.
  if (!hasCurrent_) subpathStart_ = arc.startPoint();
  elements_.push_back(arc);
  current_ = arc.endPoint();
  hasCurrent_ = true;
}

void CGPath::addRect(const CGRect& r) {
  moveTo(r.origin);
  lineTo({r.maxX(), r.minY()});
  lineTo({r.maxX(), r.maxY()});
  lineTo({r.minX(), r.maxY()});
  closeSubpath();
}

void CGPath::addEllipse(const CGRect& r) {
  // Runs from the rightmost point through the bottom, left and top on a y-down screen. For a 20 by
  // 10 rectangle at the origin the path starts at (20, 5), and the first curve uses controls near
  // (20, 7.76) and (15.52, 10) to reach (10, 10).
  double rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
  double kx = rx * kKappa, ky = ry * kKappa;
  moveTo({cx + rx, cy});
  curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
  curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
  curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
  curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
  closeSubpath();
}

void CGPath::addRoundedRect(const CGRect& r, double radius) {
  // A 100 by 40 rectangle asked for radius 30 gets 20, and its short sides shrink to nothing.
  radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
  if (radius <= 0) return addRect(r);
  moveTo({r.minX() + radius, r.minY()});
  // No sides are added: each arc starts on the next side, and the implied joining line draws it.
  // The last arc ends where the path began.
  addArc({r.maxX() - radius, r.minY() + radius}, radius, -M_PI / 2, 0, ArcDirection::IncreasingAngle);
  addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, M_PI / 2, ArcDirection::IncreasingAngle);
  addArc({r.minX() + radius, r.maxY() - radius}, radius, M_PI / 2, M_PI, ArcDirection::IncreasingAngle);
  addArc({r.minX() + radius, r.minY() + radius}, radius, M_PI, 1.5 * M_PI, ArcDirection::IncreasingAngle);
  closeSubpath();
}

void CGPath::addPath(const CGPath& other) {
  for (auto& e : other.elements_) elements_.push_back(e);
  // An empty path has no current point to hand over, so this one keeps its own.
  if (other.hasCurrent_) {
    current_ = other.current_;
    subpathStart_ = other.subpathStart_;
    hasCurrent_ = true;
  }
}

void CGPath::closeSubpath() {
  if (!hasCurrent_) return;
  elements_.push_back(Close{});
  // The current point stays valid after closing, so a following lineTo starts from the beginning
  // of the closed subpath.
  current_ = subpathStart_;
}

CGRect CGPath::boundingBox() const {
  // The box starts inside out, so the first point added sets all four sides.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
  double x1 = -x0, y1 = -x0;
  auto add = [&](CGPoint p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  };
  for (auto& e : elements_) {
    std::visit(
        [&](auto& el) {
          using T = std::decay_t<decltype(el)>;
          if constexpr (std::is_same_v<T, MoveTo> || std::is_same_v<T, LineTo>) {
            add(el.point);
          } else if constexpr (std::is_same_v<T, QuadCurveTo>) {
            add(el.control);
            add(el.point);
          } else if constexpr (std::is_same_v<T, CurveTo>) {
            add(el.control1);
            add(el.control2);
            add(el.point);
          } else if constexpr (std::is_same_v<T, Arc>) {
            double sweep = el.endAngle - el.startAngle;
            // Brings the sweep round to the sign of the direction. From 1.5 pi to 0 with
            // increasing angles, the difference of -1.5 pi becomes a sweep of 0.5 pi.
            if (el.direction == ArcDirection::IncreasingAngle) {
              while (sweep < 0) sweep += kTwoPi;
            } else {
              while (sweep > 0) sweep -= kTwoPi;
            }
            const int steps = 64;
            // Counts from 0 to 64 inclusive, so both ends of the arc are among the points.
            for (int i = 0; i <= steps; ++i) {
              double a = el.startAngle + sweep * i / steps;
              add({el.center.x + el.radius * std::cos(a), el.center.y + el.radius * std::sin(a)});
            }
          }
        },
        e);
  }
  // Still inside out, so no point was added and the box is empty.
  if (x0 > x1) return {};
  return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}

CGPath CGPath::transformed(const CGAffineTransform& t) const {
  // Rebuilt through the public methods, so the copy's current point and subpath start are
  // transformed too.
  CGPath out;
  for (auto& e : elements_) {
    std::visit(
        [&](auto& el) {
          using T = std::decay_t<decltype(el)>;
          if constexpr (std::is_same_v<T, MoveTo>) {
            out.moveTo(t.apply(el.point));
          } else if constexpr (std::is_same_v<T, LineTo>) {
            out.lineTo(t.apply(el.point));
          } else if constexpr (std::is_same_v<T, QuadCurveTo>) {
            out.quadCurveTo(t.apply(el.control), t.apply(el.point));
          } else if constexpr (std::is_same_v<T, CurveTo>) {
            out.curveTo(t.apply(el.control1), t.apply(el.control2), t.apply(el.point));
          } else if constexpr (std::is_same_v<T, Arc>) {
            // Arcs stay arcs under translation, rotation and uniform scale.
            double s = t.scaleX();
            double turn = t.rotation();
            bool flipped = t.determinant() < 0;
            auto dir = el.direction;
            double start = el.startAngle, end = el.endAngle;
            // A mirror image runs the other way round. With a flip of y and no turn, an increasing
            // arc from 0 to pi/2 becomes a decreasing one from 0 to -pi/2.
            if (flipped) {
              dir = dir == ArcDirection::IncreasingAngle ? ArcDirection::DecreasingAngle
                                                         : ArcDirection::IncreasingAngle;
              start = -start;
              end = -end;
            }
            out.addArc(t.apply(el.center), el.radius * s, start + turn, end + turn, dir);
          } else {
            out.closeSubpath();
          }
        },
        e);
  }
  return out;
}

}  // namespace zelvo::platform
