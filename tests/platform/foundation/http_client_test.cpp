#include "platform/foundation/http_client.h"

#include <gtest/gtest.h>

#include "platform/foundation/cookie_storage.h"
#include "platform/foundation/device_profile.h"
#include "platform/foundation/file_locations.h"
#include "tests/support/app_test.h"
#include "tests/support/fake_server.h"

namespace zelvo::platform {
namespace {

using namespace std::chrono_literals;

// Leaves the time-out and the progress callback at their defaults; cases that need them set them
// on the result.
HttpRequest make(HttpMethod method, std::string url, HttpHeaders headers = {}, std::string body = "") {
  HttpRequest request;
  request.method = method;
  request.url = std::move(url);
  request.headers = std::move(headers);
  request.body = std::move(body);
  return request;
}

class HttpClientTest : public testkit::AppTest {
 protected:
  // Sends and serves the main loop until the completion has run.
  HttpResponse fetch(HttpRequest request) {
    // Filled by the completion and watched by the loop below. If the loop gives up first, the
    // expectation fails and the caller gets a default response.
    std::optional<HttpResponse> result;
    HttpClient::shared().send(std::move(request), [&](const HttpResponse& response) {
      EXPECT_TRUE(loop().isLoopThread());
      result = response;
    });
    EXPECT_TRUE(loop().runUntil([&] { return result.has_value(); }));
    return result.value_or(HttpResponse{});
  }

