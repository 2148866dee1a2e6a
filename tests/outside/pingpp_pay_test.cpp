/*
 * Return messages of a payment are fed to the payment object, and a recording callback shows which
 * result number and extras reach the app. The result depends on the error code, and the extras
 * depend on whether an order is held at that moment.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "src/outside/pingpp_pay.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

struct PayResults : PayCallback {
  struct Result {
    std::int64_t result;
    std::optional<json> extra;
    bool operator==(const Result&) const = default;
  };
  std::vector<Result> results;
  void payment(PingppPay&, std::int64_t result, const std::optional<json>& extra) override {
    results.push_back({result, extra});
  }
};

class PingppPayTest : public testkit::AppTest {
 protected:
  std::shared_ptr<PayResults> results = std::make_shared<PayResults>();
  PingppPay& pay = PingppPay::sharedPingPay();

  PingppPayTest() { pay.setPayCallbackDelegate(results); }
  // No amount is set here, which is why a paid return reports extra_amount as 0.0.
  void holdOrder() {
    auto entity = std::make_shared<PayEntity>();
    entity->setOrderId("o-7");
    entity->setChannel("wx");
    entity->setCallbackUrl("https://zelvo.test/paid");
    pay.setSharedPayEntity(entity);
  }
};

TEST_F(PingppPayTest, APaidReturnIsResultZeroWithTheOrdersExtrasOrNoneWithoutAnOrder) {
  // The first return comes before any order is held, so its extras are absent and not an empty
  // object.
  pay.handleReturn("success", std::nullopt);
  holdOrder();
  pay.handleReturn("success", std::nullopt);
  EXPECT_EQ(results->results,
            (std::vector<PayResults::Result>{
                {0, std::nullopt},
                {0, json{{"extra_channel", "wx"}, {"extra_callback_url", "https://zelvo.test/paid"}, {"extra_amount", 0.0}}}}));
}

TEST_F(PingppPayTest, ErrorCodesMapToResultsWithTheChannelAndAboveTenReachNobody) {
  holdOrder();
  // Eight codes go in and six results come out: 3 gives 5, 4 gives 6, 5 gives 4, 9 gives 2, and 0
  // and 10 both give 1. The codes 11 and 42 produce no call.
  for (std::int64_t code : {3, 4, 5, 9, 0, 10, 11, 42}) pay.handleReturn("fail", platform::PaymentError{code});
  // A failed return carries the channel alone, without the callback address or the amount.
  const json channel = {{"extra_channel", "wx"}};
  EXPECT_EQ(results->results, (std::vector<PayResults::Result>{
                                  {5, channel}, {6, channel}, {4, channel}, {2, channel}, {1, channel}, {1, channel}}));
  pay.setSharedPayEntity(nullptr);
  // Code 5 maps to 4 here as well, so dropping the order changes only the extras.
  pay.handleReturn("cancel", platform::PaymentError{5});
  EXPECT_EQ(results->results.back(), (PayResults::Result{4, std::nullopt}));
}

}  // namespace
}  // namespace zelvo
