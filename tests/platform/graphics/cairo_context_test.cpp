#include "platform/graphics/cairo_context.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/cairo_support.h"
#include "platform/graphics/recording_context.h"
#include "tests/platform/graphics/pixels.h"

namespace zelvo::platform {
namespace {

// A 100 × 100 point context at scale 1 on white.
class CairoContextTest : public ::testing::Test {
 protected:
  CairoContextTest() : context({100, 100}, false, 1) {
    context.setFillColor(UIColor::whiteColor());
    context.fillRect(CGRect::make(0, 0, 100, 100));
  }
  RGBA8 at(int x, int y) { return pixelOf(context.makeImage(), x, y); }

  CairoContext context;
};

TEST_F(CairoContextTest, StrokesLinesWithRoundAndButtCaps) {
  context.setStrokeColor(red());
  context.setLineWidth(10);
  for (auto [y, cap] :
       {std::make_pair(30.0, CGLineCap::Round), std::make_pair(70.0, CGLineCap::Butt)}) {
    context.setLineCap(cap);
    context.moveToPoint({20, y});
    context.addLineToPoint({80, y});
    context.strokePath();
  }
  EXPECT_TRUE(isNear(at(50, 30), kRed));
  EXPECT_TRUE(isNear(at(16, 30), kRed));    // inside the round cap past the end
  EXPECT_TRUE(isNear(at(16, 70), kWhite));  // a butt cap stops at the end
  EXPECT_TRUE(isNear(at(50, 40), kWhite));  // beyond half the width
}

TEST_F(CairoContextTest, ZeroLengthDashesWithRoundCapsStrokeDotsAndBadPatternsStaySolid) {
  context.setStrokeColor(red());
  context.setLineWidth(6);
  context.setLineCap(CGLineCap::Round);
  context.setLineDash(0, {0, 10});
  context.moveToPoint({20, 10});
  context.addLineToPoint({20, 60});
  context.strokePath();
  for (int y : {10, 20, 30, 40, 50, 60}) EXPECT_TRUE(isNear(at(20, y), kRed)) << y;
  for (int y : {15, 25, 35, 45, 55}) EXPECT_TRUE(isNear(at(20, y), kWhite)) << y;

  // A pattern of only zeros, or with a negative length, cannot be drawn: the line is solid.
  for (auto [x, lengths] : {std::make_pair(50, std::vector<double>{0, 0}),
                            std::make_pair(70, std::vector<double>{4, -2})}) {
    context.setLineDash(3, lengths);
    EXPECT_TRUE(context.gstate().lineDashLengths.empty());
    context.moveToPoint({double(x), 10});
    context.addLineToPoint({double(x), 60});
    context.strokePath();
    for (int y : {15, 25, 35}) EXPECT_TRUE(isNear(at(x, y), kRed)) << x << ", " << y;
  }
}

TEST_F(CairoContextTest, FillsArcsAndStrokesCubicCurves) {
  context.setFillColor(blue());
  context.addArc({50, 50}, 20, 0, 2 * M_PI, 0);
  context.fillPath();
  EXPECT_TRUE(isNear(at(50, 50), kBlue));
  EXPECT_TRUE(isNear(at(50, 33), kBlue));
  EXPECT_TRUE(isNear(at(50, 25), kWhite));

  // From (10, 10) down and back up to (90, 10): half way it passes (50, 70).
  context.setStrokeColor(red());
  context.setLineWidth(4);
  context.moveToPoint({10, 10});
  context.addCurveToPoint({10, 90}, {90, 90}, {90, 10});
  context.strokePath();
  EXPECT_TRUE(isNear(at(50, 70), kRed));
  EXPECT_TRUE(isNear(at(50, 80), kWhite));
}

TEST_F(CairoContextTest, ClipsUntilTheStateIsRestored) {
  context.saveGState();
  context.clipToRect(CGRect::make(0, 0, 50, 100));
  context.setFillColor(red());
  context.fillRect(CGRect::make(0, 0, 100, 100));
  context.restoreGState();
  EXPECT_TRUE(isNear(at(25, 50), kRed));
  EXPECT_TRUE(isNear(at(75, 50), kWhite));

  // A clip to a path: a circle.
  context.saveGState();
  context.addEllipseInRect(CGRect::make(60, 0, 40, 40));
  context.clip();
  context.setFillColor(blue());
  context.fillRect(CGRect::make(0, 0, 100, 100));
  context.restoreGState();
  EXPECT_TRUE(isNear(at(80, 20), kBlue));
  EXPECT_TRUE(isNear(at(62, 2), kWhite));  // the clipped-off corner of the circle's box
  EXPECT_TRUE(isNear(at(75, 50), kWhite));
}

TEST_F(CairoContextTest, AlphaAndColourAlphaBlendWithWhatIsThere) {
  context.setAlpha(0.5);
  context.setFillColor(red());
  context.fillRect(CGRect::make(0, 0, 50, 50));
  context.setAlpha(1);
  context.setFillColor(UIColor::colorWithRGBA(0, 0, 1, 0.5));
  context.fillRect(CGRect::make(50, 0, 50, 50));
  EXPECT_TRUE(isNear(at(25, 25), RGBA8{255, 128, 128, 255}));
  EXPECT_TRUE(isNear(at(75, 25), RGBA8{128, 128, 255, 255}));

  CairoContext clear({10, 10}, false, 1);
  clear.setFillColor(UIColor::colorWithRGBA(0, 1, 0, 0.5));
  clear.fillRect(CGRect::make(0, 0, 10, 10));
  EXPECT_TRUE(isNear(pixelOf(clear.makeImage(), 5, 5), RGBA8{0, 255, 0, 128}));
}

TEST_F(CairoContextTest, ATransparencyLayerLaysItsPartsDownAtOnce) {
  context.setAlpha(0.5);
  context.beginTransparencyLayer();
  EXPECT_EQ(context.gstate().alpha, 1);
  context.clipToRect(CGRect::make(0, 0, 60, 100));  // ends with the layer
  context.setFillColor(red());
  context.fillRect(CGRect::make(0, 0, 60, 50));
  context.setFillColor(blue());
  context.fillRect(CGRect::make(30, 0, 60, 50));
  context.endTransparencyLayer();
  EXPECT_EQ(context.gstate().alpha, 0.5);
  // Where blue covers red only blue shows, at half strength; the clip inside held.
  EXPECT_TRUE(isNear(at(45, 25), RGBA8{128, 128, 255, 255}));
  EXPECT_TRUE(isNear(at(15, 25), RGBA8{255, 128, 128, 255}));
  EXPECT_TRUE(isNear(at(75, 25), kWhite));
  context.setAlpha(1);
  context.setFillColor(green());
  context.fillRect(CGRect::make(70, 0, 30, 10));
  EXPECT_TRUE(isNear(at(75, 5), kGreen));
}

TEST_F(CairoContextTest, AShadowFallsOffsetAndBlurredUnderWhatIsDrawn) {
  // A blur of 8 spreads the edge by a standard deviation of 4 points.
  context.setShadowWithColor({10, 0}, 8, UIColor::blackColor());
  context.setFillColor(red());
  context.fillRect(CGRect::make(20, 20, 30, 30));
  EXPECT_TRUE(isNear(at(45, 35), kRed));  // the shape stays on top
  const RGBA8 core = at(54, 35), edge = at(60, 35), out = at(72, 35);
  EXPECT_LT(core.r, 40);  // the shadow beside the shape: dark
  EXPECT_GT(edge.r, core.r + 40);  // its edge fades
  EXPECT_LT(edge.r, 230);
  EXPECT_TRUE(isNear(out, kWhite, 8));
  EXPECT_TRUE(isNear(at(15, 35), kWhite, 8));  // nothing on the side away from the offset

  // Without a blur the edge is sharp; with no colour there is no shadow.
  context.setShadowWithColor({0, 10}, 0, UIColor::blackColor());
  context.fillRect(CGRect::make(60, 60, 20, 10));
  EXPECT_TRUE(isNear(at(70, 79), kBlack));
  EXPECT_TRUE(isNear(at(70, 81), kWhite));
  context.setShadowWithColor({0, 10}, 0, std::nullopt);
  EXPECT_FALSE(context.gstate().shadow);
  context.fillRect(CGRect::make(60, 85, 10, 5));
  EXPECT_TRUE(isNear(at(65, 95), kWhite));
}

TEST_F(CairoContextTest, ATransparencyLayerCastsOneShadowAndTheRecordingKeepsIt) {
  // Two overlapping squares in a layer with a half-strength shadow: where they overlap the
  // shadow is no darker, as one shape's would be.
  RecordingContext recording({100, 100}, 1);
  for (CGContext* target : {static_cast<CGContext*>(&context), static_cast<CGContext*>(&recording)}) {
    target->saveGState();
    target->setShadowWithColor({0, 30}, 0, UIColor::colorWithWhite(0, 0.5));
    target->beginTransparencyLayer();
    target->setFillColor(blue());
    target->fillRect(CGRect::make(10, 10, 30, 20));
    target->fillRect(CGRect::make(30, 10, 30, 20));
    target->endTransparencyLayer();
    target->restoreGState();
  }
  EXPECT_TRUE(isNear(at(20, 50), RGBA8{128, 128, 128, 255}));
  EXPECT_TRUE(isNear(at(35, 50), RGBA8{128, 128, 128, 255}));
  EXPECT_FALSE(context.gstate().shadow);

  // The recording draws apart into nothing, so it keeps the shadow on each shape it recorded.
  const auto fills = recording.recording().fills();
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[1]->state.shadow, (CGShadow{{0, 30}, 0, UIColor::colorWithWhite(0, 0.5)}));
  recording.setShadow({2, 2}, 4);
  CGPath path;
  path.addRect(CGRect::make(0, 0, 5, 5));
  recording.fillShadowOfPath(path);
  const auto shadows = recording.recording().opsOfKind(DrawOp::Kind::Shadow);
  ASSERT_EQ(shadows.size(), 1u);
  EXPECT_EQ(shadows[0]->path, path);
  EXPECT_EQ(shadows[0]->state.shadow->color, UIColor::colorWithWhite(0, 1.0 / 3));
}

TEST_F(CairoContextTest, TransformsMoveAndTurnWhatIsDrawn) {
  context.translateCTM(50, 50);
  context.rotateCTM(M_PI / 4);  // clockwise on screen
  context.setFillColor(red());
  context.fillRect(CGRect::make(0, -2, 30, 4));  // a bar along the turned x axis
  EXPECT_TRUE(isNear(at(64, 64), kRed));
  EXPECT_TRUE(isNear(at(64, 36), kWhite));
  EXPECT_TRUE(isNear(at(80, 50), kWhite));
  // A transform that flattens everything draws nothing.
  context.scaleCTM(0, 0);
  context.setFillColor(blue());
  context.fillRect(CGRect::make(-50, -50, 100, 100));
  EXPECT_TRUE(isNear(at(10, 10), kWhite));
}

TEST_F(CairoContextTest, LinearGradientsPadOnlyWhenAsked) {
  const CGGradient blackToWhite{{UIColor::blackColor(), UIColor::whiteColor()}, {}};
  context.saveGState();
  context.clipToRect(CGRect::make(0, 0, 100, 50));
  context.drawLinearGradient(blackToWhite, {25, 0}, {75, 0}, 0);
  context.restoreGState();
  context.clipToRect(CGRect::make(0, 50, 100, 50));
  context.drawLinearGradient(
      blackToWhite, {25, 0}, {75, 0},
      kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
  EXPECT_TRUE(isNear(at(50, 25), RGBA8{128, 128, 128, 255}, 4));
  EXPECT_TRUE(isNear(at(10, 25), kWhite));  // before the start: untouched
  EXPECT_TRUE(isNear(at(10, 75), kBlack));  // padded with the first colour
}

TEST_F(CairoContextTest, RadialGradientsRunFromTheStartCircleToTheEndCircle) {
  const CGGradient blackToWhite{{UIColor::blackColor(), UIColor::whiteColor()}, {}};
  context.setFillColor(blue());
  context.fillRect(CGRect::make(0, 0, 100, 100));
  context.drawRadialGradient(blackToWhite, {50, 50}, 0, {50, 50}, 40, 0);
  EXPECT_TRUE(isNear(at(50, 50), kBlack, 8));
  EXPECT_TRUE(isNear(at(70, 50), RGBA8{128, 128, 128, 255}, 8));
  EXPECT_TRUE(isNear(at(95, 50), kBlue));  // past the end circle: untouched
  context.drawRadialGradient(blackToWhite, {50, 50}, 0, {50, 50}, 40,
                             kCGGradientDrawsAfterEndLocation);
  EXPECT_TRUE(isNear(at(95, 50), kWhite));
}

TEST_F(CairoContextTest, ClearModeCutsAHoleAndClearRectEmptiesARectangle) {
  context.setFillColor(red());
  context.fillRect(CGRect::make(0, 0, 100, 100));
  // The hole of a 100 × 60 rectangle at (10, 20): radius 30 round (60, 50).
  context.setBlendMode(CGBlendMode::Clear);
  context.fillEllipseInRect(CGRect::make(30, 20, 60, 60));
  EXPECT_TRUE(isNear(at(60, 50), kClear));
  EXPECT_TRUE(isNear(at(60, 23), kClear));
  EXPECT_TRUE(isNear(at(60, 85), kRed));
  EXPECT_TRUE(isNear(at(25, 50), kRed));

  context.setBlendMode(CGBlendMode::Normal);
  context.clearRect(CGRect::make(0, 0, 10, 10));
  EXPECT_TRUE(isNear(at(5, 5), kClear));
  EXPECT_TRUE(isNear(at(15, 5), kRed));
}

// A red disc on a transparent 20 × 20 image.
std::shared_ptr<const UIImage> disc() {
  CairoContext drawing({20, 20}, false, 1);
  drawing.setFillColor(red());
  drawing.fillEllipseInRect(CGRect::make(0, 0, 20, 20));
  return drawing.makeImage();
}

TEST_F(CairoContextTest, SourceInTintsOnlyWhereTheImageIsOpaque) {
  CairoContext tinted({20, 20}, false, 1);
  tinted.drawImage(CGRect::make(0, 0, 20, 20), *disc());
  tinted.setBlendMode(CGBlendMode::SourceIn);
  tinted.setFillColor(blue());
  tinted.fillRect(CGRect::make(0, 0, 20, 10));  // the top half only
  const auto image = tinted.makeImage();
  EXPECT_TRUE(isNear(pixelOf(image, 10, 5), kBlue));
  EXPECT_TRUE(isNear(pixelOf(image, 1, 1), kClear));
  EXPECT_TRUE(isNear(pixelOf(image, 10, 15), kRed));  // outside the filled rectangle: kept
}

TEST_F(CairoContextTest, DrawsImagesScaledAndTemplatesInTheirTint) {
  context.drawImage(CGRect::make(0, 0, 40, 40), *disc());
  context.drawImage(CGRect::make(50, 0, 40, 40), *disc()->imageWithTintColor(green()));
  context.setAlpha(0.5);
  context.drawImage(CGRect::make(0, 50, 40, 40), *disc());
  EXPECT_TRUE(isNear(at(20, 20), kRed));
  EXPECT_TRUE(isNear(at(2, 2), kWhite));  // the disc's transparent corner
  EXPECT_TRUE(isNear(at(70, 20), kGreen));
  EXPECT_TRUE(isNear(at(52, 2), kWhite));
  EXPECT_TRUE(isNear(at(20, 70), RGBA8{255, 128, 128, 255}));
}

TEST_F(CairoContextTest, AnImageAtItsOwnSizeLandsOnWholePixelsWherePlaced) {
  CairoContext square({10, 10}, false, 1);
  square.setFillColor(red());
  square.fillRect(CGRect::make(0, 0, 10, 10));
  // A third of a pixel off the grid, as a scrolled list leaves its rows: whole pixels, no blur.
  context.drawImage(CGRect::make(20.3, 30.3, 10, 10), *square.makeImage());
  EXPECT_EQ(at(20, 30), kRed);
  EXPECT_EQ(at(29, 39), kRed);
  EXPECT_EQ(at(19, 30), kWhite);
  EXPECT_EQ(at(30, 39), kWhite);
  // Half a pixel or more goes to the next pixel.
  context.drawImage(CGRect::make(60.7, 30, 10, 10), *square.makeImage());
  EXPECT_EQ(at(60, 35), kWhite);
  EXPECT_EQ(at(61, 35), kRed);
  EXPECT_EQ(at(70, 35), kRed);
}

TEST_F(CairoContextTest, DrawsTextInsideItsRectangleInItsRangesColours) {
  TextDrawingOptions options;
  options.defaultFont = UIFont::systemFontOfSize(32);
  NSAttributedString text("中");
  text.append("中", TextAttributes{}.withForegroundColor(red()));
  context.drawText(text, CGRect::make(10, 10, 80, 40), options);
  // 中 has a vertical stroke down its middle, 16 points in: black in the first, red in the
  // second.
  bool black = false, redInk = false;
  for (int y = 10; y < 50; ++y) {
    black = black || (at(26, y).r < 64 && at(26, y).g < 64);
    redInk = redInk || (at(58, y).r > 192 && at(58, y).g < 64);
  }
  EXPECT_TRUE(black);
  EXPECT_TRUE(redInk);
  EXPECT_TRUE(isNear(at(82, 30), kWhite));  // past the two characters
  EXPECT_TRUE(isNear(at(26, 60), kWhite));  // below the rectangle
}

TEST_F(CairoContextTest, DrawsAnInlineImageWhereItsCharacterStands) {
  CairoContext square({16, 16}, false, 1);
  square.setFillColor(blue());
  square.fillRect(CGRect::make(0, 0, 16, 16));
  auto attachment = std::make_shared<NSTextAttachment>();
  attachment->image = square.makeImage();
  attachment->bounds = CGRect::make(0, -4, 16, 16);
  TextDrawingOptions options;
  options.defaultFont = UIFont::systemFontOfSize(32);
  NSAttributedString text("中");
  text.append(NSAttributedString::attributedStringWithAttachment(attachment));
  text.append("中");
  ASSERT_EQ(text.length(), 3u);
  context.drawText(text, CGRect::make(0, 0, 100, 50), options);
  // Between the characters, 16 points wide, standing 4 points below the baseline.
  int top = -1, bottom = -1;
  for (int y = 0; y < 50; ++y) {
    if (isNear(at(40, y), kBlue)) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  ASSERT_GE(top, 0);
  EXPECT_NEAR(bottom - top, 15, 1);  // the baseline may fall between pixel rows
  EXPECT_TRUE(isNear(at(33, top + 8), kBlue));
  EXPECT_TRUE(isNear(at(47, top + 8), kBlue));
  EXPECT_FALSE(isNear(at(50, top + 8), kBlue));
  bool secondInked = false;  // the second 中's stroke, 16 points into it
  for (int y = 0; y < 50; ++y) secondInked = secondInked || at(64, y).r < 64;
  EXPECT_TRUE(secondInked);
}

TEST_F(CairoContextTest, DrawsALabelsTruncatedTextOnTheLinesThatFit) {
  TextDrawingOptions options;
  options.defaultFont = UIFont::systemFontOfSize(16);
  options.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
  // Three lines' worth, in room for two: the second line is drawn, the third is not.
  context.drawText(NSAttributedString("数学语文英语物理化学生物地理历史"),
                   CGRect::make(0, 0, 100, 40), options);
  auto inkedRow = [&](int y) {
    bool inked = false;
    for (int x = 0; x < 100; x += 2) inked = inked || at(x, y).r < 128;
    return inked;
  };
  bool secondLine = false;
  for (int y = 20; y < 38; ++y) secondLine = secondLine || inkedRow(y);
  EXPECT_TRUE(secondLine);
  for (int y = 40; y < 56; y += 3) EXPECT_FALSE(inkedRow(y)) << y;
}

TEST(CairoImageContext, DrawsAtTheScaleIntoAnImageOfThatSize) {
  CairoContext drawing({50, 40}, false, 2);
  drawing.setFillColor(red());
  drawing.fillRect(CGRect::make(0, 0, 10, 10));
  const auto image = drawing.makeImage();
  EXPECT_EQ(image->size(), (CGSize{50, 40}));
  EXPECT_EQ(image->scale(), 2);
  EXPECT_EQ(bitmapOfImage(*image)->width(), 100);
  EXPECT_TRUE(isNear(pixelOf(image, 19, 19), kRed));
  EXPECT_TRUE(isNear(pixelOf(image, 21, 21), kClear));

  CairoContext opaque({4, 4}, true, 1);
  EXPECT_TRUE(isNear(pixelOf(opaque.makeImage(), 1, 1), kBlack));
  EXPECT_FALSE(CairoContext({0, 10}, false, 1).isValid());
  EXPECT_EQ(CairoContext({0, 10}, false, 1).makeImage(), nullptr);
}

TEST(CairoImageContext, TakingTheImageHandsOverThePixelsAndEndsTheDrawing) {
  CairoContext drawing({8, 8}, true, 2);
  drawing.setFillColor(red());
  drawing.fillRect(CGRect::make(0, 0, 4, 4));
  const auto copy = drawing.makeImage();
  const auto taken = drawing.takeImage();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->size(), (CGSize{8, 8}));
  EXPECT_EQ(taken->scale(), 2);
  for (auto [x, y] : {std::pair{1, 1}, std::pair{12, 12}}) {
    EXPECT_TRUE(isNear(pixelOf(taken, x, y), pixelOf(copy, x, y))) << x << "," << y;
  }
  EXPECT_TRUE(isNear(pixelOf(taken, 12, 12), kBlack)) << "an opaque context's image is opaque";
  EXPECT_FALSE(drawing.isValid());
  EXPECT_EQ(drawing.takeImage(), nullptr);
}

TEST(CairoImageContext, DrawsThroughAGivenCairoContextOnTopOfItsTransform) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, 2, 2);
  {
    CairoContext context(cr);
    context.saveGState();  // left open: the cairo context is handed back as it came
    context.translateCTM(5, 0);
    context.setFillColor(red());
    context.fillRect(CGRect::make(-5, 0, 5, 5));
  }
  cairo_rectangle(cr, 5, 5, 5, 5);  // still at scale 2
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  const auto image = imageWithBitmap(cairo_support::bitmapFromSurface(surface), 1);
  cairo_surface_destroy(surface);
  EXPECT_TRUE(isNear(pixelOf(image, 9, 9), kRed));
  EXPECT_TRUE(isNear(pixelOf(image, 15, 15), kBlue));
  EXPECT_TRUE(isNear(pixelOf(image, 15, 5), kClear));
}

TEST(CairoImageContext, InstalledItBacksTheImageContextsAndDrawsRecordings) {
  RecordingContext recording({10, 10}, 1);
  recording.setFillColor(blue());
  recording.fillRect(CGRect::make(0, 0, 5, 10));
  const auto recorded = recording.makeImage();
  EXPECT_TRUE(isNear(pixelOf(recorded, 2, 5), kBlue));
  EXPECT_TRUE(isNear(pixelOf(recorded, 7, 5), kClear));

  installGraphicsBackend();
  UIGraphicsBeginImageContextWithOptions({10, 10}, false, 2);
  UIGraphicsGetCurrentContext()->setFillColor(green());
  UIGraphicsGetCurrentContext()->fillRect(CGRect::make(0, 0, 10, 10));
  const auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  setImageContextFactory(nullptr);
  setTextMeasurer(nullptr);
  ASSERT_TRUE(image);
  EXPECT_TRUE(std::dynamic_pointer_cast<const Bitmap>(image->backing()));
  EXPECT_TRUE(isNear(pixelOf(image, 19, 19), kGreen));
}

}  // namespace
}  // namespace zelvo::platform
