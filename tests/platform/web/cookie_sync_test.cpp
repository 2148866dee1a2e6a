#include <gtest/gtest.h>

#include "platform/foundation/cookie_storage.h"
#include "platform/foundation/http_client.h"
#include "tests/platform/web/browser_test.h"

namespace zelvo::testkit {
namespace {

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::NSHTTPCookieStorage;

// The browser and the app's HTTP client share one cookie store.
class CookieSyncTest : public BrowserServerTest {
 protected:
  CookieSyncTest() {
    server.on("GET", "/page")
        .contentType("text/html")
        .body("<img src='/picture.png'><a id=again href='/page'>again</a>");
  }

  NSHTTPCookieStorage& store() { return NSHTTPCookieStorage::sharedHTTPCookieStorage(); }

  // Fetches the path through the app's HTTP client.
  void fetch(const std::string& path) {
    bool done = false;
    HttpRequest request;
    request.url = server.url(path);
    HttpClient::shared().send(request, [&](const HttpResponse&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
  }

  // The cookies of the latest request to the path.
  std::map<std::string, std::string> cookiesSentTo(const std::string& path) {
    std::map<std::string, std::string> cookies;
    for (auto& request : server.requests()) {
      if (request.path == path) cookies = request.cookies;
    }
    return cookies;
  }

  std::optional<platform::NSHTTPCookie> stored(const std::string& name) {
    for (auto& cookie : store().cookies()) {
      if (cookie.name == name) return cookie;
    }
    return std::nullopt;
  }
};

TEST_F(CookieSyncTest, StoreCookiesGoWithThePagesRequestsUntilTheHostsCookiesAreDeleted) {
  // A lifetime on the app's clock, which stands months behind the machine's.
  server.on("GET", "/login").setCookie("sid=abc; Path=/; Max-Age=600").setCookie("s=1; Path=/");
  fetch("/login");
  ASSERT_TRUE(load(server.url("/page")));
  ASSERT_TRUE(waitFor([&] { return !cookiesSentTo("/picture.png").empty(); }));
  std::map<std::string, std::string> both{{"sid", "abc"}, {"s", "1"}};
  EXPECT_EQ(cookiesSentTo("/page"), both);
  EXPECT_EQ(cookiesSentTo("/picture.png"), both);

  // A logout's deletion reaches the next load at once.
  store().deleteCookiesForHost("127.0.0.1");
  ASSERT_TRUE(load(server.url("/page")));
  EXPECT_TRUE(cookiesSentTo("/page").empty());
  EXPECT_EQ(evaluate("document.cookie"), "");

  // A new value reaches the page's own navigations, and so does the next deletion.
  server.on("GET", "/login").setCookie("sid=xyz; Path=/; Max-Age=600");
  fetch("/login");
  evaluate("document.getElementById('again').click()");
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 3; }));
  EXPECT_EQ(cookiesSentTo("/page"), (std::map<std::string, std::string>{{"sid", "xyz"}}));
  store().deleteCookiesForHost("127.0.0.1");
  evaluate("document.getElementById('again').click()");
  ASSERT_TRUE(waitFor([&] { return delegate->count("finish") == 4; }));
  EXPECT_TRUE(cookiesSentTo("/page").empty());
  EXPECT_TRUE(store().cookies().empty());
}

TEST_F(CookieSyncTest, CookiesTheBrowserTakesReachTheStoreAndTheHTTPClient) {
  server.on("GET", "/set")
      .contentType("text/html")
      .setCookie("seen=1; Path=/; Max-Age=3600")
      .body("<script>document.cookie = 'js=2; path=/';</script>");
  ASSERT_TRUE(load(server.url("/set")));
  ASSERT_TRUE(waitFor([&] { return stored("seen") && stored("js"); }));
  auto seen = *stored("seen");
  EXPECT_EQ(seen.value, "1");
  EXPECT_EQ(seen.domain, "127.0.0.1");
  EXPECT_TRUE(seen.hostOnly);
  ASSERT_TRUE(seen.expiresDate);
  auto left = *seen.expiresDate - clock().wallNow();
  EXPECT_NEAR(std::chrono::duration<double>(left).count(), 3600, 5);
  EXPECT_TRUE(stored("js")->isSessionOnly());

  fetch("/api");
  EXPECT_EQ(cookiesSentTo("/api"),
            (std::map<std::string, std::string>{{"seen", "1"}, {"js", "2"}}));

  // A cookie the browser lets go leaves the store too.
  server.on("GET", "/unset").contentType("text/html").setCookie("seen=; Path=/; Max-Age=0");
  ASSERT_TRUE(load(server.url("/unset")));
  ASSERT_TRUE(waitFor([&] { return !stored("seen"); }));
  EXPECT_TRUE(stored("js"));
}

}  // namespace
}  // namespace zelvo::testkit