  testkit::FakeServer server;
};

TEST_F(HttpClientTest, EachMethodGoesOutWithItsBodyAndHeaders) {
  server.on("/echo").status(201).contentType("text/plain; charset=GBK").body("ok").header("X-One", "1");
  struct Case {
    HttpMethod method;
    const char* name;
    bool body;
  };
  // The methods without a body here are GET, DELETE and HEAD; the server must then see an empty
  // one.
  for (auto [method, name, body] :
       {Case{HttpMethod::Get, "GET", false}, Case{HttpMethod::Post, "POST", true},
        Case{HttpMethod::Put, "PUT", true}, Case{HttpMethod::Delete, "DELETE", false},
        Case{HttpMethod::Patch, "PATCH", true}, Case{HttpMethod::Head, "HEAD", false}}) {
    auto request = make(method, server.url("/echo?q=1"), {{"X-Test", "yes"}, {"Content-Type", "text/x"}},
                        body ? "payload" : "");
    auto response = fetch(request);
    EXPECT_EQ(response.statusCode, 201) << name;
    EXPECT_FALSE(response.error) << name;
    // A reply to HEAD carries no body, though the route has one set.
    EXPECT_EQ(response.body, method == HttpMethod::Head ? "" : "ok") << name;
    // The server sent "X-One", so the lookup must not depend on letter case.
    EXPECT_EQ(response.header("x-one"), "1") << name;
    EXPECT_EQ(response.mimeType(), "text/plain") << name;
    // The charset is split off the content type and put in lower case: "GBK" becomes "gbk".
    EXPECT_EQ(response.textEncodingName(), "gbk") << name;

    auto seen = server.lastRequest();
    EXPECT_EQ(seen.method, name);
    EXPECT_EQ(seen.path, "/echo");
    EXPECT_EQ(seen.query, "q=1");
    EXPECT_EQ(seen.body, body ? "payload" : "") << name;
    EXPECT_EQ(seen.header("X-Test"), "yes");
    // The client must add neither header by itself. Expect would have the sender wait for the
    // server's go-ahead before the body.
    EXPECT_FALSE(seen.hasHeader("Expect"));
    EXPECT_FALSE(seen.hasHeader("User-Agent"));
    // Not among the request's own headers: it is built from the device's languages, the first
    // weighing 1 and the next 0.9.
    EXPECT_EQ(seen.header("Accept-Language"), "zh-Hans-CN;q=1, en;q=0.9");
  }
}

// The fake server drops a header whose value is empty, so only the lines around one are seen.
TEST_F(HttpClientTest, RepeatedHeadersGoOutAsGiven) {
  server.on("/echo");
  fetch(make(HttpMethod::Get, server.url("/echo"),
             {{"X-Twice", "first"}, {"X-Empty", ""}, {"X-Twice", "second"}, {"X-Last", "z"}}));
  auto seen = server.lastRequest();
  std::vector<std::string> twice;
  // Walks the list because both values and their order count, which a lookup of one name would not
  // show.
  for (auto& [name, value] : seen.headers) {
    if (name == "X-Twice") twice.push_back(value);
  }
  EXPECT_EQ(twice, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(seen.header("X-Last"), "z");
}

TEST_F(HttpClientTest, AcceptLanguageWeighsAtMostSixLanguages) {
  // Each place costs 0.1, so the sixth language weighs 1 - 5 * 0.1 = 0.5 and the seventh is left
  // out.
  EXPECT_EQ(acceptLanguageHeader({"a", "b", "c", "d", "e", "f", "g"}),
            "a;q=1, b;q=0.9, c;q=0.8, d;q=0.7, e;q=0.6, f;q=0.5");
  EXPECT_EQ(acceptLanguageHeader({}), "");
}

TEST_F(HttpClientTest, CookiesSetByOneReplyGoWithTheNext) {
  server.on("/login").setCookie("sid=s1; Path=/").setCookie("theme=dark; Path=/; Max-Age=100");
  server.on("/next");
  fetch(make(HttpMethod::Post, server.url("/login")));
  fetch(make(HttpMethod::Get, server.url("/next")));
  auto seen = server.lastRequest();
  // Only names and values go back to the server; Path and Max-Age stay in the storage.
  EXPECT_EQ(seen.cookies, (std::map<std::string, std::string>{{"sid", "s1"}, {"theme", "dark"}}));

  // The cookies were stored under the server's host, 127.0.0.1. With none left the header is
  // missing altogether, not sent empty.
  NSHTTPCookieStorage::sharedHTTPCookieStorage().deleteCookiesForHost("127.0.0.1");
  fetch(make(HttpMethod::Get, server.url("/next")));
  EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));
}

TEST_F(HttpClientTest, CookiesChangedByOtherCodeGoWithTheNextRequest) {
  server.on("/next");
  auto& store = NSHTTPCookieStorage::sharedHTTPCookieStorage();
  fetch(make(HttpMethod::Get, server.url("/next")));
  EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));

  NSHTTPCookie cookie;
  cookie.name = "token";
  cookie.value = "t1";
  // Has to be the host the server is reached at, or the cookie would not match the request's URL.
  cookie.domain = "127.0.0.1";
  store.setCookie(cookie);
  fetch(make(HttpMethod::Get, server.url("/next")));
  EXPECT_EQ(server.lastRequest().cookies, (std::map<std::string, std::string>{{"token", "t1"}}));

  // Name and domain are unchanged, so this replaces the stored cookie. A client that kept its own
  // copy of the cookies would still send "t1".
  cookie.value = "t2";
  store.setCookie(cookie);
  fetch(make(HttpMethod::Get, server.url("/next")));
  EXPECT_EQ(server.lastRequest().cookies, (std::map<std::string, std::string>{{"token", "t2"}}));

  store.deleteCookie(cookie);
  fetch(make(HttpMethod::Get, server.url("/next")));
  EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));
}

TEST_F(HttpClientTest, AcceptLanguageFollowsTheDeviceLanguagesOfEachRequest) {
  server.on("/next");
  auto& device = DeviceProfile::current();
  // Set between requests on the same client, so a header built once and kept would be out of date.
  device.setPreferredLanguages({"en-GB"});
  fetch(make(HttpMethod::Get, server.url("/next")));
  EXPECT_EQ(server.lastRequest().header("Accept-Language"), "en-GB;q=1");

  device.setPreferredLanguages({"zh-Hant-TW", "ja"});
  fetch(make(HttpMethod::Get, server.url("/next")));
  EXPECT_EQ(server.lastRequest().header("Accept-Language"), "zh-Hant-TW;q=1, ja;q=0.9");

  // With no languages the header is left out.
  device.setPreferredLanguages({});
  fetch(make(HttpMethod::Get, server.url("/next")));
  EXPECT_FALSE(server.lastRequest().hasHeader("Accept-Language"));
}

