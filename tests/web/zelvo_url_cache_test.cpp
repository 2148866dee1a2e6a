/*
 * Checks that the cache answers page requests for the app's own host from files of the web bundle
 * and leaves other requests to the ordinary store beneath it. The tests mostly go through ask(),
 * and the answers are compared with bytes that bundleFile() reads from the same bundle on disk.
 * Answers built from the bundle are held and counted apart from responses stored by hand, so
 * cachedResponses() and cacheContentLength() show which source was used.
 */
#include "src/web/zelvo_url_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "src/web/zelvo_web_view.h"
#include "tests/support/api_test.h"
#include "tests/web/url_protocol_client.h"

namespace zelvo {
namespace {

class ZelvoURLCacheTest : public testkit::ApiTest {
 protected:
  std::shared_ptr<platform::NSCachedURLResponse> ask(const std::string& url) {
    return cache.cachedResponseForRequest(testkit::requestFor(url));
  }
  // Opened in binary so that the string's size is the exact byte count that the cache's lengths
  // are compared with.
  static std::string bundleFile(const std::string& name) {
    std::ifstream in(ZelvoWebView::getWebBundle()->bundlePath() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  ZelvoURLCache cache;
};

TEST_F(ZelvoURLCacheTest, TheTypeComesFromTheEnding) {
  // Scripts go out as text/plain and both JPEG endings share image/jpg. An ending such as .html,
  // or no name at all, gives nullopt and not some default type.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"https://h/js/question.js", "text/plain"}, {"a.css", "text/css"},      {"font.otf", "font/opentype"},
      {"a.png", "image/png"},                     {"a.jpg", "image/jpg"},     {"photo.jpeg", "image/jpg"},
      {"a.gif", "image/gif"},                     {"page.html", std::nullopt}, {"", std::nullopt}};
  for (const auto& [resource, type] : cases) EXPECT_EQ(ZelvoURLCache::mimeTypeForResource(resource), type) << resource;
}

TEST_F(ZelvoURLCacheTest, OnlyTheOwnHostsButTheirApiLoadFromTheBundle) {
  // The API path counts even inside a query value, as the third address shows. The last one begins
  // with the server's base URL but continues into another host name, so comparing prefixes would
  // not be enough.
  const std::pair<std::string, bool> cases[] = {
      {server.url("/css/question.css"), true},       {server.url("/api/v1/users/info"), false},
      {server.url("/page?next=/api/v1"), false},     {"https://example.org/css/question.css", false},
      {server.baseURL() + ".example.org/a.css", false}};
  for (const auto& [url, local] : cases) EXPECT_EQ(ZelvoURLCache::shouldLoadFromLocal(url), local) << url;
}

TEST_F(ZelvoURLCacheTest, AnOwnHostPageIsAnsweredFromTheBundleAndHeld) {
  auto answer = ask(server.url("/css/question.css"));
  ASSERT_TRUE(answer);
  const auto css = bundleFile("css/question.css");
  EXPECT_EQ(answer->data, css);
  EXPECT_EQ(answer->response.URL, server.url("/css/question.css"));
  EXPECT_EQ(answer->response.MIMEType, "text/css");
  EXPECT_EQ(answer->response.textEncodingName, "utf-8");
  EXPECT_EQ(answer->response.expectedContentLength, static_cast<std::int64_t>(css.size()));
  // Compares pointers: the second ask must return the very object held from the first.
  EXPECT_EQ(ask(server.url("/css/question.css")), answer);
  ask(server.url("/test_light.html"));
  EXPECT_EQ(cache.cachedResponses().size(), 2u);
  EXPECT_EQ(cache.cacheContentLength(), static_cast<std::int64_t>(css.size() + bundleFile("test_light.html").size()));
  EXPECT_EQ(server.requestCount(), 0u);

  cache.cleanUpCache();
  EXPECT_TRUE(cache.cachedResponses().empty());
  EXPECT_EQ(cache.cacheContentLength(), 0);
}

TEST_F(ZelvoURLCacheTest, WhatTheBundleCannotAnswerTheCacheBelowAnswers) {
  auto stored = std::make_shared<platform::NSCachedURLResponse>();
  stored->data = "stored";
  // Three reasons to fall through: an API path, a foreign host, and an own-host file that the
  // bundle does not have.
  for (const auto& url : {server.url("/api/v1/users/info"), std::string("https://example.org/css/question.css"),
                          server.url("/css/missing.css")}) {
    cache.storeCachedResponse(stored, testkit::requestFor(url));
    EXPECT_EQ(ask(url), stored) << url;
  }
  // Answers passed up from the store below do not join the held ones.
  EXPECT_TRUE(cache.cachedResponses().empty());
}

TEST_F(ZelvoURLCacheTest, NothingOutsideTheBundleIsReached) {
  // The third path has its dots percent-encoded, so it climbs out only once it is decoded.
  for (const char* path : {"/css/../../Info.json", "/../Info.json", "/css/%2e%2e/%2e%2e/Info.json"}) {
    EXPECT_FALSE(ask(server.url(path))) << path;
  }
  EXPECT_TRUE(cache.cachedResponses().empty());
}

TEST_F(ZelvoURLCacheTest, HeldAnswersGoOnceTheMemoryUsageIsOver32MiB) {
  ask(server.url("/css/question.css"));
  ask(server.url("/test_light.html"));
  auto big = std::make_shared<platform::NSCachedURLResponse>();
  // Exactly the capacity, which does not yet count as over it.
  big->data.assign(ZelvoURLCache::kMemoryCapacity, 'x');
  cache.storeCachedResponse(big, testkit::requestFor("https://example.org/big"));
  ask(server.url("/test_night.html"));
  EXPECT_EQ(cache.cachedResponses().size(), 3u) << "at the capacity nothing goes";

  auto bigger = std::make_shared<platform::NSCachedURLResponse>();
  bigger->data.assign(ZelvoURLCache::kMemoryCapacity + 1, 'x');
  cache.storeCachedResponse(bigger, testkit::requestFor("https://example.org/big"));
  // This page was held before. It is the one entry left afterwards, so the clearing comes before
  // the new answer is held, not after.
  ask(server.url("/test_night.html"));
  ASSERT_EQ(cache.cachedResponses().size(), 1u);
  EXPECT_TRUE(cache.cachedResponses().contains(server.url("/test_night.html")));
  EXPECT_EQ(cache.cacheContentLength(), static_cast<std::int64_t>(bundleFile("test_night.html").size()));
}

}  // namespace
}  // namespace zelvo
