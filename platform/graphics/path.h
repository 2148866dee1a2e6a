#pragma once

#include <variant>
#include <vector>

#include "platform/foundation/geometry.h"

namespace zelvo::platform {

// Which way an arc runs. Increasing angles turn from the x axis towards the y axis, which is
// clockwise on the y-down screen.
enum class ArcDirection { IncreasingAngle, DecreasingAngle };

// A path as a list of elements in the coordinates they were given in. Arcs stay arcs, so a test
// can read the centre, radius and angles that were drawn.
class CGPath {
 public:
  struct MoveTo { CGPoint point; bool operator==(const MoveTo&) const = default; };
  struct LineTo { CGPoint point; bool operator==(const LineTo&) const = default; };
  struct QuadCurveTo {
    CGPoint control;
    CGPoint point;
    bool operator==(const QuadCurveTo&) const = default;
  };
  struct CurveTo {
    CGPoint control1;
    CGPoint control2;
    CGPoint point;
    bool operator==(const CurveTo&) const = default;
  };
  // An arc round the centre; when the path has a current point, a line joins it to the start.
  struct Arc {
    CGPoint center;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    ArcDirection direction = ArcDirection::IncreasingAngle;
    bool operator==(const Arc&) const = default;
    CGPoint startPoint() const;
    CGPoint endPoint() const;
  };
  struct Close { bool operator==(const Close&) const = default; };
  using Element = std::variant<MoveTo, LineTo, QuadCurveTo, CurveTo, Arc, Close>;

  void moveTo(CGPoint p);
  void lineTo(CGPoint p);
  void quadCurveTo(CGPoint control, CGPoint p);
  void curveTo(CGPoint control1, CGPoint control2, CGPoint p);
  void addArc(CGPoint center, double radius, double startAngle, double endAngle, ArcDirection direction);
  void addRect(const CGRect& rect);
  // An ellipse inscribed in the rectangle, as four Bézier curves.
  void addEllipse(const CGRect& rect);
  // A rectangle with circular corners; the radius is capped at half the shorter side.
  void addRoundedRect(const CGRect& rect, double radius);
  void addPath(const CGPath& other);
  void closeSubpath();

  const std::vector<Element>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }
  // Where the path would continue from, when it has a current point.
  bool hasCurrentPoint() const { return hasCurrent_; }
  CGPoint currentPoint() const { return current_; }
  // The box holding every point of the path (Bézier control points included); arcs are
  // measured along their sweep.
  CGRect boundingBox() const;
  CGPath transformed(const CGAffineTransform& t) const;

  bool operator==(const CGPath& other) const { return elements_ == other.elements_; }

 private:
  std::vector<Element> elements_;
  CGPoint current_;
  CGPoint subpathStart_;
  bool hasCurrent_ = false;
};

}  // namespace zelvo::platform
