/*
 * Plain value types for layout and drawing, with a helper that shrinks a rectangle by edge insets.
 * A rectangle stores only its origin and size; its edges and centre are worked out on each call,
 * so they cannot fall out of step.
 */
#pragma once

#include <algorithm>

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
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  // Half-open: a rectangle from 0 to 10 holds 0 but not 10, so a point on an edge shared by two
  // neighbours belongs to one of them. An empty rectangle holds no point.
  bool contains(CGPoint p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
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

// Insets wider than the rectangle give size 0, not a negative one: width 10 with 6 on each side
// becomes 0, though the origin still moves by 6. Negative insets enlarge it.
inline CGRect insetRect(const CGRect& rect, const UIEdgeInsets& insets) {
  return CGRect::make(rect.origin.x + insets.left, rect.origin.y + insets.top,
                      std::max(0.0, rect.size.width - insets.left - insets.right),
                      std::max(0.0, rect.size.height - insets.top - insets.bottom));
}

}  // namespace zelvo::platform