// Transfers run one after another share easy handles: nothing of one may reach the next.
TEST_F(HttpClientTest, ARequestCarriesNothingOfTheOnesBeforeIt) {
  server.on("/echo").body("ok");
  server.on("/slow").delay(2s);
  auto timed = make(HttpMethod::Get, server.url("/slow"));
  timed.timeout = 100ms;
  // Goes first so that the requests below also follow a transfer that was broken off: neither its
  // 100 ms limit nor its error may stay behind.
  EXPECT_EQ(fetch(timed).error->code, NSURLErrorTimedOut);

  auto upload = make(HttpMethod::Post, server.url("/echo"), {{"X-Once", "1"}}, "payload");
  // Does nothing when called; it is set so that the first round has a progress callback as well as
  // a body and a header to leave behind.
  upload.uploadProgress = [](std::int64_t, std::int64_t) {};
  for (auto request : {upload, make(HttpMethod::Head, server.url("/echo")),
                       make(HttpMethod::Delete, server.url("/echo")), make(HttpMethod::Put, server.url("/echo"))}) {
    auto name = httpMethodName(request.method);
    EXPECT_EQ(fetch(request).statusCode, 200) << name;
    EXPECT_EQ(server.lastRequest().method, name);

    // A plain GET after each method shows what was left over: a remaining HEAD would lose the
    // "ok", and a remaining POST would send "payload" again.
    auto response = fetch(make(HttpMethod::Get, server.url("/echo")));
    EXPECT_EQ(response.statusCode, 200) << "after " << name;
    EXPECT_EQ(response.body, "ok") << "after " << name;
    auto seen = server.lastRequest();
    EXPECT_EQ(seen.method, "GET") << "after " << name;
    EXPECT_EQ(seen.body, "") << "after " << name;
    EXPECT_FALSE(seen.hasHeader("X-Once")) << "after " << name;
  }
}

TEST_F(HttpClientTest, ARefusedConnectionIsATransportErrorWithoutStatus) {
  auto response = fetch(make(HttpMethod::Get, testkit::FakeServer::refusedURL() + "/x"));
  // No reply came, so there is no status; callers tell a transport error from an HTTP one by this
  // and by the error being set.
  EXPECT_EQ(response.statusCode, 0);
  ASSERT_TRUE(response.error);
  EXPECT_EQ(response.error->code, NSURLErrorCannotConnectToHost);
}

TEST_F(HttpClientTest, AReplySlowerThanTheTimeOutFailsAsTimedOut) {
  server.on("/slow").delay(2s);
  auto request = make(HttpMethod::Get, server.url("/slow"));
  // The server answers after 2 s, twenty times this limit.
  request.timeout = 100ms;
  auto response = fetch(request);
  EXPECT_EQ(response.statusCode, 0);
  ASSERT_TRUE(response.error);
  EXPECT_EQ(response.error->code, NSURLErrorTimedOut);
}

// The second time-out falls after the one the first request left set: it must fire all the same.
TEST_F(HttpClientTest, ATimeOutLaterThanTheOneBeforeItStillFires) {
  server.on("/echo").body("ok");
  server.on("/slow").delay(3s);
  auto quick = make(HttpMethod::Get, server.url("/echo"));
  quick.timeout = 300ms;
  ASSERT_EQ(fetch(quick).statusCode, 200);
  auto slow = make(HttpMethod::Get, server.url("/slow"));
  // Lies after the first request's 300 ms and well before the server's 3 s, so nothing but this
  // request's own limit can end it in time.
  slow.timeout = 800ms;
  auto response = fetch(slow);
  ASSERT_TRUE(response.error);
  EXPECT_EQ(response.error->code, NSURLErrorTimedOut);
}

TEST_F(HttpClientTest, OnlyWebSchemesAreFetched) {
  auto response = fetch(make(HttpMethod::Get, "file:///etc/passwd"));
  ASSERT_TRUE(response.error);
  // An error alone would not do: nothing of the file may come through with it.
  EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, ParallelRequestsEachCompleteOnce) {
  server.on("/a").delay(50ms).body("A");
  server.on("/b").body("B");
  std::vector<std::string> bodies;
  for (auto path : {"/a", "/b", "/a", "/b"}) {
    // Queues four requests before the loop is served, so they are under way together.
    HttpClient::shared().send(make(HttpMethod::Get, server.url(path)),
                              [&](const HttpResponse& response) { bodies.push_back(response.body); });
  }
  EXPECT_TRUE(loop().runUntil([&] { return bodies.size() == 4; }));
  // The replies from "/a" are held back 50 ms and may arrive after those from "/b", so the order
  // of completion is not part of the check.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies, (std::vector<std::string>{"A", "A", "B", "B"}));
  EXPECT_EQ(HttpClient::shared().pendingCount(), 0u);
}

