#include <gtest/gtest.h>

#include "platform/web/url_cache.h"
#include "platform/web/web_engine.h"
#include "tests/platform/web/browser_test.h"

namespace zelvo::testkit {
namespace {

// The app's pages keep responses in the browser's HTTP cache; emptying the shared URL cache
// empties it.
class UrlCacheTest : public BrowserServerTest {
 protected:
  UrlCacheTest() {
    server.on("GET", "/page").contentType("text/html").body("<p>page</p>");
    server.on("GET", "/data").contentType("text/plain").header("Cache-Control", "max-age=3600").body("kept");
  }

  // The page asks for the data as a script of it would, through the HTTP cache.
  std::string fetchData() {
    return evaluate("(() => { const r = new XMLHttpRequest(); r.open('GET', '/data', false); r.send(); "
                    "return r.responseText; })()");
  }
  std::size_t served() const {
    std::size_t count = 0;
    for (const auto& request : server.requests()) count += request.path == "/data";
    return count;
  }
};

TEST_F(UrlCacheTest, RemovingAllCachedResponsesEmptiesTheBrowsersCache) {
  ASSERT_TRUE(load(server.url("/page")));
  EXPECT_EQ(fetchData(), "kept");
  EXPECT_EQ(fetchData(), "kept");
  ASSERT_EQ(served(), 1u) << "the second request should come from the cache";

  // Until the browser has emptied it, the data still comes from the cache.
  platform::NSURLCache::sharedURLCache()->removeAllCachedResponses();
  EXPECT_TRUE(waitFor([&] { return fetchData() == "kept" && served() == 2; }));
}

TEST_F(UrlCacheTest, WithoutABrowserNothingStartsOne) {
  platform::WebEngine::shared().terminate();
  bool cleared = false;
  platform::WebEngine::shared().clearCache([&] { cleared = true; });
  EXPECT_TRUE(cleared);
  EXPECT_EQ(platform::WebEngine::shared().browserProcessId(), -1);
}

}  // namespace
}  // namespace zelvo::testkit
