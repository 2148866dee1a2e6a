/*
 * Pins down how colours are read from numbers and text, written back, mixed and compared. Most
 * tests run a table of inputs through expectColor, which checks the four components one by one.
 * The two readers treat alpha differently: the numeric one judges a zero alpha byte by the other
 * components, the text one by prefix and length. The round-trip test then ties the readers to the
 * writers.
 */
#include "src/core/model/color_tool.h"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

using platform::UIColor;

struct Expected {
  float red, green, blue, alpha;
};

void expectColor(const UIColor& color, Expected expected, const std::string& what) {
  // Adds the input to each failure message, since the lines below are the same for all table rows.
  SCOPED_TRACE(what);
  ASSERT_EQ(color.space(), UIColor::Space::RGB);
  EXPECT_FLOAT_EQ(color.red(), expected.red);
  EXPECT_FLOAT_EQ(color.green(), expected.green);
  EXPECT_FLOAT_EQ(color.blue(), expected.blue);
  EXPECT_FLOAT_EQ(color.alpha(), expected.alpha);
}

constexpr float kHalf = 128.0f / 255.0f;

// With a zero alpha byte the colour becomes opaque if green or blue is set, and stays transparent
// otherwise: 0x00FF00 gives alpha 1, 0xFF0000 gives alpha 0.
TEST(ColorToolTest, ColorFromHexTreatsAZeroAlphaByteByGreenAndBlue) {
  struct Case {
    std::uint32_t hex;
    Expected expected;
  } cases[] = {
      {0xFF0000, {1, 0, 0, 0}},           // red alone stays transparent
      {0x000000, {0, 0, 0, 0}},
      {0x00FF00, {0, 1, 0, 1}},
      {0x0000FF, {0, 0, 1, 1}},
      {0x00FFFF, {0, 1, 1, 1}},
      {0x80FF0000, {1, 0, 0, kHalf}},
      {0xFFE6E6E6, {230 / 255.0f, 230 / 255.0f, 230 / 255.0f, 1}},
  };
  for (auto& c : cases) expectColor(ColorTool::colorFromHex(c.hex), c.expected, std::to_string(c.hex));
}

// 128.0f / 255.0f widened to double is not the same number as 128.0 / 255.0, so the exact
// comparison fails if the division is done in double.
TEST(ColorToolTest, ColorFromHexIsSinglePrecision) {
  auto color = ColorTool::colorFromHex(0x80808080);
  EXPECT_EQ(color.red(), static_cast<double>(128.0f / 255.0f));
  EXPECT_EQ(color.alpha(), static_cast<double>(128.0f / 255.0f));
}

// After '#', nine characters are enough for alpha. "#00FF00z" has eight and is opaque. "#00FF00zz"
// has nine, so alpha is taken from the top byte of 0x00FF00, which is 0, and the green rule of
// colorFromHex does not apply.
TEST(ColorToolTest, ColorFromHexStringReadsAlphaOnlyAfterAPrefixAndLongEnough) {
  struct Case {
    const char* text;
    Expected expected;
  } cases[] = {
      {"#FF0000", {1, 0, 0, 1}},
      {"#80FF0000", {1, 0, 0, kHalf}},
      {"0xFF0000", {1, 0, 0, 1}},
      {"0x80FF0000", {1, 0, 0, kHalf}},
      {"80FF0000", {1, 0, 0, 1}},          // no prefix: always opaque
      {"0099fe", {0, 0x99 / 255.0f, 0xFE / 255.0f, 1}},
      {"#00FF00z", {0, 1, 0, 1}},          // the scan stops at the first non-hex character
      {"#00FF00zz", {0, 1, 0, 0}},         // the text's length, not the digits, counts the alpha
      {"", {0, 0, 0, 1}},
      {"#", {0, 0, 0, 1}},
      {"zz", {0, 0, 0, 1}},
      {"#FFFFFFFFFF", {1, 1, 1, 1}},       // overflow reads as all bits set
  };
  for (auto& c : cases) expectColor(ColorTool::colorFromHexString(c.text), c.expected, c.text);
}

