#pragma once

#include <algorithm>
#include <cmath>

namespace zelvo::platform {

// Points, sizes and rectangles in points (not pixels), as the views use them.
struct CGPoint {
  double x = 0;
  double y = 0;
  bool operator==(const CGPoint&) const = default;
};

struct CGSize {
  double width = 0;
  double height = 0;
  bool operator==(const CGSize&) const = default;
};

struct CGRect {
  CGPoint origin;
  CGSize size;

  static CGRect make(double x, double y, double width, double height) {
    return {{x, y}, {width, height}};
  }
  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  CGPoint center() const { return {midX(), midY()}; }
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  bool contains(CGPoint p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  bool intersects(const CGRect& other) const {
    return !isEmpty() && !other.isEmpty() && minX() < other.maxX() && other.minX() < maxX() &&
           minY() < other.maxY() && other.minY() < maxY();
  }
  // The common part, or an empty rectangle at the origin when there is none.
  CGRect intersection(const CGRect& other) const {
    if (!intersects(other)) return {};
    double x = std::max(minX(), other.minX());
    double y = std::max(minY(), other.minY());
    return make(x, y, std::min(maxX(), other.maxX()) - x, std::min(maxY(), other.maxY()) - y);
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  CGRect unionWith(const CGRect& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    double x = std::min(minX(), other.minX());
    double y = std::min(minY(), other.minY());
    return make(x, y, std::max(maxX(), other.maxX()) - x, std::max(maxY(), other.maxY()) - y);
  }
  CGRect offsetBy(double dx, double dy) const {
    return make(origin.x + dx, origin.y + dy, size.width, size.height);
  }
  CGRect insetBy(double dx, double dy) const {
    return make(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
  }
  // Rounded out to whole points.
  CGRect integral() const {
    double x = std::floor(minX());
    double y = std::floor(minY());
    return make(x, y, std::ceil(maxX()) - x, std::ceil(maxY()) - y);
  }
  bool operator==(const CGRect&) const = default;
};

struct UIEdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const UIEdgeInsets&) const = default;
};

inline CGRect insetRect(const CGRect& rect, const UIEdgeInsets& insets) {
  return CGRect::make(rect.origin.x + insets.left, rect.origin.y + insets.top,
                      std::max(0.0, rect.size.width - insets.left - insets.right),
                      std::max(0.0, rect.size.height - insets.top - insets.bottom));
}

// The 2-D affine transform of the drawing and view layers:
//   x' = a·x + c·y + tx,  y' = b·x + d·y + ty.
struct CGAffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static CGAffineTransform identity() { return {}; }
  static CGAffineTransform makeTranslation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static CGAffineTransform makeScale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Positive angles turn from the x axis towards the y axis (clockwise on a y-down screen).
  static CGAffineTransform makeRotation(double angle) {
    double cs = std::cos(angle), sn = std::sin(angle);
    return {cs, sn, -sn, cs, 0, 0};
  }

  bool isIdentity() const { return *this == CGAffineTransform{}; }
  // This transform followed by the other.
  CGAffineTransform concat(const CGAffineTransform& o) const {
    return {a * o.a + b * o.c,           a * o.b + b * o.d,           c * o.a + d * o.c,
            c * o.b + d * o.d,           tx * o.a + ty * o.c + o.tx,  tx * o.b + ty * o.d + o.ty};
  }
  // The translation, scale or rotation applied before this transform.
  CGAffineTransform translate(double x, double y) const { return makeTranslation(x, y).concat(*this); }
  CGAffineTransform scale(double sx, double sy) const { return makeScale(sx, sy).concat(*this); }
  CGAffineTransform rotate(double angle) const { return makeRotation(angle).concat(*this); }
  double determinant() const { return a * d - b * c; }
  bool isInvertible() const { return std::abs(determinant()) > 1e-12; }
  // The inverse; a transform that cannot be inverted comes back unchanged, as on the platform.
  CGAffineTransform invert() const {
    double det = determinant();
    if (std::abs(det) <= 1e-12) return *this;
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
  CGPoint apply(CGPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  CGSize apply(CGSize s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
  // The bounding box of the transformed rectangle.
  CGRect apply(const CGRect& r) const {
    CGPoint p[4] = {apply(r.origin), apply(CGPoint{r.maxX(), r.minY()}),
                    apply(CGPoint{r.minX(), r.maxY()}), apply(CGPoint{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
      x0 = std::min(x0, q.x);
      x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y);
      y1 = std::max(y1, q.y);
    }
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
  }

  // The parts of a transform made as translate · rotate · scale, as the layers' key paths
  // ("transform.scale", "transform.rotation.z") read them.
  double scaleX() const { return std::hypot(a, b); }
  double scaleY() const {
    double sx = scaleX();
    return sx == 0 ? std::hypot(c, d) : determinant() / sx;
  }
  double rotation() const { return std::atan2(b, a); }
  static CGAffineTransform compose(double sx, double sy, double angle, double tx, double ty) {
    auto t = makeScale(sx, sy).concat(makeRotation(angle));
    t.tx = tx;
    t.ty = ty;
    return t;
  }

  bool operator==(const CGAffineTransform&) const = default;
};

}  // namespace zelvo::platform
