#include "src/practice/screens/painting_board_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/image.h"
#include "tests/support/ui/render_test.h"

namespace zelvo {
namespace {

using platform::CGPath;
using platform::CGPoint;
using platform::CGRect;

// Every point a path names, end points and controls alike.
std::vector<CGPoint> pointsOf(const CGPath& path) {
  std::vector<CGPoint> points;
  for (const auto& element : path.elements()) {
    if (auto* move = std::get_if<CGPath::MoveTo>(&element)) points.push_back(move->point);
    if (auto* curve = std::get_if<CGPath::CurveTo>(&element)) {
      points.insert(points.end(), {curve->control1, curve->control2, curve->point});
    }
  }
  return points;
}

// With real pixels, at the device's scale 2.
class PaintingBoardViewTest : public testkit::RenderTest {
 protected:
  PaintingBoardViewTest() { show(board); }

  // The alpha of the bitmap's pixel at a point of the board.
  int inkAt(CGPoint point) const {
    auto bitmap = platform::bitmapOfImage(*board->cacheImage());
    return bitmap->pixelAt(static_cast<int>(point.x * 2), static_cast<int>(point.y * 2)).a;
  }

  std::shared_ptr<PaintingBoardView> board = std::make_shared<PaintingBoardView>(CGRect::make(0, 0, 200, 200));
};

TEST_F(PaintingBoardViewTest, TheFirstMoveDrawsAFiniteStrokeAndATapNothing) {
  ASSERT_TRUE(board->hasContext());
  testkit::tap(*board, CGPoint{20, 20});
  EXPECT_EQ(board->getPath()->cgPath().elements().size(), 0u);
  EXPECT_EQ(inkAt({20, 20}), 0);

  {
    testkit::Finger finger(*board, CGPoint{50, 50});
    // The first move repeats the touch-down position three times over.
    finger.moveTo({60, 50});
    finger.moveTo({80, 50});
    finger.moveTo({100, 50});
    finger.moveTo({120, 50});
    finger.lift();
  }
  auto path = board->getPath();
  ASSERT_TRUE(path);
  auto points = pointsOf(path->cgPath());
  ASSERT_FALSE(points.empty());
  for (const auto& p : points) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
  }
  // Segments run one touch behind the finger: from the touch-down point to the last but one.
  EXPECT_EQ(points.front(), (CGPoint{100, 100}));
  for (double x : {50.0, 60.0, 75.0, 90.0, 100.0}) EXPECT_GT(inkAt({x, 50}), 0) << x;
  EXPECT_EQ(inkAt({50, 80}), 0);
  EXPECT_EQ(inkAt({150, 50}), 0);
}

TEST_F(PaintingBoardViewTest, CleanForgetsTheStrokesAndAFillRestoresThem) {
  {
    testkit::Finger finger(*board, CGPoint{30, 100});
    for (double x : {50.0, 70.0, 90.0}) finger.moveTo({x, 100});
  }
  auto kept = board->getPath();
  ASSERT_TRUE(kept);
  board->clean();
  EXPECT_FALSE(board->getPath());
  EXPECT_EQ(inkAt({50, 100}), 0);

  auto other = std::make_shared<PaintingBoardView>(CGRect::make(0, 0, 200, 200));
  other->fillWithPath(*kept);
  EXPECT_EQ(other->getPath()->cgPath(), kept->cgPath());
  auto bitmap = platform::bitmapOfImage(*other->cacheImage());
  EXPECT_GT(bitmap->pixelAt(100, 200).a, 0);

  // A board made without a bitmap makes one at its first touch.
  auto late = std::make_shared<PaintingBoardView>();
  late->setFrame(CGRect::make(0, 0, 100, 100));
  show(late);
  EXPECT_FALSE(late->hasContext());
  testkit::Finger finger(*late, CGPoint{10, 10});
  EXPECT_TRUE(late->hasContext());
}

}  // namespace
}  // namespace zelvo
