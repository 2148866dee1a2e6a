/*
 * Drives NetworkRequest against a local fake server and checks both ends of an exchange: the
 * method, query, body, headers and cookies the server received, and the reply, status and error
 * the callback got. Many tests register a route and then go through send, which starts one verb
 * and runs the loop until the handler from recorder has filled an Outcome. The rest covers
 * dispatch by the record's method, the status codes a host hears, the session cookie and the
 * notifications about reachability.
 */
#include "src/core/net/network_request.h"

#include <gtest/gtest.h>

#include "platform/foundation/cookie_storage.h"
#include "platform/foundation/exception.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/reachability.h"
#include "src/core/net/api_manager.h"
#include "src/core/net/request_headers.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testkit::Outcome;
using testkit::Pairs;

class NetworkRequestTest : public testkit::ApiTest {
 protected:
  using Verb = void (NetworkRequest::*)(const NetworkRequest::Record&, const NetworkRequest::Handler&,
                                        const NetworkRequest::Host&);

  // The handler writes through a reference, so the Outcome must outlive the request. It also
  // checks that replies are delivered on the loop's own thread, which is why the fields need no
  // lock.
  std::shared_ptr<NetworkHandler> recorder(Outcome& outcome) {
    return NetworkHandler::block([this, &outcome](const json& reply, std::int64_t status, const auto& error) {
      EXPECT_TRUE(loop().isLoopThread());
      outcome.called = true;
      ++outcome.calls;
      outcome.reply = reply;
      outcome.status = status;
      outcome.error = error;
    });
  }

  // Turns an asynchronous verb into a blocking call: waitFor runs the loop until the handler has
  // set called. The null host means that nobody is told of status changes.
  Outcome send(Verb verb, const std::shared_ptr<URL>& url) {
    Outcome outcome;
    (NetworkRequest::defaultRequest().*verb)(url, recorder(outcome), nullptr);
    waitFor(outcome.called);
    return outcome;
  }

  // The path is given without the API prefix: "/users/info" reaches the server as
  // "/api/v1/users/info". Without params the record carries JSON null, not an empty object.
  Outcome get(const std::string& path, json params = nullptr) {
    return send(&NetworkRequest::get, ZVUrl::api(path, std::move(params)));
  }
};

TEST_F(NetworkRequestTest, GetSendsSortedEscapedQueryAndTheFixedHeaders) {
  server.on("GET", "/api/v1/users/info").json({{"status", 200}});
  // The keys are given out of order on purpose. They must leave sorted, and the space must become
  // %20 rather than "+", so b=1 and a="x y" give "a=x%20y&b=1".
  auto outcome = get("/users/info", {{"b", 1}, {"a", "x y"}});
  EXPECT_EQ(outcome.reply, json({{"status", 200}}));
  EXPECT_EQ(outcome.status, 200);
  EXPECT_FALSE(outcome.error);

  auto seen = server.lastRequest();
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.path, "/api/v1/users/info");
  EXPECT_EQ(seen.query, "a=x%20y&b=1");
  for (auto& [name, value] : RequestHeaders::allHeaders()) EXPECT_EQ(seen.header(name), value) << name;
  // This header is not one of the seven in RequestHeaders::allHeaders(), so the loop above does
  // not cover it.
  EXPECT_EQ(seen.header("Accept-Language"), "zh-Hans-CN;q=1, en;q=0.9");
}

