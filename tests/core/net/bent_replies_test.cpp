// Both HTTP clients on replies bent out of shape: each request's handler hears one outcome.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "src/core/net/async_api.h"
#include "src/core/net/network_request.h"
#include "src/core/net/zv_url.h"
#include "tests/support/api_test.h"
#include "tests/support/bent_replies.h"

namespace zelvo {
namespace {

using nlohmann::json;

// A reply of the shapes the server sends: nested objects, lists of records, texts, numbers.
const json kWellFormedReply = {
    {"status", 200},
    {"success", true},
    {"reason", "好"},
    {"data", {{"list", {{{"id", "a1"}, {"count", 3}, {"tags", {"集合", "函数"}}}}}, {"total", 1}, {"more", false}}},
    {"timestamp", 1780000000},
};

// The test server's bending mode itself: every seed bends, the same way each time for a path.
TEST(ReplyBenderTest, EachSeedBendsTheReplyTheSameWayEachTime) {
  const std::string body = kWellFormedReply.dump();
  for (std::uint64_t seed : testkit::kBentSeeds) {
    const testkit::ReplyBender bender(seed);
    SCOPED_TRACE(std::string(testkit::bendName(bender.bend())) + " " + std::to_string(seed));
    const std::string bent = bender.bent("/api/v1/bent/reply", body);
    EXPECT_NE(bent, body);
    EXPECT_EQ(bender.bent("/api/v1/bent/reply", body), bent);
    const json read = json::parse(bent, nullptr, false);
    switch (bender.bend()) {
      case testkit::Bend::SwapTypes:
      case testkit::Bend::DropKeys: EXPECT_TRUE(read.is_object()); break;
      case testkit::Bend::CutInHalf:
      case testkit::Bend::NotUtf8: EXPECT_TRUE(read.is_discarded()); break;
      case testkit::Bend::Null: EXPECT_TRUE(read.is_null()); break;
    }
  }
  // A body that is not JSON goes as it stands.
  EXPECT_EQ(testkit::ReplyBender(0).bent("/page.html", "<html></html>"), "<html></html>");
}

class BentReplyClientsTest : public testkit::ApiTest, public ::testing::WithParamInterface<std::uint64_t> {
 protected:
  BentReplyClientsTest() { testkit::bendReplies(server, GetParam()); }

  // Sends the request, then serves the loop until every request is answered; the calls heard.
  int callsOf(const std::function<void(int& calls)>& send) {
    int calls = 0;
    send(calls);
    EXPECT_TRUE(loop().runUntil([&] { return calls > 0; }));
    settle();
    return calls;
  }

  static std::shared_ptr<ZelvoAsyncJsonHandler> counting(int& calls) {
    return std::make_shared<ZelvoAsyncJsonHandler>(
        [&calls](const json&) { ++calls; }, [&calls](std::int64_t, const json&) { ++calls; },
        [&calls](std::int64_t, const NSError&) { ++calls; }, [&calls](std::int64_t, const NSError&) { ++calls; });
  }
  static std::shared_ptr<NetworkHandler> countingRecord(int& calls) {
    return NetworkHandler::block([&calls](const json&, std::int64_t, const auto&) { ++calls; });
  }
};

TEST_P(BentReplyClientsTest, EachRequestsHandlerHearsOneOutcome) {
  server.on("/api/v1/bent/reply").json(kWellFormedReply);
  const json params = {{"kemu", "gaozhongshuxue"}};
  using AsyncSend = void (*)(const std::string&, const json&, bool, const AsyncAPI::Handler&);
  for (AsyncSend send : {&AsyncAPI::getByApi, &AsyncAPI::postByApi, &AsyncAPI::putByApi, &AsyncAPI::delByApi}) {
    EXPECT_EQ(callsOf([&](int& calls) { send("/bent/reply", params, false, counting(calls)); }), 1);
  }
  using RecordSend = void (NetworkRequest::*)(const NetworkRequest::Record&, const NetworkRequest::Handler&,
                                               const NetworkRequest::Host&);
  for (RecordSend send : {&NetworkRequest::get, &NetworkRequest::post, &NetworkRequest::put, &NetworkRequest::del,
                          &NetworkRequest::weirdPost}) {
    EXPECT_EQ(callsOf([&](int& calls) {
                (NetworkRequest::defaultRequest().*send)(ZVUrl::api("/bent/reply", params), countingRecord(calls),
                                                         nullptr);
              }),
              1);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BentReplyClientsTest, ::testing::ValuesIn(testkit::kBentSeeds), testkit::bentSeedName);

}  // namespace
}  // namespace zelvo
