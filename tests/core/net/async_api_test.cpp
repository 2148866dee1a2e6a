/*
 * Runs the asynchronous JSON client against a local fake server. A request goes out with a handler
 * of four callbacks, the test serves the event loop until one has run, and the recorded call is
 * compared with the reply that was scripted. The cases settle how addresses are built, where
 * parameters go, which callback each kind of reply reaches, and which settings carry over from one
 * client object to the next.
 */
#include "src/core/net/async_api.h"

#include <gtest/gtest.h>

#include "src/core/net/api_manager.h"
#include "src/core/net/request_headers.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Which of the four callbacks ran, and with what.
struct Sorted {
  std::vector<std::string> calls;
  // Starts at -1 because 0 is a real result, reported when no response arrives.
  std::int64_t status = -1;
  json reply;
  bool done() const { return !calls.empty(); }
};

class AsyncAPITest : public testkit::ApiTest {
 protected:
  // Builds a handler whose callbacks, in the order success, failure, invalid content and HTTP
  // failure, note their name in sorted. The success callback receives no status, so 200 is filled
  // in. The handler keeps a reference to sorted, which must therefore outlive the request; callers
  // serve the loop until done() before leaving scope.
  std::shared_ptr<ZelvoAsyncJsonHandler> sorter(Sorted& sorted) {
    auto mark = [this, &sorted](const char* name, std::int64_t status, json reply) {
      // Callbacks arrive on the loop thread, which is why Sorted needs no locking.
      EXPECT_TRUE(loop().isLoopThread());
      sorted.calls.push_back(name);
      sorted.status = status;
      sorted.reply = std::move(reply);
    };
    return std::make_shared<ZelvoAsyncJsonHandler>(
        [mark](const json& reply) { mark("success", 200, reply); },
        [mark](std::int64_t status, const json& reply) { mark("failure", status, reply); },
        [mark](std::int64_t status, const NSError&) { mark("invalid", status, nullptr); },
        [mark](std::int64_t status, const NSError&) { mark("http", status, nullptr); });
  }

  Sorted getByApi(const std::string& path, bool useCDN = false, json params = nullptr) {
    Sorted sorted;
    AsyncAPI::getByApi(path, params, useCDN, sorter(sorted));
    EXPECT_TRUE(loop().runUntil([&] { return sorted.done(); }));
    return sorted;
  }
};

TEST_F(AsyncAPITest, PathsGoBelowTheApiOrTheCDNBaseFullAddressesUnchanged) {
  server.on("/api/v1/users/talk");
  server.on("/cdn/api/v1/users/talk");
  server.on("/full/address");
  getByApi("/users/talk", true, {{"b", 2}, {"a", 1}});
  EXPECT_EQ(server.lastRequest().path, "/cdn/api/v1/users/talk");
  // Written as b then a, sent as a then b: the JSON object keeps its keys sorted.
  EXPECT_EQ(server.lastRequest().query, "a=1&b=2");
  getByApi("/users/talk", false);
  EXPECT_EQ(server.lastRequest().path, "/api/v1/users/talk");
  auto seen = server.lastRequest();
  for (auto& [name, value] : RequestHeaders::allHeaders()) EXPECT_EQ(seen.header(name), value) << name;

  Sorted sorted;
  // The CDN flag is set here too, yet a full address gets no base put in front of it.
  AsyncAPI::get(server.url("/full/address"), nullptr, true, sorter(sorted));
  EXPECT_TRUE(loop().runUntil([&] { return sorted.done(); }));
  EXPECT_EQ(server.lastRequest().path, "/full/address");
}

TEST_F(AsyncAPITest, VerbsPlaceTheParameters) {
  server.on("/api/v1/p");
  json params = {{"qid", "q 1"}, {"action", 4}};
  struct Case {
    void (*call)(const std::string&, const json&, bool, const AsyncAPI::Handler&);
    const char* method;
    bool inQuery;
  };
  // POST and PUT carry the encoded parameters in the body, DELETE and GET in the query. The unused
  // place is checked to be empty, so nothing is sent twice.
  for (auto [call, method, inQuery] :
       {Case{&AsyncAPI::postByApi, "POST", false}, Case{&AsyncAPI::putByApi, "PUT", false},
        Case{&AsyncAPI::delByApi, "DELETE", true}, Case{&AsyncAPI::getByApi, "GET", true}}) {
    Sorted sorted;
    call("/p", params, false, sorter(sorted));
    EXPECT_TRUE(loop().runUntil([&] { return sorted.done(); }));
    auto seen = server.lastRequest();
    EXPECT_EQ(seen.method, method);
    EXPECT_EQ(inQuery ? seen.query : seen.body, "action=4&qid=q%201") << method;
    EXPECT_EQ(inQuery ? seen.body : seen.query, "") << method;
  }
}

