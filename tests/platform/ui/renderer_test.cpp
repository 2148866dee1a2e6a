/*
 * Renders view trees into a bitmap and compares single pixels with the expected colours. A test
 * builds views, shows them in the white window and calls render(), which replaces `frame`; at()
 * then reads that frame by screen point. Since the frame is a still picture, later changes and
 * animation steps need another render(). Around this, the tests check when a new frame is due, how
 * little a label keeps in its contents, and snapshots taken of a view without the screen.
 */
#include "platform/ui/renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "tests/platform/graphics/pixels.h"
#include "tests/support/ui/render_test.h"

namespace zelvo::platform {
namespace {

using testkit::RenderTest;

std::shared_ptr<UIView> box(const CGRect& frame, const UIColor& color) {
  auto view = std::make_shared<UIView>(frame);
  view->setBackgroundColor(color);
  return view;
}

// The left half of a 20-point square opaque, the right half transparent.
std::shared_ptr<const UIImage> halfSquare() {
  // At scale 2 the 20-point square has 40 by 40 pixels, and what is not filled stays transparent.
  CairoContext drawing({20, 20}, false, 2);
  drawing.setFillColor(UIColor::blackColor());
  drawing.fillRect(CGRect::make(0, 0, 10, 20));
  return drawing.makeImage();
}

class ScreenRenderTest : public RenderTest {
 protected:
  ScreenRenderTest() { window().setBackgroundColor(UIColor::whiteColor()); }
  // The pixel at a point of the screen (scale 2).
  RGBA8 at(double x, double y) { return frame->pixelAt(int(x * 2), int(y * 2)); }
  // Must run before the first at(), as `frame` is null until then.
  void render() { frame = renderer.renderFrame(); }