TEST_F(NetworkRequestTest, EachVerbPlacesTheParametersWhereItShould) {
  server.on("/api/v1/p");
  json params = {{"k", {1, 2}}, {"s", "a+b"}};
  // An array yields one pair per element under the key "k[]", with the brackets escaped as %5B%5D:
  // {"k": [1, 2]} becomes two pairs. The "+" has to be sent as %2B, because a form reader takes a
  // bare "+" for a space.
  const std::string encoded = "k%5B%5D=1&k%5B%5D=2&s=a%2Bb";
  struct Case {
    Verb verb;
    const char* method;
    bool inQuery;
  };
  // The same encoded text travels in exactly one place: in the query for GET, HEAD and DELETE, in
  // the body for POST, PUT and PATCH. The other place must stay empty.
  for (auto [verb, method, inQuery] :
       {Case{&NetworkRequest::get, "GET", true}, Case{&NetworkRequest::head, "HEAD", true},
        Case{&NetworkRequest::del, "DELETE", true}, Case{&NetworkRequest::post, "POST", false},
        Case{&NetworkRequest::put, "PUT", false}, Case{&NetworkRequest::patch, "PATCH", false}}) {
    send(verb, ZVUrl::api("/p", params));
    auto seen = server.lastRequest();
    EXPECT_EQ(seen.method, method);
    EXPECT_EQ(seen.query, inQuery ? encoded : "") << method;
    EXPECT_EQ(seen.body, inQuery ? "" : encoded) << method;
    EXPECT_EQ(seen.formPairs(), inQuery ? Pairs{} : (Pairs{{"k[]", "1"}, {"k[]", "2"}, {"s", "a+b"}}))
        << method;
  }
}

TEST_F(NetworkRequestTest, WeirdPostSendsTheParametersInBodyAndEscapedInQuery) {
  server.on("POST", "/api/v1/users/info");
  send(&NetworkRequest::weirdPost, ZVUrl::api("/users/info", {{"_method", "PUT"}, {"nickname", "a b"}}));
  auto seen = server.lastRequest();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.query, "_method=PUT&nickname=a%20b");
  EXPECT_EQ(seen.body, "_method=PUT&nickname=a%20b");

  // User text cannot add a pair (a second "_method" among them) or turn "+" into a space.
  send(&NetworkRequest::weirdPost,
       ZVUrl::api("/users/info", {{"_method", "PUT"}, {"school", "x&_method=DELETE+1/"}}));
  seen = server.lastRequest();
  // In the school value "&", "=" and "+" become %26, %3D and %2B, while "/" stays as it is.
  // Decoding therefore still gives two pairs, with the whole text as the second value.
  EXPECT_EQ(seen.query, "_method=PUT&school=x%26_method%3DDELETE%2B1/");
  EXPECT_EQ(seen.queryPairs(), (Pairs{{"_method", "PUT"}, {"school", "x&_method=DELETE+1/"}}));
  EXPECT_EQ(seen.formPairs(), seen.queryPairs());
  // "?" may stand in a query as it is.
  send(&NetworkRequest::weirdPost, ZVUrl::api("/users/info", {{"q", "why?"}}));
  EXPECT_EQ(server.lastRequest().query, "q=why?");

  // An empty object must leave both places empty.
  send(&NetworkRequest::weirdPost, ZVUrl::api("/users/info", json::object()));
  seen = server.lastRequest();
  EXPECT_EQ(seen.query, "");
  EXPECT_EQ(seen.body, "");
}