TEST_F(AsyncAPITest, EachOutcomeGoesToExactlyOneCallback) {
  struct Case {
    int status;
    const char* type;
    const char* body;
    const char* call;
    json reply;
  };
  // The sorting rule by example: 200 with a JSON type is a success, even with an empty body, which
  // gives null. 200 with another type is invalid content. 201 or 204 with a readable type is a
  // failure, but 201 with HTML joins 404 and 500 as an HTTP failure.
  for (auto& c : std::vector<Case>{
           {200, "application/json", R"({"status":200})", "success", {{"status", 200}}},
           {200, "application/json", "", "success", nullptr},
           {201, "application/json", R"({"status":201})", "failure", {{"status", 201}}},
           {204, "text/plain", "", "failure", nullptr},
           {200, "text/html", "<p>", "invalid", nullptr},
           {200, "image/png", "PNG", "invalid", nullptr},
           {201, "text/html", "<p>", "http", nullptr},
           {404, "application/json", R"({"status":404})", "http", nullptr},
           {500, "text/html", "", "http", nullptr},
       }) {
    server.on("/api/v1/outcome").status(c.status).contentType(c.type).body(c.body);
    auto sorted = getByApi("/outcome");
    // The condition is never true, so this serves the loop for 20 ms more and would let a wrong
    // second callback show itself.
    loop().runUntil([] { return false; }, 20ms);
    EXPECT_EQ(sorted.calls, std::vector<std::string>{c.call}) << c.status << " " << c.body;
    EXPECT_EQ(sorted.status, c.status) << c.status << " " << c.body;
    EXPECT_EQ(sorted.reply, c.reply) << c.status << " " << c.body;
  }
}

TEST_F(AsyncAPITest, NoResponseIsAnHTTPFailureWithStatusZero) {
  Sorted refused;
  AsyncAPI::get(testkit::FakeServer::refusedURL() + "/x", nullptr, sorter(refused));
  EXPECT_TRUE(loop().runUntil([&] { return refused.done(); }));
  EXPECT_EQ(refused.calls, std::vector<std::string>{"http"});
  EXPECT_EQ(refused.status, 0);

  // 100 ms against a reply delayed by 2 s makes the client give up first.
  setAPIRequestTimeout(100ms);
  server.on("/api/v1/slow").delay(2s);
  auto slow = getByApi("/slow");
  EXPECT_EQ(slow.calls, std::vector<std::string>{"http"});
  EXPECT_EQ(slow.status, 0);
}

TEST_F(AsyncAPITest, EachClientObjectStartsAsSetUpWhateverTheOneBeforeWasGiven) {
  auto first = AsyncAPI::getManager();
  // The value comes first, then the field name: this sets the header "stage" to "changed".
  first->setValueForHTTPHeaderField("changed", "stage");
  first->setValueForHTTPHeaderField("1", "X-Extra");
  first->setRequestSerializer(platform::HTTPRequestSerializer::JSON);
  first->setAcceptableContentTypes({"image/png"});
  setAPIRequestTimeout(100ms);

  auto next = AsyncAPI::getManager();
  platform::HttpHeaders fixed(RequestHeaders::allHeaders().begin(), RequestHeaders::allHeaders().end());
  EXPECT_EQ(next->HTTPRequestHeaders(), fixed);
  EXPECT_EQ(next->requestSerializer(), platform::HTTPRequestSerializer::Form);
  // The timeout is the one change that reaches the next object, because it was set through the
  // shared setter and not on first.
  EXPECT_EQ(next->timeoutInterval(), platform::Duration(100ms));
  EXPECT_EQ(next->acceptableContentTypes(),
            (std::set<std::string>{"application/json", "text/json", "text/javascript",
                                   "application/x-www-form-urlencoded", "text/plain", "text/html"}));
}

TEST_F(AsyncAPITest, MissingCallbacksAreSkipped) {
  server.on("/api/v1/bad").status(500);
  server.on("/api/v1/html").contentType("text/html").body("<p>");
  int answered = 0;
  // The last two callbacks are left out, and they are the ones a 500 and an HTML reply would go
  // to. Nothing may fall back to the two that exist.
  auto onlyREST = std::make_shared<ZelvoAsyncJsonHandler>([&](const json&) { ++answered; },
                                                          [&](std::int64_t, const json&) { ++answered; });
  AsyncAPI::getByApi("/bad", nullptr, false, onlyREST);
  AsyncAPI::getByApi("/html", nullptr, false, onlyREST);
  AsyncAPI::getByApi("/html", nullptr, false, nullptr);
  AsyncAPI::getByApi("/html", nullptr, false, std::make_shared<ZelvoAsyncJsonHandler>());
  EXPECT_TRUE(loop().runUntil([&] { return server.requestCount() == 4; }));
  // The count of four shows that requests arrived, not that replies were handled, so the loop gets
  // another 100 ms.
  loop().runUntil([] { return false; }, 100ms);
  EXPECT_EQ(answered, 0);
}

}  // namespace
}  // namespace zelvo
