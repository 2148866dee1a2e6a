/*
 * Feeds Set-Cookie headers to the shared cookie storage and checks which cookies a later URL gets
 * back, by host, domain, path, secure flag and expiry on the test clock. The URL given with a
 * header supplies the host and the default path where the header names none. Other cases restart
 * the process to see what was kept on disk, or count the notifications that changes post.
 */
#include "platform/foundation/cookie_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/notification_center.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

class CookieStorageTest : public testkit::AppTest {
 protected:
  // Asked for on each use, so that no reference is carried over a restartProcess in the middle of
  // a case.
  NSHTTPCookieStorage& store() { return NSHTTPCookieStorage::sharedHTTPCookieStorage(); }
  void set(const std::string& header, const std::string& url) {
    store().setCookiesFromHeaders({header}, url);
  }
};

TEST_F(CookieStorageTest, ReplyCookiesGoBackToTheSameHostOnly) {
  set("sid=abc; Path=/", "http://api.example.com/api/v1/auth");
  EXPECT_EQ(store().cookieHeaderForURL("http://api.example.com/anything?x=1"), "sid=abc");
  EXPECT_EQ(store().cookieHeaderForURL("http://API.example.com/"), "sid=abc");
  // Without a Domain attribute the cookie belongs to the exact host: neither a subdomain nor the
  // parent domain gets it.
  EXPECT_EQ(store().cookieHeaderForURL("http://www.api.example.com/"), "");
  EXPECT_EQ(store().cookieHeaderForURL("http://example.com/"), "");
  // This host merely starts with the cookie's host, so comparing beginnings would not do.
  EXPECT_EQ(store().cookieHeaderForURL("http://api.example.com.attacker.example/"), "");
}

TEST_F(CookieStorageTest, DomainCookiesReachSubdomainsAndForeignDomainsAreRefused) {
  set("a=1; Domain=.example.com", "http://api.example.com/");
  set("b=2; Domain=other.org", "http://api.example.com/");
  EXPECT_EQ(store().cookieHeaderForURL("http://www.example.com/"), "a=1");
  EXPECT_EQ(store().cookieHeaderForURL("http://example.com/"), "a=1");
  EXPECT_EQ(store().cookieHeaderForURL("http://other.org/"), "");
  // The name ends in "example.com" but not after a dot, so it is no subdomain.
  EXPECT_EQ(store().cookieHeaderForURL("http://badexample.com/"), "");
}

TEST_F(CookieStorageTest, PathsSecureFlagAndSendingOrder) {
  set("root=1; Path=/", "http://h/");
  set("deep=2; Path=/api/v1", "http://h/");
  set("dflt=3", "http://h/api/v1/users/info");  // default path /api/v1/users
  set("tls=4; Path=/; Secure", "https://h/");
  // Longer paths go first: /api/v1/users, then /api/v1, then /. The Secure cookie stays out of a
  // plain http request.
  EXPECT_EQ(store().cookieHeaderForURL("http://h/api/v1/users/info"), "dflt=3; deep=2; root=1");
  // As text "/api/v10" begins with "/api/v1", but a cookie path has to end at a whole path
  // segment.
  EXPECT_EQ(store().cookieHeaderForURL("http://h/api/v10"), "root=1");
  // Both have the path /, so the one stored earlier goes first.
  EXPECT_EQ(store().cookieHeaderForURL("https://h/"), "root=1; tls=4");
}

TEST_F(CookieStorageTest, ExpiryByMaxAgeAndExpiresOnTheClock) {
  set("short=1; Max-Age=60", "http://h/");
  set("dated=2; Expires=Sun, 07 Jun 2026 02:00:00 GMT", "http://h/");  // 2026-06-07 10:00 Shanghai
  set("gone=3; Expires=Thu, 01 Jan 2015 00:00:00 GMT", "http://h/");
  // The third cookie's date had passed when it arrived, so it is not sent even once.
  EXPECT_EQ(store().cookieHeaderForURL("http://h/"), "short=1; dated=2");
  // One second past the Max-Age of 60, while the Expires date is still ahead.
  clock().advance(std::chrono::seconds(61));
  EXPECT_EQ(store().cookieHeaderForURL("http://h/"), "dated=2");
  clock().advance(std::chrono::hours(24));
  EXPECT_EQ(store().cookieHeaderForURL("http://h/"), "");
}

