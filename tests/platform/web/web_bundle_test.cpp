/*
 * Checks the conversion between paths and file URLs, and the test built on it that decides whether
 * a URL names a file inside the web bundle.
 */
#include "platform/web/web_bundle.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

class WebBundleTest : public testkit::AppTest {
 protected:
  // The space in the folder name makes every bundle URL here depend on escaping.
  WebBundleTest() { setenv("ZELVO_RESOURCES", (home() / "my res").c_str(), 1); }
  ~WebBundleTest() override { unsetenv("ZELVO_RESOURCES"); }

  std::string bundleURL(const std::string& rest) const {
    return fileURLForPath(home() / "my res" / "web.bundle") + rest;
  }
};

TEST_F(WebBundleTest, FileURLsEscapeAndDecodeBack) {
  // An unescaped # or ? would cut the path short when read back, as the query and fragment are cut
  // below.
  std::filesystem::path path = "/tmp/a b/题目#1?.html";
  auto url = fileURLForPath(path);
  EXPECT_EQ(url.find(' '), std::string::npos);
  EXPECT_EQ(url.find('#'), std::string::npos);
  EXPECT_EQ(pathForFileURL(url), path);
  EXPECT_EQ(pathForFileURL("file://localhost/tmp/x.html?q=1#top"),
            std::filesystem::path("/tmp/x.html"));
  EXPECT_EQ(pathForFileURL("FILE:///tmp/x"), std::filesystem::path("/tmp/x"));
  EXPECT_FALSE(pathForFileURL("file://other.host/tmp/x"));
  // A malformed escape or an encoded zero byte gives no path at all, not a shortened one.
  EXPECT_FALSE(pathForFileURL("file:///tmp/%zz"));
  EXPECT_FALSE(pathForFileURL("file:///tmp/%00x"));
  EXPECT_FALSE(pathForFileURL("http://127.0.0.1/tmp/x"));
}

TEST_F(WebBundleTest, OnlyFilesInsideTheBundleBelongToIt) {
  struct Case {
    std::string url;
    bool inside;
  };
  std::vector<Case> cases{
      {bundleURL("/test_light.html"), true},
      {bundleURL("/js/app.js"), true},
      {bundleURL("/test_light.html?x=1#y"), true},
      {bundleURL("/sub/../favorite.html"), true},
      {bundleURL(""), false},
      {bundleURL("/"), false},
      {bundleURL("/../secret.html"), false},
      {bundleURL("/..%2F..%2Fsecret.html"), false},
      {bundleURL("2/page.html"), false},
      {fileURLForPath(home() / "my res" / "other.html"), false},
      {"http://127.0.0.1/" + bundleURL("/test_light.html").substr(8), false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isWebBundleURL(c.url), c.inside) << c.url;
  }
}

}  // namespace
}  // namespace zelvo::platform
