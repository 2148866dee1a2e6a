/*
 * Checks how parseURL() splits an absolute address into its parts and which texts it refuses by
 * returning nothing.
 */
#include "platform/foundation/url.h"

#include <gtest/gtest.h>

namespace zelvo::platform {
namespace {

TEST(ParseURL, SplitsEveryPart) {
  auto parts = parseURL("HTTPS://User@Example.COM:8443/a/b?x=1&y=2#top");
  ASSERT_TRUE(parts);
  // Scheme and host come back in lower case, while the user info keeps its capitals.
  EXPECT_EQ(parts->scheme, "https");
  EXPECT_TRUE(parts->hasUserInfo);
  EXPECT_EQ(parts->userInfo, "User");
  EXPECT_EQ(parts->host, "example.com");
  EXPECT_EQ(parts->port, 8443);
  EXPECT_EQ(parts->path, "/a/b");
  EXPECT_EQ(parts->query, "x=1&y=2");
  EXPECT_EQ(parts->fragment, "top");
}

TEST(ParseURL, AuthorityEndsAtPathQueryOrFragment) {
  for (auto text : {"http://h", "http://h/", "http://h?q", "http://h#f"}) {
    auto parts = parseURL(text);
    ASSERT_TRUE(parts) << text;
    EXPECT_EQ(parts->host, "h") << text;
    // A port that is not written stays empty; effectivePort() then supplies 80 for http.
    EXPECT_FALSE(parts->port) << text;
    EXPECT_EQ(parts->effectivePort(), 80) << text;
  }
  // Colons inside the brackets belong to the IPv6 host, so only the one after "]" starts the port.
  EXPECT_EQ(parseURL("http://[::1]:9/x")->host, "[::1]");
  EXPECT_EQ(parseURL("http://[::1]:9/x")->port, 9);
}

TEST(ParseURL, RefusesWhatIsNotAnAbsoluteAddress) {
  // 99999 is above the highest port, 65535.
  for (auto text : {"", "/relative", "host/path", "http:/one-slash", "http://", "http://:80/",
                    "http://h:99999/", "http://h:8a/", "1http://h/"}) {
    EXPECT_FALSE(parseURL(text)) << text;
  }
}

}  // namespace
}  // namespace zelvo::platform