TEST_F(CookieStorageTest, ASecondSetCookieReplacesAndAnExpiredOneDeletes) {
  set("sid=1; Path=/", "http://h/");
  set("sid=2; Path=/", "http://h/");
  EXPECT_EQ(store().cookieHeaderForURL("http://h/"), "sid=2");
  set("sid=; Max-Age=0; Path=/", "http://h/");
  // Max-Age=0 makes the new cookie expired on arrival, so it removes the stored one and is not
  // kept itself. The list is checked because the header would not show an expired cookie still
  // held.
  EXPECT_TRUE(store().cookies().empty());
}

TEST_F(CookieStorageTest, MalformedHeadersAreIgnored) {
  // No equals sign, no name before it, attributes alone, and nothing at all.
  for (auto header : {"novalue", "=x", "; Path=/", ""}) set(header, "http://h/");
  EXPECT_TRUE(store().cookies().empty());
}

TEST_F(CookieStorageTest, PersistentCookiesSurviveARestartInAPrivateFileSessionCookiesDoNot) {
  set("keep=1; Max-Age=3600", "http://h/");
  set("session=2", "http://h/");
  auto file = home() / "Library/Cookies/Cookies.json";
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  auto text = readFile(file).value_or("");
  // Looks for the cookie's name in the file: a session cookie must not reach the disk, which is
  // more than being skipped on loading.
  EXPECT_EQ(text.find("session"), std::string::npos);

  restartProcess();
  EXPECT_EQ(store().cookieHeaderForURL("http://h/"), "keep=1");
}

TEST_F(CookieStorageTest, ListsAndDeletesTheCookiesOfOneHost) {
  set("a=1; Path=/x; Max-Age=100", "http://api.example.com/");
  set("b=2; Domain=example.com", "http://api.example.com/");
  set("c=3", "http://other.example.com/");
  // The host's letter case does not count, and the path /x does not keep the first cookie out. The
  // second belongs here through its domain.
  EXPECT_EQ(store().cookiesForHost("API.example.com").size(), 2u);

  // Takes the domain cookie too, although other.example.com would also have been sent it.
  store().deleteCookiesForHost("api.example.com");
  EXPECT_TRUE(store().cookiesForHost("api.example.com").empty());
  ASSERT_EQ(store().cookies().size(), 1u);
  EXPECT_EQ(store().cookies()[0].name, "c");
  restartProcess();
  // The cookie left over had no expiry and ends with the process. The first one had Max-Age=100
  // and would be back here if its deletion had not reached the file.
  EXPECT_TRUE(store().cookies().empty());
}

TEST_F(CookieStorageTest, EveryChangeAndOnlyAChangeIsPosted) {
  auto observer = std::make_shared<int>();
  int posts = 0;
  NSNotificationCenter::defaultCenter().addObserver(
      observer, NSHTTPCookieManagerCookiesChangedNotification,
      [&](const NSNotification&) { ++posts; }, &store());
  struct Step {
    std::function<void()> change;
    // The running total after the step, not the number of posts the step makes.
    int posts;
  };
  // Max-Age=0 posts only if it removes something: for "gone", which was never stored, the total
  // stays 2, but for the stored "b" it goes from 4 to 5.
  std::vector<Step> steps{
      {[&] { set("a=1", "http://h/"); }, 1},
      {[&] { set("a=1", "http://h/"); }, 1},  // the same cookie again
      {[&] { set("a=2", "http://h/"); }, 2},
      {[&] { set("gone=; Max-Age=0", "http://h/"); }, 2},
      {[&] { store().deleteCookiesForHost("other"); }, 2},
      {[&] { store().deleteCookie(store().cookies()[0]); }, 3},
      {[&] {
         NSHTTPCookie unknown;  // a cookie the store does not hold: no change
         unknown.name = "a";
         unknown.domain = "h";
         store().deleteCookie(unknown);
       },
       3},
      {[&] { set("b=1; Max-Age=60", "http://h/"); }, 4},
      {[&] { set("b=; Max-Age=0", "http://h/"); }, 5},
      {[&] { set("c=1", "http://h/"); }, 6},
      {[&] { store().deleteCookiesForHost("h"); }, 7},
  };
  // The steps share one storage and build on the cookies left by those before, so moving or
  // dropping one changes the totals after it.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].change();
    EXPECT_EQ(posts, steps[i].posts) << "step " << i;
  }
}

}  // namespace
}  // namespace zelvo::platform