TEST_F(HttpClientTest, UploadProgressRisesOnTheMainLoopUpToTheWholeBodyBeforeTheCompletion) {
  server.on("POST", "/upload").body("done");
  // At 3 MiB the body is too large to go out in one piece, which gives the progress reports
  // something to count.
  const std::string body(3 * 1024 * 1024, 'x');
  std::vector<std::pair<std::int64_t, std::int64_t>> reports;
  bool completed = false;
  auto request = make(HttpMethod::Post, server.url("/upload"), {{"Content-Type", "application/octet-stream"}}, body);
  request.uploadProgress = [&](std::int64_t sent, std::int64_t total) {
    EXPECT_TRUE(loop().isLoopThread());
    // Fails if a report arrives after the completion has run.
    EXPECT_FALSE(completed);
    reports.emplace_back(sent, total);
  };
  HttpClient::shared().send(std::move(request), [&](const HttpResponse& response) {
    EXPECT_EQ(response.body, "done");
    completed = true;
  });
  ASSERT_TRUE(loop().runUntil([&] { return completed; }));
  ASSERT_FALSE(reports.empty());
  // Strictly greater: the same count must not be reported twice.
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].first, reports[i - 1].first);
  // The total is the body's size from the first report on, without the headers.
  for (auto& report : reports) EXPECT_EQ(report.second, static_cast<std::int64_t>(body.size()));
  EXPECT_EQ(reports.back().first, static_cast<std::int64_t>(body.size()));
  EXPECT_EQ(server.lastRequest().body.size(), body.size());
}

TEST_F(HttpClientTest, ARequestCancelledBeforeTheLoopTurnsIsNeverSent) {
  server.on("/file").body("data");
  server.on("/echo").body("ok");
  bool cancelledCalled = false;
  const auto id = HttpClient::shared().download(make(HttpMethod::Get, server.url("/file")),
                                                {FileLocations::documentsDirectory() / "file.bin"},
                                                [&](const HttpResponse&) { cancelledCalled = true; });
  // A request counts as pending as soon as it is queued, and cancelling takes it off the count at
  // once, both without a turn of the loop.
  EXPECT_EQ(HttpClient::shared().pendingCount(), 1u);
  HttpClient::shared().cancel(id);
  EXPECT_EQ(HttpClient::shared().pendingCount(), 0u);
  // Sent in the same turn: it goes out, and alone.
  EXPECT_EQ(fetch(make(HttpMethod::Get, server.url("/echo"))).body, "ok");
  // The condition is never true, so the loop is served for the full 100 ms and a stray completion
  // has time to show itself.
  loop().runUntil([] { return false; }, 100ms);
  EXPECT_FALSE(cancelledCalled);
  // Just the echo request arrived, so the cancelled download was never sent, not merely ignored
  // when its reply came.
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(server.lastRequest().path, "/echo");
}

TEST_F(HttpClientTest, RequestsStillRunningWhenTheClientGoesAwayNeverCallBack) {
  // Held in the middle of its body, so the loop can serve the transfer without completing it.
  server.on("/slow").body(std::string(1000, 'x')).holdAfter(100);
  bool called = false;
  HttpClient::shared().send(make(HttpMethod::Get, server.url("/slow")),
                            [&](const HttpResponse&) { called = true; });
  // Waits until the request has reached the server; before that, the restart would merely drop a
  // queued request, as the case above already covers.
  ASSERT_TRUE(loop().runUntil([&] { return server.requestCount() > 0; }));
  restartProcess();
  // The rest of the body is let go only now, after the client it was meant for is gone. Released
  // earlier, the transfer could complete in the ordinary way.
  server.release();
  // Serves the loop for 400 ms, so that a completion still on its way would be caught by the check
  // below.
  loop().runUntil([] { return false; }, 400ms);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace zelvo::platform