  ScreenRenderer renderer;
  std::shared_ptr<const Bitmap> frame;
};

TEST_F(ScreenRenderTest, DrawsTheTreeWithClipsTransformsAlphaBordersAndTints) {
  auto clipper = box(CGRect::make(20, 20, 100, 100), red());
  clipper->setClipsToBounds(true);
  clipper->layer().setCornerRadius(20);
  // On screen the child spans 60 to 160 both ways and its parent ends at 120, so (130, 130) shows
  // whether the clip works.
  clipper->addSubview(box(CGRect::make(40, 40, 100, 100), green()));
  show(clipper);

  auto bar = box(CGRect::make(200, 90, 100, 20), blue());  // centre (250, 100)
  // Turned about its centre, the bar covers x 240 to 260 and y 50 to 150. The point (215, 100) lay
  // inside it before the turn and must now be white.
  bar->setTransform(CGAffineTransform::makeRotation(M_PI / 2));
  show(bar);

  auto faded = box(CGRect::make(20, 200, 100, 100), red());
  faded->setAlpha(0.5);
  // The same red as its parent on purpose: blended one by one, the two would leave green and blue
  // near 64 instead of 128.
  faded->addSubview(box(CGRect::make(0, 0, 50, 100), red()));
  faded->layer().setBorderWidth(4);
  faded->layer().setBorderColor(blue());
  show(faded);

  auto icon = std::make_shared<UIImageView>(halfSquare()->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
  icon->setFrame(CGRect::make(200, 200, 20, 20));
  icon->setTintColor(green());
  show(icon);
  render();

  ASSERT_TRUE(frame);
  // 375 by 667 points at scale 2.
  EXPECT_EQ(frame->width(), 750);
  EXPECT_EQ(frame->height(), 1334);
  EXPECT_TRUE(isNear(at(300, 400), kWhite));  // the window's background
  EXPECT_TRUE(isNear(at(30, 60), kRed));
  EXPECT_TRUE(isNear(at(100, 100), kGreen));   // the child inside its clipping parent
  EXPECT_TRUE(isNear(at(130, 130), kWhite));   // and cut off outside it
  EXPECT_TRUE(isNear(at(23, 23), kWhite));     // a rounded corner
  EXPECT_TRUE(isNear(at(250, 60), kBlue));     // the bar turned upright
  EXPECT_TRUE(isNear(at(215, 100), kWhite));
  // Half-transparent as one group: where the child covers its parent it is no redder.
  EXPECT_TRUE(isNear(at(30, 250), RGBA8{255, 128, 128, 255}));
  EXPECT_TRUE(isNear(at(90, 250), RGBA8{255, 128, 128, 255}));
  EXPECT_TRUE(isNear(at(21, 250), RGBA8{128, 128, 255, 255}));  // its border, above the child
  EXPECT_TRUE(isNear(at(205, 210), kGreen));   // the template's opaque half in the tint
  EXPECT_TRUE(isNear(at(215, 210), kWhite));
}

TEST_F(ScreenRenderTest, APatternColourRepeatsItsPictureFromTheTopLeftInsideTheCorners) {
  auto tiled = box(CGRect::make(50, 50, 50, 40), UIColor::colorWithPatternImage(halfSquare()));
  tiled->layer().setCornerRadius(8);
  show(tiled);
  render();

  // Tiles start at x 50, 70 and 90, each black for its first 10 points. The last x + 10 is 105,
  // already past the view's edge at 100, and is white for that reason.
  for (double x : {55.0, 75.0, 95.0}) {
    EXPECT_TRUE(isNear(at(x, 60), kBlack)) << x;  // each tile's opaque half
    EXPECT_TRUE(isNear(at(x + 10, 80), kWhite)) << x;
  }
  EXPECT_TRUE(isNear(at(51, 51), kWhite)) << "a rounded corner";
  EXPECT_TRUE(isNear(at(105, 60), kWhite)) << "nothing outside";
}

TEST_F(ScreenRenderTest, DrawsRunningAnimationsAtTheirPresentValues) {
  auto mover = box(CGRect::make(0, 400, 40, 40), blue());
  show(mover);
  // The curve is linear so that half the time means half the way: at 0.5 s the box spans x 100 to
  // 140, clear of both its start and its end.
  UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear, [&] {
    mover->setFrame(CGRect::make(200, 400, 40, 40));
  });
  loop().advance(0.5);
  render();
  EXPECT_TRUE(isNear(at(120, 420), kBlue));
  EXPECT_TRUE(isNear(at(20, 420), kWhite));
  EXPECT_TRUE(isNear(at(220, 420), kWhite));
}

TEST_F(ScreenRenderTest, AFrameIsDueAfterAChangeAndWhileAnAnimationRuns) {
  auto view = box(CGRect::make(0, 0, 40, 40), blue());
  show(view);
  EXPECT_TRUE(renderer.needsFrame());
  render();
  EXPECT_FALSE(renderer.needsFrame());
  view->setBackgroundColor(red());
  EXPECT_TRUE(renderer.needsFrame());
  render();
  EXPECT_TRUE(isNear(at(20, 20), kRed));

  UIView::animateWithDuration(1, [&] { view->setAlpha(0.2); });
  render();
  loop().advance(0.3);
  EXPECT_TRUE(renderer.needsFrame());  // nothing changed in the model, but the animation moves
  render();
  EXPECT_TRUE(renderer.needsFrame());
  // The animation is over by now, but its final values still have to be drawn once before no frame
  // is due.
  loop().advance(1);
  render();
  EXPECT_FALSE(renderer.needsFrame());
}

TEST_F(ScreenRenderTest, DrawsLabelsText) {
  auto label = std::make_shared<UILabel>(CGRect::make(20, 500, 200, 30));
  label->setText("数学第一章");
  label->setFont(UIFont::systemFontOfSize(20));
  show(label);
  render();
  int dark = 0;
  // Steps in whole points, so it samples one pixel in four; the low threshold asks for some text,
  // not for exact glyph shapes.
  for (int y = 500; y < 530; ++y) {
    for (int x = 20; x < 220; ++x) dark += at(x, y).r < 100;
  }
  EXPECT_GT(dark, 50);
}

TEST_F(ScreenRenderTest, ALayerShadowFallsUnderItsDrawingOrItsPath) {
  // A card whose shadow comes from all it draws, and one whose shadow is a smaller path.
  auto card = box(CGRect::make(40, 40, 60, 40), red());
  card->addSubview(box(CGRect::make(0, 40, 30, 20), blue()));  // hangs below the card
  card->layer().setShadowOpacity(1);
  // Moves the card's shadow to x 60 to 120 and the child's to x 60 to 90, so both show beside what
  // casts them. The point at x 121 is just past the edge, where only the blur reaches.
  card->layer().setShadowOffset({20, 0});
  card->layer().setShadowRadius(2);
  show(card);
  auto plate = box(CGRect::make(200, 40, 60, 40), green());
  plate->layer().setShadowOpacity(0.5);
  plate->layer().setShadowOffset({0, 10});
  plate->layer().setShadowRadius(0);
  CGPath path;
  // The path is in the layer's own coordinates. With the offset its shadow covers x 200 to 220 and
  // y 50 to 90, so 10 points show below the plate, and only at its left end.
  path.addRect(CGRect::make(0, 0, 20, 40));
  plate->layer().setShadowPath(path);
  show(plate);
  render();

  EXPECT_TRUE(isNear(at(70, 60), kRed));
  EXPECT_LT(at(110, 60).r, 40);  // beside the card, 20 points over
  EXPECT_LT(at(80, 95).r, 40);   // the hanging child casts too
  EXPECT_GT(at(121, 60).r, at(110, 60).r + 40);  // blurred at the edge
  EXPECT_LT(at(121, 60).r, 240);
  EXPECT_TRUE(isNear(at(130, 60), kWhite, 8));
  EXPECT_TRUE(isNear(at(210, 85), RGBA8{128, 128, 128, 255}));  // the path's shadow
  EXPECT_TRUE(isNear(at(240, 85), kWhite));  // none beyond the path
  EXPECT_TRUE(isNear(at(240, 60), kGreen));
}

// A label that keeps pixels for the whole of its bounds.
class WholeLabel : public UILabel {
 public:
  using UILabel::UILabel;
  // No part named means that the contents cover the full bounds, which gives the test a reference
  // to compare the narrowed label with.
  std::optional<CGRect> drawnPart() const override { return std::nullopt; }
};

TEST_F(ScreenRenderTest, ALabelKeepsPixelsOnlyWhereItsLinesLieAndDrawsAsIfItKeptThemAll) {
  struct Case {
    NSTextAlignment alignment;
    const char* text;
    bool narrowed;
  };
  // Height is narrowed in each case, but the Arabic text is expected to keep the full width.
  for (const Case& c : {Case{NSTextAlignment::Natural, "中文 Ag", true}, Case{NSTextAlignment::Center, "中文 Ag", true},
                        Case{NSTextAlignment::Right, "中文 Ag", true}, Case{NSTextAlignment::Left, "شكرا Ag", false}}) {
    SCOPED_TRACE(c.text + std::to_string(int(c.alignment)));
    auto kept = std::make_shared<UILabel>(CGRect::make(20, 100, 150, 61));
    auto whole = std::make_shared<WholeLabel>(CGRect::make(200, 100, 150, 61));
    for (const std::shared_ptr<UILabel>& label : {kept, std::static_pointer_cast<UILabel>(whole)}) {
      label->setFont(UIFont::systemFontOfSize(17));
      label->setTextAlignment(c.alignment);
      label->setText(c.text);
      show(label);
    }
    render();
    ASSERT_TRUE(kept->layer().contents());
    const CGSize size = kept->layer().contents()->size();
    EXPECT_LT(size.height, 30);
    EXPECT_EQ(size.width < 100, c.narrowed) << size.width;
    EXPECT_EQ(whole->layer().contents()->size(), (CGSize{150, 61}));
    int inked = 0;
    for (int y = 200; y < 322; ++y) {
      for (int x = 40; x < 340; ++x) {
        const RGBA8 own = frame->pixelAt(x, y);
        // The labels lie 180 points apart, which is 360 pixels, so this compares the same spot in
        // both.
        ASSERT_TRUE(isNear(own, frame->pixelAt(x + 360, y), 1)) << x << "," << y;
        inked += own.r < 128 ? 1 : 0;
      }
    }
    // Two blank labels would match as well, so some ink is required.
    EXPECT_GT(inked, 100);
    if (c.alignment == NSTextAlignment::Natural) {
      // Contents set from outside fill the bounds again.
      kept->layer().setContents(halfSquare());
      render();
      // The new picture is stretched over all 61 points of height. Both points are in its black
      // half, near the top and the bottom, and could not both be black if it were squeezed into
      // the old text area.
      EXPECT_TRUE(isNear(at(30, 102), kBlack));
      EXPECT_TRUE(isNear(at(30, 158), kBlack));
    }
    // The next case puts its labels at the same frames, so these must be gone first.
    kept->removeFromSuperview();
    whole->removeFromSuperview();
  }
}

TEST_F(ScreenRenderTest, SnapshotsAViewOrAPartOfIt) {
  auto panel = box(CGRect::make(50, 50, 100, 60), red());
  panel->addSubview(box(CGRect::make(50, 0, 50, 60), blue()));
  show(panel);
  const auto whole = snapshotView(*panel);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->size(), (CGSize{100, 60}));
  EXPECT_EQ(whole->scale(), 2);
  // pixelOf() counts in pixels of the scale-2 image: (20, 60) is the point (10, 30) of the panel.
  EXPECT_TRUE(isNear(pixelOf(whole, 20, 60), kRed));
  EXPECT_TRUE(isNear(pixelOf(whole, 180, 60), kBlue));

  // The rectangle is in the panel's own coordinates. Red meets blue at x 50, 10 points into the
  // part, so pixels 10 and 30 lie on either side of the seam at pixel 20.
  const auto part = snapshotView(*panel, CGRect::make(40, 10, 20, 20));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->size(), (CGSize{20, 20}));
  EXPECT_TRUE(isNear(pixelOf(part, 10, 20), kRed));
  EXPECT_TRUE(isNear(pixelOf(part, 30, 20), kBlue));
  // A rectangle without width gives null, not an empty image.
  EXPECT_EQ(snapshotView(*panel, CGRect::make(0, 0, 0, 10)), nullptr);
}

}  // namespace
}  // namespace zelvo::platform
