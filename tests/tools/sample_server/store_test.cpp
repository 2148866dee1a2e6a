/*
 * Runs the sample server's store end to end. One test walks from a banner to the course page, its
 * pay links and the success page; the other sends an order through the app's payment code. They
 * meet at order_101, the id the page puts in its links and the charge has to carry.
 */
#include <gtest/gtest.h>

#include "src/outside/pay_entity.h"
#include "src/outside/pingpp_pay.h"
#include "platform/services/payment_client.h"
#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

class SampleStoreTest : public testkit::SampleServerTest {};

TEST_F(SampleStoreTest, ABannerLeadsToACoursePageWhoseOrderLinksPayThroughTheCharge) {
  const json banners = get("/stream/top", {{"sender", "a_gaozhongzhai"}}).reply["messages"];
  ASSERT_EQ(banners.size(), 3u);
  // Indexing a const json past its end is undefined, so the size assertion above has to stop the
  // test first.
  const std::string course = banners[2]["detail"]["link"];
  EXPECT_EQ(course, server->baseURL() + "/course/show/101");
  const auto page = fetch(course);
  EXPECT_EQ(page.statusCode, 200);
  const auto paid = server->baseURL() + "/course/paid?course=101";
  EXPECT_NE(page.body.find("iospay://orderid=order_101&value=alipay&successURL=" + paid), std::string::npos);
  EXPECT_NE(page.body.find("iospay://orderid=order_101&value=wx&successURL=" + paid), std::string::npos);
  const auto success = fetch(paid);
  EXPECT_EQ(success.statusCode, 200);
  EXPECT_NE(success.body.find("付款成功"), std::string::npos);
  // The chapter pages open the same address in light mode: an explanation, nothing to buy.
  const auto chapter = fetch(course + "?mode=light");
  EXPECT_EQ(chapter.statusCode, 200);
  EXPECT_NE(chapter.body.find("课程讲解"), std::string::npos);
  EXPECT_EQ(chapter.body.find("iospay:"), std::string::npos);
  // The first path decodes to 1<b>, an id that only starts with a number; the second has no id.
  for (const char* path : {"/course/show/1%3Cb%3E", "/course/show/"}) {
    EXPECT_EQ(fetch(server->baseURL() + path).statusCode, 404) << path;
  }
}

TEST_F(SampleStoreTest, TheChargeOfAnOrderReachesThePaymentClient) {
  auto order = std::make_shared<PayEntity>();
  order->setOrderId("order_101");
  order->setChannel("wx");
  // Starts at a value that is no HTTP status, so the 200 below also shows that the block ran.
  std::int64_t status = -1;
  PingppPay::sharedPingPay().payWithEntity(order, NetworkHandler::block([&](const json&, std::int64_t code, const auto&) {
    status = code;
  }));
  settle();
  EXPECT_EQ(status, 200);
  ASSERT_EQ(platform::PaymentClient::sharedInstance().charges().size(), 1u);
  const auto& charge = platform::PaymentClient::sharedInstance().charges()[0];
  EXPECT_EQ(charge["order_no"], "order_101");
  EXPECT_EQ(charge["channel"], "wx");
  EXPECT_EQ(charge["amount"], 9900);
}

}  // namespace
}  // namespace zelvo