TEST(ColorToolTest, ColorToHexAndIntOfKnownColors) {
  auto white = UIColor::colorWithRGBA(1, 1, 1, 1);
  EXPECT_EQ(ColorTool::colorToHexString(white), "0xFFFFFFFF");
  EXPECT_EQ(ColorTool::colorToInt(white), 0xFFFFFFFFu);
  EXPECT_EQ(ColorTool::colorToHexString(UIColor::colorWithRGBA(0, 0x99 / 255.0, 0xFE / 255.0, 0.5)),
            "0x7F0099FE");  // components are cut toward zero: 0.5 × 255 is 127
  // Grey colours convert as their RGB equivalent.
  EXPECT_EQ(ColorTool::colorToInt(UIColor::colorWithWhite(1, 1)), 0xFFFFFFFFu);
  EXPECT_EQ(ColorTool::colorToHexString(UIColor::clearColor()), "0x00000000");
}

// Each byte is divided by 255, multiplied back and cut, so a product falling just below the byte
// would lose one. The samples have a nonzero alpha byte on purpose: 0x0000FF00 would be read as
// opaque and come back as 0xFF00FF00.
TEST(ColorToolTest, IntAndHexTextRoundTrip) {
  for (std::uint32_t hex : {0xFFE6E6E6u, 0x800099FEu, 0x01020304u, 0xFF000000u}) {
    EXPECT_EQ(ColorTool::colorToInt(ColorTool::colorFromHex(hex)), hex);
    auto text = ColorTool::colorToHexString(ColorTool::colorFromHex(hex));
    EXPECT_EQ(ColorTool::colorToInt(ColorTool::colorFromHexString(text)), hex) << text;
  }
}

// The weight belongs to the first colour: at 0.25 red is 1 × 0.25 + 0 × 0.75 = 0.25 and green is
// 0.75.
TEST(ColorToolTest, MixingWeighsTheFromColor) {
  auto from = UIColor::colorWithRGBA(1, 0, 0.5, 1);
  auto to = UIColor::colorWithRGBA(0, 1, 0.5, 0);
  expectColor(ColorTool::mixColorFrom(from, to, 0.5f), {0.5f, 0.5f, 0.5f, 0.5f}, "0.5");
  expectColor(ColorTool::mixColorFrom(from, to, 0.25f), {0.25f, 0.75f, 0.5f, 0.25f}, "0.25");
  // Weights at or beyond either end give the first colour unchanged, so 0 does not yield the
  // second one.
  for (float alpha : {0.0f, 1.0f, -0.5f, 2.0f}) {
    expectColor(ColorTool::mixColorFrom(from, to, alpha), {1, 0, 0.5f, 1}, std::to_string(alpha));
  }
  expectColor(ColorTool::mixColorFrom(UIColor::whiteColor(), UIColor::clearColor(), 0.5f),
              {0.5f, 0.5f, 0.5f, 0.5f}, "grey");
}

TEST(ColorToolTest, CompareIsExactOnAllFourComponents) {
  auto red = ColorTool::colorFromHex(0xFFFF0000);
  EXPECT_TRUE(ColorTool::color(red, ColorTool::colorFromHexString("#FFFF0000")));
  EXPECT_FALSE(ColorTool::color(red, red.colorWithAlphaComponent(0.5)));
  // No tolerance is applied: a green of 1e-9 instead of 0 already makes the colours differ.
  EXPECT_FALSE(ColorTool::color(red, UIColor::colorWithRGBA(1, 1e-9, 0, 1)));
  // A grey colour equals its RGB counterpart, so the colour space does not count in the
  // comparison.
  EXPECT_TRUE(ColorTool::color(UIColor::whiteColor(), UIColor::colorWithRGBA(1, 1, 1, 1)));
}

}  // namespace
}  // namespace zelvo
