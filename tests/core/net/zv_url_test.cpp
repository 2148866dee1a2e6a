/*
 * Checks how request addresses are put together. ZVUrl and ZVCDNUrl join a path to the API base
 * and keep the parameters apart from the address, while NUrl starts from a full address or a host
 * and writes the parameters into it as a query. An id joined to a path is escaped first, which is
 * checked in a table of its own. The expected addresses of the ZVUrlTest cases are mostly built
 * from the fixture's server, so the API base has to point there.
 */
#include "src/core/net/zv_url.h"

#include <gtest/gtest.h>

#include "platform/foundation/exception.h"
#include "tests/support/api_test.h"
#include "tests/support/utf8_cases.h"

namespace zelvo {
namespace {

using nlohmann::json;

class ZVUrlTest : public testkit::ApiTest {};

TEST_F(ZVUrlTest, AddressIsAlwaysTheApiBaseAndThePath) {
  auto url = ZVUrl::api("/users/info", {{"a", 1}});
  // Both setters run before anything is read, so the checks below show that neither changes the
  // address or the host.
  url->setUrl("http://elsewhere/");
  url->setHost("http://elsewhere");
  EXPECT_EQ(url->url(), server.url("/api/v1/users/info"));
  EXPECT_EQ(url->host(), server.url("/api/v1"));
  EXPECT_EQ(url->params(), json({{"a", 1}}));
  EXPECT_FALSE(url->absUrl());
  EXPECT_EQ(ZVCDNUrl::api("/users/talk")->url(), server.url("/api/v1/users/talk"));
}

TEST_F(ZVUrlTest, FactoriesSetParametersAndMethod) {
  auto bare = ZVUrl::api("/users/info");
  EXPECT_TRUE(bare->params().is_null());
  EXPECT_EQ(bare->requestMethod(), URLRequestMethodUNKNOWN);
  EXPECT_EQ(bare->serializerType(), 0);
  EXPECT_EQ(ZVUrl::api("/x", json::object())->requestMethod(), URLRequestMethodUNKNOWN);
  EXPECT_EQ(ZVUrl::api("/x", nullptr, URLRequestMethodDELETE)->requestMethod(), URLRequestMethodDELETE);
  EXPECT_EQ(ZVCDNUrl::api("/x", nullptr, URLRequestMethodPOST)->requestMethod(), URLRequestMethodPOST);
}

TEST_F(ZVUrlTest, NUrlWritesItsParametersAsAPlainQuery) {
  auto pay = server.url("/payment/pingpp/pay");
  // Names and values go in unescaped: the space and the & of "o 1&x" reach the address as they
  // are.
  EXPECT_EQ(NUrl::url(pay, {{"order_id", "o 1&x"}})->absUrl(), pay + "?order_id=o 1&x");
  EXPECT_EQ(NUrl::url(pay, {{"channel", "alipay"}, {"order_id", 7}})->absUrl(),
            pay + "?channel=alipay&order_id=7");
  EXPECT_EQ(NUrl::url(pay, nullptr)->absUrl(), pay);
  EXPECT_EQ(NUrl::url(pay, json::object())->absUrl(), pay);
  EXPECT_EQ(NUrl::url(pay, "a=1")->absUrl(), pay + "?a=1");
  // An array has no names to write and gives no address at all, while null and an empty object
  // give the plain address without a question mark.
  EXPECT_FALSE(NUrl::url(pay, json::array({1}))->absUrl());
  auto joined = NUrl::host("http://h", "/p", nullptr, URLRequestMethodGET);
  EXPECT_EQ(joined->url(), "http://h/p");
  EXPECT_EQ(joined->host(), "http://h");
  EXPECT_EQ(joined->api(), "/p");
  EXPECT_EQ(joined->requestMethod(), URLRequestMethodGET);
  EXPECT_EQ(NUrl::url(pay, nullptr)->requestMethod(), URLRequestMethodUNKNOWN);
}

TEST_F(ZVUrlTest, NUrlWritesNestedTextsThatAreNotUTF8WithReplacements) {
  auto pay = server.url("/payment/pingpp/pay");
  for (const auto& c : testkit::utf8Cases()) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<NUrl> url;
    ASSERT_NO_THROW(url = NUrl::url(pay, {{"a", json::array({c.text})}, {"o", {{"k", c.text}}}}));
    ASSERT_TRUE(url->absUrl());
    EXPECT_TRUE(testkit::isValidUtf8(*url->absUrl()));
    // Nested values are written as JSON text. The library's default dump throws on bytes that are
    // not UTF-8, so the expected text is dumped from the case's already repaired form.
    const auto written = json(c.written).dump();
    EXPECT_EQ(*url->absUrl(), pay + "?a=[" + written + "]&o={\"k\":" + written + "}");
  }
}

TEST_F(ZVUrlTest, NUrlRefusesThePathFactories) {
  auto expectIllegal = [](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const platform::NSException& e) {
      EXPECT_EQ(e.name(), "Illegal");
      EXPECT_EQ(e.reason(), "this method is unavailable");
    }
  };
  expectIllegal([] { NUrl::api("/x"); });
  expectIllegal([] { NUrl::api("/x", nullptr); });
  expectIllegal([] { NUrl::api("/x", nullptr, 0); });
  expectIllegal([] { NUrl().initWithApi("/x", nullptr); });
  expectIllegal([] { NUrl().initWithApi("/x", nullptr, 0); });
}

TEST(PathByAppendingId, AnIdIsOneSegmentWhateverItHolds) {
  struct Case {
    const char* path;
    const char* id;
    const char* result;
  };
  for (auto [path, id, result] : {
           // Dots inside a longer id stay plain, but an id of just "." or ".." gets %2E, since a
           // bare dot segment would be resolved away. In "题 1" the character's three UTF-8 bytes
           // become %E9%A2%98 and the space %20.
           Case{"/wenda/problems", "5a1b2c3d", "/wenda/problems/5a1b2c3d"},
           Case{"/wenda/problems/", "A-1_b.c~", "/wenda/problems/A-1_b.c~"},
           Case{"/wenda/problems", "../../auth", "/wenda/problems/..%2F..%2Fauth"},
           Case{"/wenda/problems", "1?_method=DELETE", "/wenda/problems/1%3F_method%3DDELETE"},
           Case{"/wenda/problems", "1#x", "/wenda/problems/1%23x"},
           Case{"/wenda/problems", "..", "/wenda/problems/%2E%2E"},
           Case{"/wenda/problems", ".", "/wenda/problems/%2E"},
           Case{"/wenda/problems", "题 1", "/wenda/problems/%E9%A2%98%201"},
       }) {
    EXPECT_EQ(pathByAppendingId(path, id), result) << id;
  }
}

}  // namespace
}  // namespace zelvo
