/*
 * Checks the image helpers by drawing a picture with a red left and a blue right half, passing it
 * through a helper, and sampling single pixels of the result. The two colours show which way an
 * image was turned, stretched or cut. Sizes are in points while pixelOf takes pixels, so on a 2x
 * result the coordinates are doubled.
 */
#include "src/core/model/cg_tool.h"

#include <gtest/gtest.h>

#include "platform/graphics/cairo_context.h"
#include "platform/graphics/image_data.h"
#include "tests/platform/graphics/pixels.h"
#include "tests/support/ui/render_test.h"

namespace zelvo {
namespace {

using namespace platform;

class CGToolTest : public testkit::RenderTest {};

// The left half red, the right half blue.
std::shared_ptr<const UIImage> halves(CGSize size, double scale = 1) {
  CairoContext drawing(size, false, scale);
  drawing.setFillColor(red());
  drawing.fillRect(CGRect::make(0, 0, size.width / 2, size.height));
  drawing.setFillColor(blue());
  drawing.fillRect(CGRect::make(size.width / 2, 0, size.width / 2, size.height));
  return drawing.makeImage();
}

// The height follows the width's factor: 800 × 600 is halved to 400 × 300, and 100 × 50 is
// enlarged fourfold to 400 × 200.
TEST_F(CGToolTest, ImageDataIsAJpegRedrawn400PointsWide) {
  struct Case {
    CGSize size;
    CGSize drawn;
  } cases[] = {{{800, 600}, {400, 300}}, {{100, 50}, {400, 200}}, {{400, 1000}, {400, 1000}}};
  for (const auto& c : cases) {
    const auto data = CGTool::returnImageAsData(halves(c.size));
    ASSERT_TRUE(data);
    // FF D8 are the two bytes that start a JPEG.
    EXPECT_EQ(data->substr(0, 2), "\xFF\xD8");
    const auto decoded = imageWithData(*data);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), c.drawn) << c.size.width;
    // x 100 and 300 are the middles of the two halves, far from the colour edge, and the tolerance
    // of 12 allows for JPEG loss.
    EXPECT_TRUE(isNear(pixelOf(decoded, 100, int(c.drawn.height / 2)), kRed, 12));
    EXPECT_TRUE(isNear(pixelOf(decoded, 300, int(c.drawn.height / 2)), kBlue, 12));
  }
  // Points count, not pixels: a 2x image of 800 × 600 points is drawn at 400 × 300 too.
  EXPECT_EQ(imageWithData(*CGTool::returnImageAsData(halves({800, 600}, 2)))->size(), (CGSize{400, 300}));
  EXPECT_FALSE(CGTool::returnImageAsData(nullptr));
}

TEST_F(CGToolTest, ImagesAreEqualWhenTheirDataIs) {
  const auto a = halves({80, 60});
  EXPECT_TRUE(CGTool::image(a, halves({80, 60})));
  EXPECT_FALSE(CGTool::image(a, halves({80, 40})));
  EXPECT_FALSE(CGTool::image(a, nullptr));
  // Two missing images do not count as equal.
  EXPECT_FALSE(CGTool::image(nullptr, nullptr));
}

TEST_F(CGToolTest, RotatesAtTheScreenScaleAndScalesAtScaleOne) {
  const auto turned = CGTool::rotateImage(halves({40, 40}), 90);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->size(), (CGSize{40, 40}));
  EXPECT_EQ(turned->scale(), 2);
  // 40 points at scale 2 make 80 pixels, so rows 10 and 70 lie near the top and the bottom.
  EXPECT_TRUE(isNear(pixelOf(turned, 40, 10), kRed));  // the left half turned clockwise to the top
  EXPECT_TRUE(isNear(pixelOf(turned, 40, 70), kBlue));

  const auto scaled = CGTool::imageWithImage(halves({40, 40}, 2), {50, 20});
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->size(), (CGSize{50, 20}));
  EXPECT_EQ(scaled->scale(), 1);
  EXPECT_TRUE(isNear(pixelOf(scaled, 45, 10), kBlue));
  EXPECT_EQ(CGTool::rotateImage(nullptr, 90), nullptr);
}

TEST_F(CGToolTest, CutsARoundHoleInTheMiddleOfTheRectangle) {
  // The rectangle's centre is (60, 50) and half its shorter side is 30. So (88, 50), 28 away, is
  // inside the hole, and (92, 50), 32 away, is outside.
  const auto cut = CGTool::cutImage(halves({40, 40}), {120, 100}, CGRect::make(10, 20, 100, 60));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->size(), (CGSize{120, 100}));
  EXPECT_EQ(cut->scale(), 2);
  auto at = [&](double x, double y) { return pixelOf(cut, int(x * 2), int(y * 2)); };
  EXPECT_EQ(at(60, 50).a, 0);   // the centre
  EXPECT_EQ(at(60, 22).a, 0);   // radius 30
  EXPECT_EQ(at(88, 50).a, 0);
  EXPECT_TRUE(isNear(at(70, 85), kBlue));  // just below the hole
  EXPECT_TRUE(isNear(at(92, 50), kBlue));
  EXPECT_TRUE(isNear(at(20, 50), kRed));
  EXPECT_EQ(CGTool::cutImage(nullptr, {10, 10}, {}), nullptr);
}

}  // namespace
}  // namespace zelvo
