/*
 * Checks text measuring, attributed strings, recorded drawing and image lookup by comparing exact
 * sizes, runs and operations. The expected text sizes rest on fixed proportions of the font size,
 * so they can be worked out by hand. Drawing goes into a recording context, whose recording is
 * then asked for its strokes, fills, images and texts. The current image context and the image
 * search directories are shared by the process, so the tests that set them also put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/graphics/bezier_path.h"
#include "platform/graphics/image.h"
#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "tests/support/png_header.h"
#include "tests/support/temp_home.h"

namespace zelvo::platform {
namespace {

// A narrow character is half the font size wide, a wide one the full size, and a line is 1.2 times
// the size high. At 10 points "abcd" is 4 x 5 = 20 wide and two Chinese characters are 2 x 10 =
// 20. Empty text has no line at all, so its height is 0 and not 12.
TEST(StandInMeasurer, NarrowAndWideCharacters) {
  auto font = UIFont::systemFontOfSize(10);
  EXPECT_EQ(measureText("abcd", font), (CGSize{20, 12}));
  EXPECT_EQ(measureText("数学", font), (CGSize{20, 12}));
  EXPECT_EQ(measureText("", font), (CGSize{0, 0}));
}

// Widths follow from 5 per narrow and 10 per wide character. In the first case "aaaa" takes 20 and
// the whole text 45, over the limit of 30, so it breaks at the space. In the third, two wide
// characters take 20 and a third would need 30, over 25, which makes three lines of 12.
TEST(StandInMeasurer, WrapsAtSpacesWideCharactersAndInsideLongWords) {
  auto font = UIFont::systemFontOfSize(10);
  struct Case {
    const char* text;
    double width;
    int lines;
    CGSize expected;
  } cases[] = {
      {"aaaa bbbb", 30, 0, {20, 24}},        // the space breaks; trailing space is not counted
      {"aaaa bbbb", 100, 0, {45, 12}},       // one line
      {"数学语文英语", 25, 0, {20, 36}},      // two wide characters a line
      {"aaaaaaaaaa", 30, 0, {30, 24}},       // a long word breaks inside itself: 6 then 4
      {"数学语文英语", 25, 2, {20, 24}},      // the line limit
      {"a\nb", 100, 0, {5, 24}},             // explicit breaks
  };
  for (auto& c : cases) {
    // The height is unlimited here, so only the width and the line count shape the result. The
    // streamed text tells which case failed.
    EXPECT_EQ(measureText(c.text, font, {c.width, TextLayoutOptions::kUnlimited}, c.lines), c.expected) << c.text;
  }
  // Truncating modes keep one line at most the width.
  EXPECT_EQ(measureText("aaaa bbbb", font, {30, 100}, 0, NSLineBreakMode::ByTruncatingTail), (CGSize{30, 12}));
}

// Each run is measured in its own font and the widths add up: 2 x 5 + 2 x 10 = 30. The height is
// that of the larger font, 1.2 x 20 = 24, not a sum.
TEST(StandInMeasurer, MixedFontsTakeTheTallestLine) {
  NSAttributedString text("ab", TextAttributes{}.withFont(UIFont::systemFontOfSize(10)));
  text.append("cd", TextAttributes{}.withFont(UIFont::systemFontOfSize(20)));
  EXPECT_EQ(textMeasurer().measure(text, {}), (CGSize{30, 24}));
}

// The range is a location and a length, so {1, 2} covers "el" and leaves the runs "h", "el" and
// "lo". New attributes merge into those already there: the middle run gains a colour and keeps its
// font.
TEST(AttributedString, AddAttributesSplitsRuns) {
  NSAttributedString text("hello", TextAttributes{}.withFont(UIFont::systemFontOfSize(10)));
  text.addAttributes(TextAttributes{}.withForegroundColor(UIColor::whiteColor()), {1, 2});
  ASSERT_EQ(text.runs().size(), 3u);
  EXPECT_EQ(text.attributesAtIndex(1).foregroundColor, UIColor::whiteColor());
  EXPECT_EQ(text.attributesAtIndex(1).font, UIFont::systemFontOfSize(10));
  EXPECT_FALSE(text.attributesAtIndex(3).foregroundColor);
}

// The emoji takes two units, at 2 and 3, so 语 is at 4, 文 at 5 and the length is 6. Counting
// characters or UTF-8 bytes instead would shift every range after it.
TEST(AttributedString, RangesCountUTF16UnitsOverChineseAndEmoji) {
  NSAttributedString text("数学😀语文");
  EXPECT_EQ(text.length(), 6u);
  const auto red = TextAttributes{}.withForegroundColor(UIColor::colorWithRGBA(1, 0, 0, 1));
  text.addAttributes(red, {2, 3});  // the emoji and 语
  ASSERT_EQ(text.runs().size(), 3u);
  EXPECT_EQ(text.substring(text.runs()[1]), "😀语");
  EXPECT_FALSE(text.attributesAtIndex(1).foregroundColor);
  EXPECT_TRUE(text.attributesAtIndex(3).foregroundColor);
  EXPECT_FALSE(text.attributesAtIndex(5).foregroundColor);
  const auto part = text.attributedSubstringFromRange({1, 3});
  EXPECT_EQ(part.string(), "学😀");
  ASSERT_EQ(part.runs().size(), 2u);
  // Runs in a substring are counted from its own start and cut to its end. The coloured run {2, 3}
  // starts at 2 - 1 = 1 here, and only the emoji's two units of it remain.
  EXPECT_EQ(part.runs()[1], (NSAttributedString::Run{1, 2, red}));
  text.append("！");
  EXPECT_EQ(text.runs().back().location, 6u);
}

// The image's size is used as one more box on the line: 10 for "ab" plus 30 gives a width of 40,
// and the image's 40 outdoes the text's height of 12.
TEST(StandInMeasurer, AnAttachmentTakesItsImagesBox) {
  auto attachment = std::make_shared<NSTextAttachment>();
  attachment->image = std::make_shared<UIImage>(CGSize{30, 40});
  NSAttributedString text("ab", TextAttributes{}.withFont(UIFont::systemFontOfSize(10)));
  text.append(NSAttributedString::attributedStringWithAttachment(attachment));
  EXPECT_EQ(textMeasurer().measure(text, {}), (CGSize{40, 40}));
}

TEST(RecordingContext, RecordsStateWithEachOperation) {
  // A scale of 0 asks for the screen's scale, which is 2 in this test, while the size stays in
  // points.
  UIGraphicsBeginImageContextWithOptions({40, 30}, false, 0);
  auto* ctx = UIGraphicsGetCurrentContext();
  ASSERT_NE(ctx, nullptr);
  ctx->setStrokeColor(UIColor::whiteColor());
  ctx->setLineWidth(5);
  ctx->setLineCap(CGLineCap::Round);
  ctx->moveToPoint({30, 15});
  ctx->addArc({20, 15}, 10, 0, M_PI, 0);
  ctx->strokePath();
  ctx->saveGState();
  ctx->translateCTM(5, 5);
  UIBezierPath::bezierPathWithRect(CGRect::make(0, 0, 2, 2)).fill();
  ctx->restoreGState();
  // The image has to be taken before the context ends, since ending it leaves no current context.
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  EXPECT_EQ(UIGraphicsGetCurrentContext(), nullptr);

  ASSERT_TRUE(image && image->recording());
  EXPECT_EQ(image->size(), (CGSize{40, 30}));
  EXPECT_EQ(image->scale(), 2);
  auto strokes = image->recording()->strokes();
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0]->state.lineWidth, 5);
  EXPECT_EQ(strokes[0]->state.lineCap, CGLineCap::Round);
  // Element 0 is the move, so the arc is element 1. The last argument of 0 given to addArc is
  // recorded as the direction of increasing angle.
  auto arc = std::get<CGPath::Arc>(strokes[0]->path.elements()[1]);
  EXPECT_EQ(arc.radius, 10);
  EXPECT_EQ(arc.direction, ArcDirection::IncreasingAngle);
  auto fills = image->recording()->fills();
  ASSERT_EQ(fills.size(), 1u);
  // The fill keeps the transform that held when it was drawn, though restoreGState has undone it
  // since.
  EXPECT_EQ(fills[0]->state.ctm, CGAffineTransform::makeTranslation(5, 5));
}

// The replayed fill lands under the target's own translation, and the target's transform is the
// same afterwards, so replaying leaks no state into later drawing.
TEST(RecordingContext, ReplayDrawsOnTopOfTheTargetTransform) {
  RecordingContext source;
  source.fillRect(CGRect::make(1, 2, 3, 4));
  RecordingContext target;
  target.translateCTM(100, 0);
  source.recording().replay(target);
  auto fills = target.recording().fills();
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->state.ctm, CGAffineTransform::makeTranslation(100, 0));
  EXPECT_EQ(target.getCTM(), CGAffineTransform::makeTranslation(100, 0));
}

TEST(RecordingContext, ListsDrawnTextsAndImagesWithTheirFramesInsidePictures) {
  // A 50 x 20 picture with right-aligned text at its top, and a text its clip hides.
  RecordingContext picture({50, 20});
  TextDrawingOptions right;
  right.alignment = NSTextAlignment::Right;
  right.defaultFont = UIFont::systemFontOfSize(10);
  picture.drawText(NSAttributedString("ab"), CGRect::make(0, 0, 50, 20), right);
  // The clip applies only to what is drawn after it. It ends at y = 20 and the next text starts at
  // y = 30, so that text is left out of the list.
  picture.clipToRect(CGRect::make(0, 0, 50, 20));
  picture.drawText(NSAttributedString("gone"), CGRect::make(0, 30, 50, 20), right);
  auto image = picture.makeImage();

  // Drawn twice as large, moved.
  RecordingContext screen;
  screen.translateCTM(10, 0);
  screen.drawImage(CGRect::make(100, 100, 100, 40), *image);
  screen.drawText(NSAttributedString("top", TextAttributes{}.withForegroundColor(UIColor::colorWithRGBA(1, 0, 0, 1))),
                  CGRect::make(0, 0, 100, 20), right);

  auto images = screen.recording().drawnImages();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].image->recording(), image->recording());
  // The frame is in the outermost coordinates: x is 100 plus the translation of 10.
  EXPECT_EQ(images[0].frame, CGRect::make(110, 100, 100, 40));
  auto texts = screen.recording().drawnTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "ab");
  // "ab" is 10 x 12 at the picture's right edge: (40, 0) there, twice that size on the screen.
  EXPECT_EQ(texts[0].frame, CGRect::make(190, 100, 20, 24));
  // Text with no colour of its own is listed as black.
  EXPECT_EQ(texts[0].color, UIColor::blackColor());
  EXPECT_EQ(texts[1].text, "top");
  EXPECT_EQ(texts[1].frame, CGRect::make(10 + 100 - 15, 0, 15, 12));
  EXPECT_EQ(texts[1].color, UIColor::colorWithRGBA(1, 0, 0, 1));
}

// Pixel sizes are divided by the scale in the file name, so 30 pixels at 3x make 10 points. With
// no 2x file yet, the 3x one wins over the bare name. Once a 2x file is written, the next lookup
// must find it, so an earlier answer may not be kept blindly.
TEST(ImageNamed, PrefersTheScreenScaleThenOthersThenTheBareName) {
  testkit::TempHome home;
  setImageSearchDirectories({home.path()});
  testkit::writePngHeader(home.path() / "icon.png", 10, 10);
  testkit::writePngHeader(home.path() / "icon@3x.png", 30, 30);
  auto image = UIImage::imageNamed("icon");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->scale(), 3);
  EXPECT_EQ(image->size(), (CGSize{10, 10}));
  testkit::writePngHeader(home.path() / "icon@2x.png", 20, 20);
  EXPECT_EQ(UIImage::imageNamed("icon")->scale(), 2);
  EXPECT_EQ(UIImage::imageNamed("icon")->name(), "icon");
  // A PNG name finds the file for the screen as the bare name does; a scale in it is kept.
  EXPECT_EQ(UIImage::imageNamed("icon.png")->scale(), 2);
  EXPECT_EQ(UIImage::imageNamed("icon.png")->name(), "icon.png");
  EXPECT_EQ(UIImage::imageNamed("icon@3x.png")->scale(), 3);
  EXPECT_EQ(UIImage::imageNamed("missing"), nullptr);
  // The search directories outlive this test, and its temporary home does not, so they are
  // cleared.
  setImageSearchDirectories({});
}

// Tinting gives a new image and leaves the source without a tint.
TEST(Image, TintedVariantIsATemplate) {
  auto image = std::make_shared<UIImage>(CGSize{4, 4});
  auto tinted = image->imageWithTintColor(UIColor::whiteColor());
  EXPECT_EQ(tinted->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
  EXPECT_EQ(tinted->tintColor(), UIColor::whiteColor());
  EXPECT_FALSE(image->tintColor());
}

}  // namespace
}  // namespace zelvo::platform