TEST_F(NetworkRequestTest, AJSONBodyKeepsTheFormContentType) {
  server.on("POST", "/api/v1/users/bind/phone");
  auto url = ZVUrl::api("/users/bind/phone", {{"phone", "13800000000"}, {"code", 1234}});
  // The serializer type belongs to this one record and has to be set before sending. It changes
  // how the body is written, not the Content-Type, which stays the one from RequestHeaders.
  url->setSerializerType(URLSerializerJSON);
  send(&NetworkRequest::post, url);
  auto seen = server.lastRequest();
  EXPECT_EQ(seen.jsonBody(), json({{"phone", "13800000000"}, {"code", 1234}}));
  EXPECT_EQ(seen.header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(NetworkRequestTest, EveryOutcomeReachesTheCallbackOnce) {
  struct Case {
    const char* what;
    int status;
    const char* type;
    const char* body;
    json reply;
    std::int64_t seenStatus;
    bool error;
  };
  // The body is parsed whatever the status, so a 500 with JSON gives both a reply and an error. An
  // empty body or a single space counts as no body: null without an error at 200. An error comes
  // from a failing status, from text that does not parse or from a content type that is not
  // accepted; text/plain is accepted, application/xml is not. The reply {1} is the array [1], not
  // the number.
  for (auto& c : std::vector<Case>{
           {"200 JSON",
            200,
            "application/json",
            R"({"status":200,"code":"u1"})",
            {{"status", 200}, {"code", "u1"}},
            200,
            false},
           {"201 JSON", 201, "text/plain", R"([1])", {1}, 201, false},
           {"200 empty", 200, "application/json", "", nullptr, 200, false},
           {"200 one space", 200, "text/html", " ", nullptr, 200, false},
           {"200 not JSON", 200, "text/html", "<html></html>", nullptr, 200, true},
           {"200 JSON of a type not accepted", 200, "application/xml", R"({"a":1})", nullptr, 200, true},
           {"500 JSON",
            500,
            "application/json",
            R"({"status":500,"reason":"坏了"})",
            {{"status", 500}, {"reason", "坏了"}},
            500,
            true},
           {"404 empty", 404, "text/html", "", nullptr, 404, true},
           {"502 not JSON", 502, "text/html", "Bad Gateway", nullptr, 502, true},
       }) {
    server.on("/api/v1/outcome").status(c.status).contentType(c.type).body(c.body);
    auto outcome = get("/outcome");
    EXPECT_EQ(outcome.reply, c.reply) << c.what;
    EXPECT_EQ(outcome.status, c.seenStatus) << c.what;
    EXPECT_EQ(outcome.error.has_value(), c.error) << c.what;
    loop().runUntil([] { return false; }, 20ms);
    EXPECT_EQ(outcome.calls, 1) << c.what;
  }
}

TEST_F(NetworkRequestTest, NoResponseGivesStatusZeroAndAnError) {
  // Nothing listens at this address, so the connection is refused and no HTTP status exists; the
  // callback then gets 0 and the platform's error code.
  Outcome refused;
  NetworkRequest::defaultRequest().get(NUrl::url(testkit::FakeServer::refusedURL() + "/x", nullptr),
                                       recorder(refused));
  waitFor(refused.called);
  EXPECT_EQ(refused.status, 0);
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->code, platform::NSURLErrorCannotConnectToHost);

  // The limit has to be far below the server's delay of 2 s, so that the client gives up first. It
  // is set before the request is made.
  setAPIRequestTimeout(100ms);
  server.on("/api/v1/slow").delay(2s);
  auto slow = get("/slow");
  EXPECT_EQ(slow.status, 0);
  EXPECT_TRUE(slow.reply.is_null());
  ASSERT_TRUE(slow.error);
  EXPECT_EQ(slow.error->code, platform::NSURLErrorTimedOut);
}

TEST_F(NetworkRequestTest, RequestDispatchesByTheRecordsMethod) {
  server.on("/api/v1/m");
  // Indexed by the record's method number, 0 to 6. POST stands there twice, since the weird post
  // uses the same HTTP method as the plain one.
  const char* names[] = {"GET", "POST", "PUT", "DELETE", "HEAD", "PATCH", "POST"};
  for (std::int32_t method = 0; method <= 6; ++method) {
    send(&NetworkRequest::request, ZVUrl::api("/m", {{"a", 1}}, method));
    auto seen = server.lastRequest();
    EXPECT_EQ(seen.method, names[method]);
    // The method name cannot tell the two kinds of POST apart; the parameters repeated in the
    // query can.
    if (method == URLRequestMethodWEIRDPOST) {
      EXPECT_EQ(seen.query, "a=1");
    }
  }

  try {
    // A record made without a method is refused by an exception thrown from the call itself, so it
    // can be caught here without running the loop.
    NetworkRequest::defaultRequest().request(ZVUrl::api("/m"), nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const platform::NSException& e) {
    EXPECT_EQ(e.name(), "illegal");
    EXPECT_EQ(e.reason(),
              "requestmethod of url must specific method rather than just using URLRequestMethodUNKNOWN");
  }

  // Drops the requests recorded by the loop above, so that the count below starts from zero. A
  // method number past the last one, here 7, and a null record are both ignored: no exception, no
  // request and no callback.
  server.clearRequests();
  Outcome none;
  NetworkRequest::defaultRequest().request(ZVUrl::api("/m", nullptr, 7), recorder(none));
  NetworkRequest::defaultRequest().request(nullptr, recorder(none));
  // There is no callback to wait for, so the loop runs for a fixed time to let a stray request or
  // reply show up.
  loop().runUntil([] { return false; }, 50ms);
  EXPECT_FALSE(none.called);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(NetworkRequestTest, AStatusHostHearsStartThenTheEnd) {
  // Keeps the codes in the order they arrive: 3 at the start, then 0 after a success or 1 after a
  // failure.
  struct Host : NetworkHost {
    std::vector<std::int64_t> seen;
    void onRequestStatusChanged(std::int64_t status) override { seen.push_back(status); }
  };
  auto host = std::make_shared<Host>();
  server.on("/api/v1/ok");
  server.on("/api/v1/bad").status(500);
  Outcome ok, bad;
  NetworkRequest::defaultRequest().get(ZVUrl::api("/ok"), recorder(ok), host);
  // Checked before the loop runs again: the start is reported from within get itself, not later
  // from the loop.
  EXPECT_EQ(host->seen, std::vector<std::int64_t>{3});
  waitFor(ok.called);
  NetworkRequest::defaultRequest().post(ZVUrl::api("/bad"), recorder(bad), host);
  waitFor(bad.called);
  EXPECT_EQ(host->seen, (std::vector<std::int64_t>{3, 0, 3, 1}));

  // A handler that answers nothing, or none at all: the request still goes out.
  NetworkRequest::defaultRequest().get(ZVUrl::api("/ok"), std::make_shared<NetworkRequestHandler>(), host);
  NetworkRequest::defaultRequest().get(ZVUrl::api("/ok"), nullptr);
  // The first of these two requests adds a start and an end to the four codes already seen, making
  // six. The second has no host and shows only at the server, whose count reaches four with the
  // two earlier requests.
  EXPECT_TRUE(loop().runUntil([&] { return host->seen.size() == 6 && server.requestCount() == 4; }));
}

TEST_F(NetworkRequestTest, TheSessionCookieOfOneReplyGoesWithTheNextUntilDeleted) {
  server.on("PUT", "/api/v1/auth").setCookie("_session=abc; Path=/; HttpOnly").json({{"status", 200}});
  server.on("/api/v1/users/info");
  send(&NetworkRequest::put, ZVUrl::api("/auth", {{"phone", "1"}}));
  get("/users/info");
  EXPECT_EQ(server.lastRequest().cookies, (std::map<std::string, std::string>{{"_session", "abc"}}));

  // The cookie lives in the shared storage, not in the request object. Removing it for the fake
  // server's host ends the session on the client side, without any call to the server.
  platform::NSHTTPCookieStorage::sharedHTTPCookieStorage().deleteCookiesForHost("127.0.0.1");
  get("/users/info");
  EXPECT_TRUE(server.lastRequest().cookies.empty());
}

TEST_F(NetworkRequestTest, ReachabilityChangesArePostedWithTheStatusAsObject) {
  // The monitor's source captures this list by reference, so assigning a new list and calling
  // refresh plays a change of network. The status is 2 with wlan0 in use, 1 with only wwan0 and 0
  // with nothing but lo.
  std::vector<platform::NetworkInterface> machine{{"lo", true, true}, {"wlan0", true, false}};
  auto& monitor = platform::NetworkReachabilityManager::sharedManager();
  monitor.setInterfaceSource([&] { return machine; });
  std::vector<json> posted;
  auto observer = std::make_shared<int>(0);
  platform::NSNotificationCenter::defaultCenter().addObserver(
      observer, "network_connection_status_changed",
      [&](const platform::NSNotification& note) { posted.push_back(note.object); });

  EXPECT_EQ(NetworkRequest::getConnectionStatus(), 2);
  // Lets whatever is queued for the first status run before the machine changes, so that the
  // notifications cannot arrive out of order.
  loop().runPending();
  machine = {{"lo", true, true}, {"wlan0", false, false}, {"wwan0", true, false}};
  monitor.refresh();
  EXPECT_EQ(NetworkRequest::getConnectionStatus(), 1);
  machine = {{"lo", true, true}};
  monitor.refresh();
  EXPECT_EQ(NetworkRequest::getConnectionStatus(), 0);
  EXPECT_EQ(posted, (std::vector<json>{{{"status", 2}}, {{"status", 1}}, {{"status", 0}}}));
}

}  // namespace
}  // namespace zelvo
