/*
 * Exercises lenient readers that turn loosely typed JSON or plain text into numbers, booleans,
 * texts and parts. Input that does not fit gives a fallback such as zero, false, nullopt, null or
 * an empty container instead of an exception. Tables run the same input through several readers,
 * often both as plain text and wrapped in a JSON string, so the two paths have to agree. The last
 * test covers writing JSON whose texts are not valid UTF-8.
 */
#include "platform/foundation/json_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/support/utf8_cases.h"

namespace zelvo::platform {
namespace {

using json = nlohmann::json;

TEST(JsonValuesTest, IntegerReadingsOfTexts) {
  struct Case {
    const char* text;
    std::int32_t asInt;
    std::int64_t asInteger;
    std::uint64_t asUnsigned;
  };
  // Leading white space and one sign are accepted, then digits up to the first other character:
  // "12abc" gives 12, and "0x1F" gives 0 because it stops at the x. Results clamp to each type's
  // range: 2147483648 is one past the 32-bit maximum, so asInt stays at 2147483647 while the wider
  // columns keep it. Negative texts read as 0 when unsigned.
  const Case cases[] = {
      {"42", 42, 42, 42},
      {"  \t\n-17", -17, -17, 0},
      {"+8", 8, 8, 8},
      {"12abc", 12, 12, 12},
      {"3.99", 3, 3, 3},
      {"abc", 0, 0, 0},
      {"", 0, 0, 0},
      {"-", 0, 0, 0},
      {" - 5", 0, 0, 0},
      {"0x1F", 0, 0, 0},
      {"2147483648", 2147483647, 2147483648LL, 2147483648ULL},
      {"-2147483649", -2147483647 - 1, -2147483649LL, 0},
      {"99999999999999999999", 2147483647, std::numeric_limits<std::int64_t>::max(),
       std::numeric_limits<std::uint64_t>::max()},
      {"-99999999999999999999", std::numeric_limits<std::int32_t>::min(),
       std::numeric_limits<std::int64_t>::min(), 0},
      {"18446744073709551615", 2147483647, std::numeric_limits<std::int64_t>::max(),
       18446744073709551615ULL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(intValue(c.text), c.asInt);
    EXPECT_EQ(integerValue(c.text), c.asInteger);
    EXPECT_EQ(longLongValue(c.text), c.asInteger);
    EXPECT_EQ(unsignedLongLongValue(c.text), c.asUnsigned);
    // A JSON text reads the same.
    EXPECT_EQ(intValue(json(c.text)), c.asInt);
    EXPECT_EQ(integerValue(json(c.text)), c.asInteger);
    EXPECT_EQ(unsignedLongLongValue(json(c.text)), c.asUnsigned);
  }
}

TEST(JsonValuesTest, FloatingReadingsOfTexts) {
  struct Case {
    const char* text;
    double value;
  };
  // The longest numeric prefix counts: "1e" is 1 because the exponent has no digits, and "10.3.1"
  // stops at the second point. Too large gives infinity and too small gives 0. The words "inf" and
  // "nan" read as 0, although strtod would accept them.
  const Case cases[] = {
      {"3.25", 3.25},        {"  -0.5kg", -0.5}, {".5", 0.5},     {"5.", 5.0},
      {"1e3", 1000.0},       {"1e", 1.0},        {"2E-2x", 0.02}, {"10.3.1", 10.3},
      {"abc", 0.0},          {".", 0.0},         {"-", 0.0},      {"1e999", HUGE_VAL},
      {"-1e999", -HUGE_VAL}, {"1e-999", 0.0},    {"inf", 0.0},    {"nan", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(doubleValue(c.text), c.value);
    EXPECT_EQ(doubleValue(json(c.text)), c.value);
    EXPECT_EQ(floatValue(c.text), static_cast<float>(c.value));
  }
}

TEST(JsonValuesTest, BoolReadingsOfTexts) {
  struct Case {
    const char* text;
    bool value;
  };
  // After white space, a sign and leading zeros, the next character decides: Y, T or a digit from
  // 1 to 9 means true, in either case for the letters. "007" gets to the 7, while "0.5" stops at
  // the point and is false, unlike the number 0.5.
  const Case cases[] = {
      {"YES", true}, {"yes", true}, {"true", true},   {"T", true},   {"  y", true},
      {"1", true},   {"9", true},   {"007", true},    {"-1", true},  {"+0002", true},
      {"NO", false}, {"no", false}, {"false", false}, {"0", false},  {"000", false},
      {"", false},   {"  ", false}, {"abc", false},   {"-0", false}, {"0.5", false},
      {"N", false},  {"+", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(boolValue(c.text), c.value);
    EXPECT_EQ(boolValue(json(c.text)), c.value);
  }
}

TEST(JsonValuesTest, NumbersConvertAndClamp) {
  EXPECT_EQ(intValue(json(7)), 7);
  // The fraction is dropped toward zero, so this is -7, not -8.
  EXPECT_EQ(intValue(json(-7.9)), -7);
  EXPECT_EQ(intValue(json(3000000000LL)), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(intValue(json(-3000000000LL)), std::numeric_limits<std::int32_t>::min());
  // Converting an out-of-range double to an integer is undefined in C++, so the limit has to be
  // checked before the cast.
  EXPECT_EQ(intValue(json(1e20)), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(integerValue(json(3000000000LL)), 3000000000LL);
  // The value is stored as unsigned; a plain conversion to signed would give -1 instead of the
  // maximum.
  EXPECT_EQ(integerValue(json(18446744073709551615ULL)), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(integerValue(json(-1e30)), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(unsignedLongLongValue(json(18446744073709551615ULL)), 18446744073709551615ULL);
  // Clamped to 0, where a plain conversion would wrap around to the largest value.
  EXPECT_EQ(unsignedLongLongValue(json(-1)), 0u);
  EXPECT_EQ(unsignedLongLongValue(json(-2.5)), 0u);
  EXPECT_EQ(unsignedLongLongValue(json(1e30)), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(doubleValue(json(2)), 2.0);
  EXPECT_EQ(doubleValue(json(1.5)), 1.5);
  EXPECT_TRUE(boolValue(json(0.5)));
  EXPECT_TRUE(boolValue(json(-3)));
  EXPECT_FALSE(boolValue(json(0)));
  EXPECT_FALSE(boolValue(json(0.0)));
}

TEST(JsonValuesTest, BooleansAreOneAndZeroAndOtherValuesAreZero) {
  EXPECT_EQ(intValue(json(true)), 1);
  EXPECT_EQ(integerValue(json(false)), 0);
  EXPECT_EQ(doubleValue(json(true)), 1.0);
  EXPECT_TRUE(boolValue(json(true)));
  // Texts of booleans follow their number values, so this is "1" and not "true".
  EXPECT_EQ(stringValue(json(true)), "1");
  EXPECT_EQ(stringValue(json(false)), "0");
  for (const json& other : {json(nullptr), json::array({1}), json::object({{"a", 1}})}) {
    SCOPED_TRACE(other.dump());
    EXPECT_EQ(intValue(other), 0);
    EXPECT_EQ(integerValue(other), 0);
    EXPECT_EQ(unsignedLongLongValue(other), 0u);
    EXPECT_EQ(doubleValue(other), 0.0);
    EXPECT_FALSE(boolValue(other));
    // Having no text is kept apart from an empty text, which reads as "".
    EXPECT_EQ(stringValue(other), std::nullopt);
  }
}

TEST(JsonValuesTest, StringValueGivesTheTextOfTextsAndNumbers) {
  EXPECT_EQ(stringValue(json("abc")), "abc");
  EXPECT_EQ(stringValue(json("")), "");
  EXPECT_EQ(stringValue(json(-12)), "-12");
  EXPECT_EQ(stringValue(json(18446744073709551615ULL)), "18446744073709551615");
  EXPECT_EQ(stringValue(json(0.1)), "0.1");
  // The library's own dump would write "2.0"; whole numbers lose the fraction here.
  EXPECT_EQ(stringValue(json(2.0)), "2");
}

TEST(JsonValuesTest, PartsOfAnotherShapeReadAsAbsent) {
  const json record = {{"name", "小明"}, {"list", {1, 2}}, {"detail", {{"a", 1}}}, {"gone", nullptr}};
  EXPECT_EQ(fieldOf(record, "name"), "小明");
  // Comparing addresses shows that the result refers into the record and is no copy, so it is
  // valid only while the record lives.
  EXPECT_EQ(&fieldOf(record, "list"), &record["list"]);
  EXPECT_TRUE(fieldOf(record, "missing").is_null());
  EXPECT_EQ(elementOf(record["list"], 1), 2);
  EXPECT_TRUE(elementOf(record["list"], 2).is_null());
  EXPECT_EQ(arrayValue(record["list"]).size(), 2u);
  EXPECT_EQ(objectValue(record["detail"]).size(), 1u);
  // The last two are near misses: an array whose element has a "name", which fieldOf must not look
  // into, and an object with the key "0", which must not pass for index 0.
  for (const json& other : {json(nullptr), json("text"), json(7), json(true), json::array({record}),
                            json::object({{"0", record}})}) {
    SCOPED_TRACE(other.dump());
    EXPECT_TRUE(fieldOf(other, "name").is_null());
    EXPECT_TRUE(elementOf(other, 0).is_null() || other.is_array());
    EXPECT_TRUE(arrayValue(other).is_array());
    EXPECT_TRUE(arrayValue(other).empty() || other.is_array());
    EXPECT_TRUE(objectValue(other).is_object());
    EXPECT_TRUE(objectValue(other).empty() || other.is_object());
  }
}

TEST(JsonTextTest, BadBytesAreReplacedAndValidTextIsWrittenAsItStands) {
  for (const auto& c : testkit::utf8Cases()) {
    SCOPED_TRACE(c.name);
    // The text stands both as key and as value, since bad bytes need replacing in either place.
    const json value = {{c.text, json::array({c.text, 1.5})}};
    const json expected = {{c.written, json::array({c.written, 1.5})}};
    std::string compact, indented;
    // By default dump() throws on invalid UTF-8, hence the check that nothing is thrown.
    ASSERT_NO_THROW(compact = jsonText(value));
    ASSERT_NO_THROW(indented = jsonText(value, 2));
    EXPECT_TRUE(testkit::isValidUtf8(compact));
    EXPECT_EQ(compact, expected.dump());
    EXPECT_EQ(indented, expected.dump(2));
  }
}

}  // namespace
}  // namespace zelvo::platform
