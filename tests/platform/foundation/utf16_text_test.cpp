/*
 * Checks that UTF-8 strings are measured, cut and searched in UTF-16 units, where 中 is one unit
 * and 😀 is two. The first tests cover lengths, ranges, byte offsets and composed characters. The
 * last one tests membership in character sets, then hands an inverted set to a range search, which
 * joins the sets to the text functions.
 */
#include "platform/foundation/utf16_text.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/foundation/character_set.h"

namespace zelvo::platform {
namespace {

TEST(UTF16Text, CountsAndReplacesAsThePlatformCounts) {
  struct Case {
    const char* text;
    std::size_t units;
    NSRange range;
    const char* replaced;  // the range replaced by "X"
  } cases[] = {
      {"", 0, {0, 0}, "X"},
      {"abc", 3, {1, 1}, "aXc"},
      {"数学", 2, {2, 0}, "数学X"},
      {"a😀b", 4, {1, 2}, "aXb"},
      {"a😀b", 4, {2, 1}, "aXb"},  // from inside the emoji: from its start
      {"👍🏽", 4, {0, 2}, "X🏽"},    // the thumb without its skin tone
      {"ab", 2, {1, 10}, "aX"},     // past the end: to the end
      {"é", 1, {0, 1}, "X"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16Length(c.text), c.units) << c.text;
    EXPECT_EQ(stringByReplacingCharactersInRange(c.text, c.range, "X"), c.replaced) << c.text;
  }
  // Unit 0 is 数, so {1, 3} takes 学 (one unit) and both surrogates of 😀.
  EXPECT_EQ(substringWithRange("数学😀语文", {1, 3}), "学😀");
  // 3 + 3 + 4 bytes lie before the offset, which make 1 + 1 + 2 units.
  EXPECT_EQ(utf16OffsetOfUTF8("数学😀语文", 10), 4u);  // the bytes of 数学😀
}

TEST(UTF16Text, ComposedCharactersKeepAnEmojiWithItsModifiers) {
  EXPECT_EQ(rangeOfLastComposedCharacter(""), (NSRange{0, 0}));
  EXPECT_EQ(rangeOfLastComposedCharacter("数学"), (NSRange{1, 1}));
  // The thumb and its skin tone are two units each, so the last character starts after the a and
  // is four long.
  EXPECT_EQ(rangeOfLastComposedCharacter("a👍🏽"), (NSRange{1, 4}));
  EXPECT_EQ(rangeOfLastComposedCharacter("e\u0301"), (NSRange{0, 2}));
  EXPECT_EQ(composedCharacters("数😀👍🏽x"), (std::vector<std::string>{"数", "😀", "👍🏽", "x"}));
}

TEST(CharacterSet, AlphanumericAndDecimalDigitsFollowUnicodeClasses) {
  const auto& alphanumeric = NSCharacterSet::alphanumericCharacterSet();
  const auto& digits = NSCharacterSet::decimalDigitCharacterSet();
  for (char32_t c : {U'a', U'Z', U'7', U'中', U'é', U'٣', U'Ⅻ'}) EXPECT_TRUE(alphanumeric.characterIsMember(c)) << std::uint32_t(c);
  for (char32_t c : {U' ', U'_', U'!', U'😀', U'。'}) EXPECT_FALSE(alphanumeric.characterIsMember(c)) << std::uint32_t(c);
  for (char32_t c : {U'0', U'9', U'１', U'٣'}) EXPECT_TRUE(digits.characterIsMember(c)) << std::uint32_t(c);
  for (char32_t c : {U'a', U'Ⅻ', U'二'}) EXPECT_FALSE(digits.characterIsMember(c)) << std::uint32_t(c);
  // The first character outside the set, in UTF-16 units.
  EXPECT_EQ(rangeOfCharacterFromSet("138a", digits.invertedSet()), (NSRange{3, 1}));
  // The emoji is no digit, and the range found spans both of its surrogates.
  EXPECT_EQ(rangeOfCharacterFromSet("😀1x", digits.invertedSet()), (NSRange{0, 2}));
  EXPECT_EQ(rangeOfCharacterFromSet("13800138000", digits.invertedSet()), (NSRange{NSNotFound, 0}));
}

}  // namespace
}  // namespace zelvo::platform
