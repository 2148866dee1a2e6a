/*
 * Checks the arithmetic of affine transforms, rectangles and paths with values that can be worked
 * out by hand. Transforms are tested first because the path tests rely on them: a path is carried
 * through a concatenated transform and has to keep its arc. The y axis points down, so a positive
 * angle turns from x towards y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/geometry.h"
#include "platform/graphics/path.h"

namespace zelvo::platform {
namespace {

void expectNear(CGPoint a, CGPoint b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(AffineTransform, ConcatAppliesLeftThenRight) {
  // The scale acts first: (1, 1) becomes (2, 3), then moves to (12, 23).
  auto t = CGAffineTransform::makeScale(2, 3).concat(CGAffineTransform::makeTranslation(10, 20));
  expectNear(t.apply(CGPoint{1, 1}), {12, 23});
  // translate() puts the translation before the transform.
  auto u = CGAffineTransform::makeScale(2, 3).translate(10, 20);
  // Here (1, 1) moves to (11, 21) first and is then scaled to (22, 63).
  expectNear(u.apply(CGPoint{1, 1}), {22, 63});
}

TEST(AffineTransform, RotationTurnsTowardsYAndInvertsBack) {
  auto r = CGAffineTransform::makeRotation(M_PI / 2);
  expectNear(r.apply(CGPoint{1, 0}), {0, 1});
  auto t = CGAffineTransform::compose(2, 2, 0.3, 5, -7);
  expectNear(t.invert().apply(t.apply(CGPoint{3, 4})), {3, 4});
  EXPECT_NEAR(t.scaleX(), 2, 1e-12);
  EXPECT_NEAR(t.scaleY(), 2, 1e-12);
  EXPECT_NEAR(t.rotation(), 0.3, 1e-12);
  // A singular transform cannot be inverted and comes back unchanged.
  auto flat = CGAffineTransform::makeScale(0, 1);
  EXPECT_FALSE(flat.isInvertible());
  EXPECT_EQ(flat.invert(), flat);
}

TEST(AffineTransform, RectangleBecomesItsBoundingBox) {
  auto r = CGAffineTransform::makeRotation(M_PI / 4).apply(CGRect::make(0, 0, 10, 10));
  // The turned corners lie at x = 0, 7.07, 0 and -7.07, so the box is 14.14 wide.
  EXPECT_NEAR(r.width(), 10 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(r.minX(), -10 / std::sqrt(2.0), 1e-9);
}

TEST(Rect, IntersectionUnionAndIntegral) {
  auto a = CGRect::make(0, 0, 10, 10), b = CGRect::make(5, 5, 10, 10);
  EXPECT_EQ(a.intersection(b), CGRect::make(5, 5, 5, 5));
  EXPECT_EQ(a.unionWith(b), CGRect::make(0, 0, 15, 15));
  EXPECT_EQ(a.intersection(CGRect::make(20, 20, 1, 1)), CGRect{});
  EXPECT_FALSE(a.intersects(CGRect::make(10, 0, 5, 5)));  // touching edges do not overlap
  // The edges go outwards: x from 0.4 to 10.6 becomes 0 to 11, y from 1.6 to 4.6 becomes 1 to 5.
  EXPECT_EQ(CGRect::make(0.4, 1.6, 10.2, 3).integral(), CGRect::make(0, 1, 11, 4));
}

TEST(Path, ArcKeepsItsGeometryAndBounds) {
  CGPath p;
  p.addArc({20, 15}, 10, 0, M_PI, ArcDirection::IncreasingAngle);
  ASSERT_EQ(p.elements().size(), 1u);
  auto arc = std::get<CGPath::Arc>(p.elements()[0]);
  EXPECT_EQ(arc.center, (CGPoint{20, 15}));
  expectNear(p.currentPoint(), {10, 15});
  // Increasing angles from 0 to π run through the bottom (y down).
  auto box = p.boundingBox();
  EXPECT_NEAR(box.minY(), 15, 1e-9);
  EXPECT_NEAR(box.maxY(), 25, 1e-9);
  CGPath q;
  q.addArc({20, 15}, 10, 0, M_PI, ArcDirection::DecreasingAngle);
  // The other way round, the arc passes through the top, at 15 - 10.
  EXPECT_NEAR(q.boundingBox().minY(), 5, 1e-9);
}

TEST(Path, TransformedArcStaysAnArc) {
  CGPath p;
  p.addArc({0, 0}, 5, 0, 1, ArcDirection::IncreasingAngle);
  auto t = p.transformed(CGAffineTransform::makeScale(2, 2).concat(CGAffineTransform::makeTranslation(3, 4)));
  auto arc = std::get<CGPath::Arc>(t.elements()[0]);
  // The centre is scaled in place at the origin and then moved; the radius takes the scale alone,
  // 5 × 2.
  EXPECT_EQ(arc.center, (CGPoint{3, 4}));
  EXPECT_DOUBLE_EQ(arc.radius, 10);
}

}  // namespace
}  // namespace zelvo::platform
