#include "platform/graphics/text_layout.h"

#include <gtest/gtest.h>

#include "platform/graphics/cairo_context.h"
#include "platform/graphics/pango_text_measurer.h"

namespace zelvo::platform {
namespace {

// One line of the pinned font at 16 points; every height below is a whole number of these.
constexpr double kLine16 = 18.7578;

TextLayoutOptions optionsFor(double width, int lines = 0,
                             NSLineBreakMode mode = NSLineBreakMode::ByWordWrapping,
                             double size = 16) {
  TextLayoutOptions options;
  options.constraint.width = width;
  options.numberOfLines = lines;
  options.lineBreakMode = mode;
  options.defaultFont = UIFont::systemFontOfSize(size);
  return options;
}

TEST(TextLayout, MeasuresFixedChineseAndMixedTextTheSameEverywhere) {
  struct Case {
    const char* text;
    double width;
    NSLineBreakMode mode;
    int lines;
    double measuredWidth;
  } cases[] = {
      // Chinese characters are one em each and break between any two.
      {"中", 0, NSLineBreakMode::ByWordWrapping, 1, 16},
      {"数学语文英语物理化学生物", 100, NSLineBreakMode::ByWordWrapping, 2, 96},
      {"数学语文英语物理化学生物", 100, NSLineBreakMode::ByCharWrapping, 2, 96},
      {"高考倒计时：还有365天，加油！", 120, NSLineBreakMode::ByWordWrapping, 3, 112},
      {"今天学习了Chinese和English两门课程", 120, NSLineBreakMode::ByWordWrapping, 3, 115.0781},
      // Latin text breaks between words, or anywhere when wrapping by character.
      {"hello world again and again", 80, NSLineBreakMode::ByWordWrapping, 4, 70.2812},
      {"hello world again and again", 80, NSLineBreakMode::ByCharWrapping, 3, 79.5625},
      // A word longer than the line breaks inside itself.
      {"supercalifragilistic", 50, NSLineBreakMode::ByWordWrapping, 3, 49.4453},
      {"line1\nline2", 0, NSLineBreakMode::ByWordWrapping, 2, 35.0781},
  };
  for (const auto& c : cases) {
    TextLayout layout(NSAttributedString(c.text), optionsFor(c.width, 0, c.mode));
    EXPECT_EQ(layout.lineCount(), c.lines) << c.text;
    EXPECT_NEAR(layout.size().height, c.lines * kLine16, 0.01) << c.text;
    EXPECT_NEAR(layout.size().width, c.measuredWidth, 0.01) << c.text;
    EXPECT_FALSE(layout.isTruncated()) << c.text;
  }
}

TEST(TextLayout, EmptyTextTakesNoSpace) {
  TextLayout layout(NSAttributedString(""), optionsFor(100));
  EXPECT_EQ(layout.size(), (CGSize{0, 0}));
  EXPECT_EQ(layout.lineCount(), 0);
}

TEST(TextLayout, LineAndHeightLimitsDropTheLinesBeyondThem) {
  const NSAttributedString text("数学语文英语物理化学生物");  // four lines of three at 50
  TextLayout limited(text, optionsFor(50, 2));
  EXPECT_EQ(limited.lineCount(), 2);
  EXPECT_NEAR(limited.size().height, 2 * kLine16, 0.01);
  EXPECT_TRUE(limited.isTruncated());

  auto options = optionsFor(50);
  options.constraint.height = 40;  // room for two whole lines
  TextLayout shortBox(text, options);
  EXPECT_EQ(shortBox.lineCount(), 2);
  options.constraint.height = 5;  // not even one: the first line still shows
  EXPECT_EQ(TextLayout(text, options).lineCount(), 1);
}

TEST(TextLayout, TruncatingModesEndTheLastLineWithAnEllipsis) {
  const NSAttributedString text(
      "数学语文英语物理化学生物地理");  // 14 em: more than two lines of 100
  for (auto mode : {NSLineBreakMode::ByTruncatingTail, NSLineBreakMode::ByTruncatingHead,
                    NSLineBreakMode::ByTruncatingMiddle}) {
    TextLayout oneLine(text, optionsFor(100, 0, mode));
    EXPECT_EQ(oneLine.lineCount(), 1);
    EXPECT_LE(oneLine.size().width, 100);
    EXPECT_TRUE(oneLine.isTruncated());
  }
  TextLayout twoLines(text, optionsFor(100, 2, NSLineBreakMode::ByTruncatingTail));
  EXPECT_EQ(twoLines.lineCount(), 2);
  EXPECT_TRUE(twoLines.isTruncated());
  // As a label draws it, the text wraps and the last line that fits takes the ellipsis.
  auto twoLinesHigh = optionsFor(100, 0, NSLineBreakMode::ByTruncatingTail);
  twoLinesHigh.constraint.height = 40;
  TextLayout label(text, twoLinesHigh, NSTextAlignment::Left, TextTruncation::LastLine);
  EXPECT_EQ(label.lineCount(), 2);
  EXPECT_TRUE(label.isTruncated());
  EXPECT_EQ(TextLayout(text, twoLinesHigh).lineCount(), 1);
  // Text that fits is left whole.
  TextLayout fits(NSAttributedString("数学"),
                  optionsFor(100, 1, NSLineBreakMode::ByTruncatingTail));
  EXPECT_FALSE(fits.isTruncated());
  EXPECT_NEAR(fits.size().width, 32, 0.01);
}

TEST(TextLayout, OneLineAndClippingDoNotWrap) {
  const NSAttributedString text("数学语文英语物理化学生物");
  for (auto layout : {std::make_pair(1, NSLineBreakMode::ByWordWrapping),
                      std::make_pair(0, NSLineBreakMode::ByClipping)}) {
    TextLayout clipped(text, optionsFor(100, layout.first, layout.second));
    EXPECT_EQ(clipped.lineCount(), 1);
    EXPECT_EQ(clipped.size().width, 100);
    EXPECT_TRUE(clipped.isTruncated());
  }
}

TEST(TextLayout, AttributedRangesChangeFontAndSize) {
  NSAttributedString text("小", TextAttributes{}.withFont(UIFont::systemFontOfSize(16)));
  text.append("大", TextAttributes{}
                        .withFont(UIFont::systemFontOfSize(32))
                        .withForegroundColor(UIColor::whiteColor()));
  TextLayout layout(text, optionsFor(0));
  EXPECT_NEAR(layout.size().width, 48, 0.01);
  EXPECT_NEAR(layout.size().height, PangoTextMeasurer().lineHeight(UIFont::systemFontOfSize(32)),
              0.01);
  // Line spacing from the start of the text goes between lines.
  NSAttributedString spaced("数学\n语文", TextAttributes{}.withLineSpacing(10));
  EXPECT_NEAR(TextLayout(spaced, optionsFor(0)).size().height, 2 * kLine16 + 10, 0.01);
}

TEST(TextLayout, AHeadIndentNarrowsEveryLineButTheFirst) {
  // Six characters fill a line of 100; indented by 20, the lines after the first take five.
  const char* text = "数学语文英语物理化学生物";
  EXPECT_EQ(TextLayout(NSAttributedString(text), optionsFor(100)).lineCount(), 2);
  NSAttributedString indented(text, TextAttributes{}.withHeadIndent(20));
  EXPECT_EQ(TextLayout(indented, optionsFor(100)).lineCount(), 3);
  // A paragraph setting comes from the start of the text, so a later run's indent does nothing.
  NSAttributedString late(text);
  late.addAttributes(TextAttributes{}.withHeadIndent(20), {6, 6});
  EXPECT_EQ(TextLayout(late, optionsFor(100)).lineCount(), 2);
}

TEST(TextLayout, AHyphenationFactorOfZeroBreaksLongWordsWithoutAHyphen) {
  const char* word = "internationalization";
  const auto options = optionsFor(60);
  const TextLayout plain(NSAttributedString(word), options);
  const TextLayout hyphenated(NSAttributedString(word, TextAttributes{}.withHyphenationFactor(1)), options);
  const TextLayout unhyphenated(NSAttributedString(word, TextAttributes{}.withHyphenationFactor(0)), options);
  EXPECT_EQ(hyphenated.size(), plain.size());
  EXPECT_NE(unhyphenated.size(), plain.size());
}

TEST(TextLayout, RangesCountUTF16UnitsAndASplitEmojiEndsAtItsStart) {
  struct Case {
    const char* text;
    NSRange range;       // in UTF-16 units, maybe splitting an emoji's two
    NSRange fromStart;   // the same, at the starts of characters
    double width;
  } cases[] = {
      {"数学语文英语", {1, 2}, {1, 2}, 40},
      {"数学😀语文", {3, 2}, {2, 3}, 40},   // starts inside the emoji
      {"😀😀数学", {1, 3}, {0, 4}, 40},
      {"数学😀", {2, 1}, {2, 0}, 40},      // half an emoji: no range at all
      {"hello 数学", {2, 5}, {2, 5}, 30},
  };
  const TextAttributes bold = TextAttributes{}.withFont(UIFont::boldSystemFontOfSize(20));
  for (const auto& c : cases) {
    NSAttributedString split(c.text), whole(c.text);
    split.addAttributes(bold, c.range);
    whole.addAttributes(bold, c.fromStart);
    const auto options = optionsFor(c.width);
    const TextLayout splitLayout(split, options, NSTextAlignment::Right, TextTruncation::LastLine);
    const TextLayout wholeLayout(whole, options, NSTextAlignment::Right, TextTruncation::LastLine);
    EXPECT_EQ(splitLayout.size(), wholeLayout.size()) << c.text;
    EXPECT_EQ(splitLayout.lineCount(), wholeLayout.lineCount()) << c.text;
  }
}

TEST(PangoTextMeasurer, LineHeightsMatchMeasuredLinesAndBoldKeepsTheMetrics) {
  PangoTextMeasurer measurer;
  EXPECT_NEAR(measurer.lineHeight(UIFont::systemFontOfSize(16)), kLine16, 0.01);
  EXPECT_NEAR(measurer.lineHeight(UIFont::boldSystemFontOfSize(16)), kLine16, 0.01);
  EXPECT_NEAR(measurer.lineHeight(UIFont::systemFontOfSize(14)), 16.4131, 0.01);
  // Whatever family a font names, it is the pinned face.
  EXPECT_EQ(measurer.measure(NSAttributedString("hello"), optionsFor(0)),
            measurer.measure(
                NSAttributedString(
                    "hello", TextAttributes{}.withFont(UIFont::fontWithName("Helvetica", 16))),
                optionsFor(0)));
}

TEST(PangoTextMeasurer, KeptSizesAnswerOnlyTheSameTextAndOptions) {
  PangoTextMeasurer measurer;
  const NSAttributedString text("数学语文英语物理化学生物");
  auto big = text;
  big.addAttributes(TextAttributes{}.withFont(UIFont::systemFontOfSize(32)), {0, 3});
  auto spaced = text;
  spaced.addAttributes(TextAttributes{}.withLineSpacing(6), {0, text.length()});
  // An indent of the same value must not read as the same spacing.
  auto indented = text;
  indented.addAttributes(TextAttributes{}.withHeadIndent(6), {0, text.length()});
  struct Case {
    const NSAttributedString* text;
    TextLayoutOptions options;
  } cases[] = {{&text, optionsFor(100)},
               {&text, optionsFor(50)},
               {&text, optionsFor(100, 1)},
               {&text, optionsFor(100, 0, NSLineBreakMode::ByClipping)},
               {&text, optionsFor(100, 0, NSLineBreakMode::ByWordWrapping, 20)},
               {&big, optionsFor(100)},
               {&spaced, optionsFor(100)},
               {&indented, optionsFor(100)}};
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      EXPECT_EQ(measurer.measure(*c.text, c.options), TextLayout(*c.text, c.options).size());
    }
  }
}

TEST(PangoTextMeasurer, InstalledItMeasuresForTheViews) {
  installGraphicsBackend();
  const CGSize size =
      measureText("数学语文英语物理化学生物", UIFont::systemFontOfSize(16), {100, 1000});
  setTextMeasurer(nullptr);
  setImageContextFactory(nullptr);
  EXPECT_NEAR(size.height, 2 * kLine16, 0.01);
  EXPECT_NEAR(size.width, 96, 0.01);
}

}  // namespace
}  // namespace zelvo::platform
