/*
 * Compares form encoding and multipart bodies with exact expected text, covering key order,
 * escaping, nested names and part layout. The encoder tests need no setup; the multipart test
 * fixes the boundary so that the whole body can be compared.
 */
#include "platform/foundation/http_form.h"

#include <gtest/gtest.h>

#include "tests/support/utf8_cases.h"

namespace zelvo::platform {
namespace {

using nlohmann::json;

TEST(FormEncoding, SortsKeysAndEscapesSpaces) {
  EXPECT_EQ(formURLEncode({{"b", 1}, {"a", "x y"}}), "a=x%20y&b=1");
}

TEST(FormEncoding, LeavesOnlyLettersDigitsAndDashDotUnderscoreTildeSlashQuestion) {
  EXPECT_EQ(formEscape("aZ09-._~/?"), "aZ09-._~/?");
  EXPECT_EQ(formEscape("&=+#[]@!$'()*,;: %\"<>"),
            "%26%3D%2B%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A%20%25%22%3C%3E");
  // The character is three bytes in UTF-8, E5 AD A6, and each is escaped on its own.
  EXPECT_EQ(formEscape("学"), "%E5%AD%A6");
}

TEST(FormEncoding, NestedValuesArraysNullsAndNumbers) {
  json params = {{"list", {1, 2}},  {"info", {{"name", "x"}, {"age", 3}}},
                 {"none", nullptr}, {"yes", true},
                 {"half", 0.5},     {"whole", 2.0}};
  // Elements of a list share the name "list[]" and keep their order, and members of an object
  // become "info[age]". A null writes its bare name without "=", true becomes 1 and 2.0 loses its
  // fraction.
  EXPECT_EQ(formURLEncode(params),
            "half=0.5&info%5Bage%5D=3&info%5Bname%5D=x&list%5B%5D=1&list%5B%5D=2&none&whole=2&yes=1");
}

TEST(FormEncoding, NestedValueTextsThatAreNotUTF8AreWrittenWithReplacements) {
  for (const auto& c : testkit::utf8Cases()) {
    SCOPED_TRACE(c.name);
    std::string list, object;
    ASSERT_NO_THROW(list = formValueText(json::array({c.text})));
    ASSERT_NO_THROW(object = formValueText(json{{"k", c.text}}));
    EXPECT_TRUE(testkit::isValidUtf8(list));
    EXPECT_EQ(list, "[" + json(c.written).dump() + "]");
    EXPECT_EQ(object, "{\"k\":" + json(c.written).dump() + "}");
    // A plain text is sent as its bytes, percent-escaped, not written as JSON.
    EXPECT_EQ(formValueText(json(c.text)), c.text);
  }
}

TEST(FormEncoding, NothingToEncodeGivesEmptyText) {
  EXPECT_EQ(formURLEncode(nullptr), "");
  EXPECT_EQ(formURLEncode(json::object()), "");
  // A text that already looks encoded is not passed through: only an object has names to write.
  EXPECT_EQ(formURLEncode("a=1"), "");
}

TEST(MultipartFormData, WritesFieldsAndFilesBetweenBoundaries) {
  MultipartFormData form("XYZ");
  form.appendField("token", "t1");
  // A raw quote would end the filename early, so it is written as %22. The two content bytes are
  // not valid UTF-8 and must come out unchanged.
  form.appendFile("file", "a\".jpg", "image/jpeg", std::string("\xFF\xD8", 2));
  EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=XYZ");
  EXPECT_EQ(form.body(),
            "--XYZ\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nt1\r\n"
            "--XYZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a%22.jpg\"\r\n"
            "Content-Type: image/jpeg\r\n\r\n\xFF\xD8\r\n--XYZ--\r\n");
  EXPECT_NE(MultipartFormData().boundary(), MultipartFormData().boundary());
}

}  // namespace
}  // namespace zelvo::platform
