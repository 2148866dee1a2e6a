/*
 * Checks base64 both ways: round trips over every byte value and each padding length, and
 * malformed text that must give nullopt, not a partial result.
 */
#include "platform/web/base64.h"

#include <gtest/gtest.h>

namespace zelvo::platform {
namespace {

TEST(Base64, EncodesWithPaddingAndDecodesBack) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
  for (const std::string& bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"), everyByte}) {
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes) << bytes.size();
  }
  EXPECT_EQ(base64Encode("f"), "Zg==");
  EXPECT_EQ(base64Encode("fo"), "Zm8=");
  // These bytes split into the values 62, 63 and 60, so both + and / of the standard alphabet
  // appear.
  EXPECT_EQ(base64Encode(std::string("\xFB\xFF", 2)), "+/8=");
}

TEST(Base64, TextThatIsNotBase64DecodesToNothing) {
  for (const char* bad : {"Zg=", "Z=g=", "Z===", "====", "Zm9v\n", "Zm!v", "Zm9v Zm9v"}) {
    EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace zelvo::platform
