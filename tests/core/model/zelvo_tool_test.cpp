/*
 * Covers the static helpers that turn text into JSON, JSON into text, and parameters into a query
 * string. Failure is reported as an empty optional, not as an exception. Reading accepts any
 * top-level value, whereas writing takes just objects and arrays.
 */
#include "src/core/model/zelvo_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zelvo {
namespace {

using nlohmann::json;

TEST(ZelvoToolTest, ParsesAnyTopLevelValue) {
  EXPECT_EQ(ZelvoTool::parseJSONStringToDict(R"({"a":[1,"二"]})"), json::parse(R"({"a":[1,"二"]})"));
  EXPECT_EQ(ZelvoTool::parseJSONStringToDict("[1,2]"), json::array({1, 2}));
  EXPECT_EQ(ZelvoTool::parseJSONStringToArray("[1,2]"), json::array({1, 2}));
  EXPECT_EQ(ZelvoTool::parseJSONStringToDict("12"), json(12));
}

TEST(ZelvoToolTest, MissingOrBadJSONGivesNothing) {
  // Near misses a lenient parser might let through: single quotes, a trailing comma, text after
  // the value, and a byte that is not UTF-8.
  for (const char* text : {"", "{", "{'a':1}", "[1,]", "{\"a\":1} x", "nul", "\"\xFF\""}) {
    EXPECT_EQ(ZelvoTool::parseJSONStringToDict(text), std::nullopt) << text;
    EXPECT_EQ(ZelvoTool::parseJSONStringToArray(text), std::nullopt) << text;
  }
  EXPECT_EQ(ZelvoTool::parseJSONStringToDict(std::nullopt), std::nullopt);
}

TEST(ZelvoToolTest, WritesCompactUTF8OfObjectsAndArrays) {
  EXPECT_EQ(ZelvoTool::parseObjectToJSONString(json::parse(R"({"b": [1, 2], "a": "中"})")),
            R"({"a":"中","b":[1,2]})");
  EXPECT_EQ(ZelvoTool::parseObjectToJSONString(json::array()), "[]");
  // The invalid byte is written as U+FFFD (EF BF BD); the library's default dump would throw here.
  EXPECT_EQ(ZelvoTool::parseObjectToJSONString(json::array({"a\xFF"})), "[\"a\xEF\xBF\xBD\"]");
}

TEST(ZelvoToolTest, ValuesWithoutJSONFormGiveNothing) {
  EXPECT_EQ(ZelvoTool::parseObjectToJSONString(json("text")), std::nullopt);
  EXPECT_EQ(ZelvoTool::parseObjectToJSONString(json(3)), std::nullopt);
  EXPECT_EQ(ZelvoTool::parseObjectToJSONString(json()), std::nullopt);
  // The JSON library would write NaN as null, so the helper has to refuse it itself, even when
  // nested.
  EXPECT_EQ(ZelvoTool::parseObjectToJSONString(json{{"a", std::nan("")}}), std::nullopt);
  EXPECT_EQ(ZelvoTool::parseObjectToJSONString(
                json::array({std::numeric_limits<double>::infinity()})),
            std::nullopt);
}

TEST(ZelvoToolTest, AddParamsEncodesKeysAndValues) {
  json params = {{"q", "a&b=c d"}, {"id", 12}, {"名", "值"}};
  // Parameters follow the sorted key order of the JSON object, not the order written above. A
  // space becomes %20, not a plus sign.
  EXPECT_EQ(ZelvoTool::addParams(params, "http://127.0.0.1/s"),
            "http://127.0.0.1/s?id=12&q=a%26b%3Dc%20d&%E5%90%8D=%E5%80%BC");
  EXPECT_EQ(ZelvoTool::addParams(json::object(), "http://127.0.0.1/s"), "http://127.0.0.1/s");
  EXPECT_EQ(ZelvoTool::parseParamsFromURL("http://127.0.0.1/s?a=1"), std::nullopt);
}

}  // namespace
}  // namespace zelvo
