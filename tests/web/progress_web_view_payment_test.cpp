/*
 * Follows a payment link from its text to the end of the payment: the link becomes an order, the
 * order a request for a charge, the charge goes to the payment client, and the outcome ends in a
 * toast, in the alert or in the success page. The fake server answers the charge request and the
 * client plays an outcome scripted beforehand, so both must be set before `click()`, which runs
 * the whole way. `PaymentClient` and `PingppPay` are shared instances, and the latter reports to
 * the screen that loaded last.
 */
#include <gtest/gtest.h>

#include "platform/services/payment_client.h"
#include "platform/web/scripted_page_host.h"
#include "src/core/net/request_headers.h"
#include "src/web/pay_link.h"
#include "src/web/progress_web_view_controller.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::ScriptedPageHost;
using platform::WebNavigationType;
using testkit::ToastSeen;

constexpr const char* kCharge = "/payment/pingpp/pay";
// Ends at the empty success address, for a test to append its own; used as it stands, it is an
// order without a page to go to.
constexpr const char* kLink = "iospay://orderid=A1&value=wx&successURL=";

TEST(PayLinkTest, PairsBecomeTheOrderAsWritten) {
  struct Case {
    std::string link;
    std::optional<std::string> orderId;
    std::optional<std::string> channel;
    std::optional<std::string> callbackUrl;
  };
  // Pairs part at `&` and a name ends at its first `=`: `orderid=A=3` gives `A=3`, and the `b=2`
  // of an unescaped success address becomes a pair of its own and is dropped. Nothing is
  // percent-decoded, and a name that does not occur stays unset instead of becoming empty.
  const std::vector<Case> cases{
      {"iospay://orderid=A1&value=wx&successURL=https://z.test/paid", "A1", "wx", "https://z.test/paid"},
      {"iospay://successURL=https://z.test/paid?a=1&b=2&orderid=A2&value=alipay", "A2", "alipay", "https://z.test/paid?a=1"},
      {"iospay://orderid=A=3&value=wx&note&other=1", "A=3", "wx", std::nullopt},
      {"iospay://value=wx&successURL=%2Fpaid", std::nullopt, "wx", "%2Fpaid"},
      {"iospay://", std::nullopt, std::nullopt, std::nullopt},
      // The browser hands the link over with the colon of an address's scheme taken out.
      {"iospay://orderid=A4&value=wx&successURL=http//z.test:8080/paid?c=1", "A4", "wx", "http://z.test:8080/paid?c=1"},
      {"iospay://successURL=https//z.test/paid&orderid=A5&value=wx", "A5", "wx", "https://z.test/paid"},
      {"iospay://orderid=A6&value=wx&successURL=http://z.test/paid", "A6", "wx", "http://z.test/paid"},
      // Anything else stays as written.
      {"iospay://orderid=A7&value=wx&successURL=HTTP//z.test/paid", "A7", "wx", "HTTP//z.test/paid"},
      {"iospay://orderid=A8&value=wx&successURL=ftp//z.test/paid", "A8", "wx", "ftp//z.test/paid"},
      {"iospay://orderid=A9&value=wx&successURL=xhttp//z.test", "A9", "wx", "xhttp//z.test"},
      {"iospay://orderid=B1&value=wx&successURL=http/z.test", "B1", "wx", "http/z.test"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    auto entity = payEntityFromLink(c.link);
    EXPECT_EQ(entity->orderId(), c.orderId);
    EXPECT_EQ(entity->channel(), c.channel);
    EXPECT_EQ(entity->callbackUrl(), c.callbackUrl);
    EXPECT_EQ(entity->amount(), 0);
  }
}

// The screen on the scripted host showing a store page of the fake server, the global host.
class PaymentTest : public testkit::AppScreenTest {
 protected:
  PaymentTest() {
    platform::setPageHostFactory([this] {
      hosts.push_back(ScriptedPageHost::make());
      return hosts.back();
    });
    server.on("GET", kCharge).json({{"charge", {{"id", "ch_1"}, {"channel", "wx"}, {"amount", 100}}}});
  }
  ~PaymentTest() override {
    navigation.reset();
    page.reset();
    platform::setPageHostFactory(nullptr);
  }

  void open(const std::string& url) {
    page = ProgressWebViewController::newInstance();
    page->setUrl(url);
    navigation = showInNavigation(page);
    loop().runPending();
  }
  ScriptedPageHost& host() const { return *hosts.back(); }
  // Plays the link, lets the charge request end and the alert come or go; toasts stay.
  void click(const std::string& link) {
    host().navigate({link, "GET", {}, WebNavigationType::LinkClicked});
    // The answer has to be in before the loop can run what follows from it, and the alert moves
    // only after that, so these steps keep their order.
    testkit::FakeHost::settle();
    loop().runPending();
    loop().advance(0.3);
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> texts;
    // The toast on screen comes before the waiting ones, so the list is in the order in which they
    // appear.
    if (auto shown = toastOnScreen()) texts.push_back(shown->text);
    for (const auto& waiting : waitingToasts()) texts.push_back(waiting.text);
    return texts;
  }
  // Lets the toasts on screen go.
  void clearToasts() {
    // Ten steps at most, so that a toast that stays cannot hold the test up for ever.
    for (int i = 0; i < 10 && toastOnScreen(); ++i) loop().advance(3);
  }
  bool alertShown() const { return page->alertView() && page->alertView()->isVisible(); }

  std::vector<std::shared_ptr<ScriptedPageHost>> hosts;
  std::shared_ptr<ProgressWebViewController> page;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(PaymentTest, ALinkOfAStorePageAsksForTheChargeAndConfirmsWithTheAlert) {
  // A code above ten leaves the alert open, which is what lets the student's own answer be tested
  // here.
  platform::PaymentClient::sharedInstance().scriptOutcome({"fail", platform::PaymentError{12}});
  open(server.url("/course/show/7"));
  click(std::string(kLink) + server.url("/paid"));
  const auto requests = requestsTo(kCharge);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(paramsOf(requests[0]), (std::map<std::string, std::string>{{"order_id", "A1"}, {"channel", "wx"}}));
  EXPECT_EQ(requests[0].header("ver"), RequestHeaders::allHeaders().at("ver"));
  EXPECT_EQ(progressOverlay().title, "完成");
  ASSERT_TRUE(alertShown());
  EXPECT_EQ(page->alertView()->title(), "付款状态");
  EXPECT_EQ(page->alertView()->message(), "付款状态...");
  EXPECT_EQ(page->alertView()->buttonTitleAtIndex(0), "付款成功");
  EXPECT_EQ(page->alertView()->buttonTitleAtIndex(1), "付款失败");
  // The client gets the object under `charge`, not the whole answer, with a `type` entry added to
  // it.
  const json charge = {{"type", "charge"}, {"id", "ch_1"}, {"channel", "wx"}, {"amount", 100}};
  EXPECT_EQ(platform::PaymentClient::sharedInstance().charges(), std::vector<json>{charge});
  EXPECT_EQ(page->lastCallbackUrl(), server.url("/paid"));
  EXPECT_EQ(toasts().front(), "正在提交");
  EXPECT_EQ(host().loads().size(), 1u);  // the link itself loads nothing

  // The student says it is paid: the callback page loads with the app's headers.
  testkit::tap(*page->alertView()->buttonViewAtIndex(0));
  settle();
  ASSERT_EQ(host().loads().size(), 2u);
  EXPECT_EQ(host().loads()[1].request.url, server.url("/paid"));
  EXPECT_FALSE(host().loads()[1].request.headers.empty());
}

TEST_F(PaymentTest, TheSuccessPageOfALinkAsTheBrowserGivesItLoadsOnEitherRoad) {
  // What the browser makes of "successURL=http://127.0.0.1:<port>/paid".
  auto asGiven = server.url("/paid");
  asGiven.erase(asGiven.find("://"), 1);
  ASSERT_TRUE(asGiven.starts_with("http//"));
  for (bool confirmed : {true, false}) {
    SCOPED_TRACE(confirmed ? "the student confirms" : "the client reports it paid");
    // The failure with code 12 leaves the decision to the alert, while the success loads the page
    // without a tap. Both need the address with its colon back.
    platform::PaymentClient::sharedInstance().scriptOutcome(
        confirmed ? platform::PaymentClient::Outcome{"fail", platform::PaymentError{12}}
                  : platform::PaymentClient::Outcome{"success", std::nullopt});
    open(server.url("/course/show/7"));
    click(std::string(kLink) + asGiven);
    EXPECT_EQ(page->lastCallbackUrl(), server.url("/paid"));
    if (confirmed) {
      ASSERT_TRUE(alertShown());
      testkit::tap(*page->alertView()->buttonViewAtIndex(0));
    }
    settle();
    ASSERT_EQ(host().loads().size(), 2u);
    EXPECT_EQ(host().loads()[1].request.url, server.url("/paid"));
    EXPECT_EQ(host().url(), server.url("/paid"));
  }
}

TEST_F(PaymentTest, AChargeThatDoesNotComeEndsInFailure) {
  struct Case {
    std::string name;
    std::function<void()> serve;
    std::string hudText;
  };
  // The overlay tells an HTTP error apart, but a 200 answer reads as done even without a usable
  // charge. After that the ways meet: missing, null, text and list values are no charge, so they
  // end in the same failure toast and nothing reaches the client.
  const std::vector<Case> cases{
      {"500", [&] { server.on("GET", kCharge).status(500).json({{"status", 500}}); }, "获取失败"},
      {"no charge", [&] { server.on("GET", kCharge).json({{"status", 200}}); }, "完成"},
      {"null charge", [&] { server.on("GET", kCharge).json({{"status", 200}, {"charge", nullptr}}); }, "完成"},
      {"text charge", [&] { server.on("GET", kCharge).json({{"charge", "ch_1"}}); }, "完成"},
      {"list charge", [&] { server.on("GET", kCharge).json({{"charge", {1, 2}}}); }, "完成"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.serve();
    open(server.url("/course/show/7"));
    clearToasts();
    click(std::string(kLink) + server.url("/paid"));
    EXPECT_EQ(progressOverlay().title, c.hudText);
    EXPECT_FALSE(alertShown());  // the failure closed it at once, when there was one
    EXPECT_EQ(toasts(), (std::vector<std::string>{"正在提交", "支付失败"}));
    EXPECT_TRUE(platform::PaymentClient::sharedInstance().charges().empty());
    EXPECT_EQ(host().loads().size(), 1u);
  }
}

TEST_F(PaymentTest, ARefusedConnectionEndsInFailure) {
  const auto refused = testkit::FakeServer::refusedURL();
  // Links of pages outside the global host are ignored, so the host is moved to the refused
  // address along with the page; otherwise no request would be tried.
  setenv("ZELVO_GLOBAL_HOST", refused.c_str(), 1);
  open(refused + "/course/show/7");
  click(kLink);
  EXPECT_EQ(progressOverlay().title, "获取失败");
  EXPECT_EQ(toasts(), (std::vector<std::string>{"正在提交", "支付失败"}));
}

TEST_F(PaymentTest, LinksWithoutAnOrderOrChannelAndLinksOfOtherPagesSendNothing) {
  open(server.url("/course/show/7"));
  // An empty value counts as a missing one. The failure comes before a request, so the overlay
  // does not appear.
  for (std::string link : {"iospay://value=wx", "iospay://orderid=A1&value=", "iospay://orderid=&value=wx"}) {
    SCOPED_TRACE(link);
    clearToasts();
    click(link);
    EXPECT_EQ(toasts(), std::vector<std::string>{"支付失败"});
    EXPECT_FALSE(progressOverlay().shown);
  }
  clearToasts();
  click("https://elsewhere.example/store");
  // The page in view now belongs to another host, and the link is dropped without even a failure
  // toast. The same holds for a payment link given as the screen's own address.
  click(kLink);
  open("iospay://orderid=A1&value=wx");
  EXPECT_TRUE(toasts().empty());
  EXPECT_TRUE(requestsTo(kCharge).empty());
  EXPECT_FALSE(page->lastCallbackUrl());
}

TEST_F(PaymentTest, EachResultShowsItsTextAndAPaymentLoadsItsPageWithoutTheAppsHeaders) {
  open(server.url("/course/show/7"));
  struct Case {
    std::int64_t result;
    std::optional<json> extra;
    std::optional<std::string> text;
  };
  const json wx = {{"extra_channel", "wx"}};
  // The channel names the wallet in the text: result 4 with `alipay` speaks of that wallet, and
  // without extras of payment by an app in general. Result 7 has no text, so no toast appears. The
  // paid case carries the success address in its extras, not in a link.
  const std::vector<Case> cases{
      {1, wx, "支付失败"},
      {2, wx, "网络错误"},
      {3, wx, "余额不足"},
      {4, json{{"extra_channel", "alipay"}}, "已取消支付宝支付"},
      {5, wx, "微信没有安装"},
      {6, json{{"extra_channel", "applepay"}}, "应用支付不支持"},
      {4, std::nullopt, "已取消应用支付"},
      {7, wx, std::nullopt},
      {0, json{{"extra_channel", "wx"}, {"extra_callback_url", server.url("/paid")}, {"extra_amount", 0}}, "支付成功"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    clearToasts();
    page->payment(page->pingInstance(), c.result, c.extra);
    auto shown = toastOnScreen();
    EXPECT_EQ(shown.has_value(), c.text.has_value());
    if (shown && c.text) {
      EXPECT_EQ(shown->text, *c.text);
      EXPECT_EQ(shown->context, 1);  // negative, whatever the result
    }
  }
  loop().runPending();
  // The screen's own load and the one of result 0; the other results load nothing. The page loads
  // here without headers, whereas the alert's button sends them.
  ASSERT_EQ(host().loads().size(), 2u);
  EXPECT_EQ(host().loads()[1].request.url, server.url("/paid"));
  EXPECT_TRUE(host().loads()[1].request.headers.empty());
}

TEST_F(PaymentTest, TheClientsErrorCodesCloseTheAlertExceptThoseAboveTen) {
  struct Case {
    std::int64_t code;
    std::optional<std::string> text;
  };
  // These codes are numbered apart from the results above: code 3 gives the text of result 5, and
  // code 9 that of result 2. Code 0 is no success but a plain failure.
  const std::vector<Case> cases{{3, "微信没有安装"}, {4, "微信支付不支持"}, {5, "已取消微信支付"},
                                {9, "网络错误"},     {0, "支付失败"},       {11, std::nullopt}};
  open(server.url("/course/show/7"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    platform::PaymentClient::sharedInstance().scriptOutcome({"fail", platform::PaymentError{c.code}});
    clearToasts();
    click(std::string(kLink) + server.url("/paid"));
    auto texts = toasts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "正在提交");
    EXPECT_EQ(texts.size() > 1 ? std::optional(texts[1]) : std::nullopt, c.text);
    EXPECT_EQ(alertShown(), !c.text.has_value());
    // The screen serves the next case too, so an alert left open is answered here; its second
    // button closes it without loading a page.
    if (alertShown()) testkit::tap(*page->alertView()->buttonViewAtIndex(1));
    loop().advance(0.3);
  }
  EXPECT_EQ(host().loads().size(), 1u);
}

TEST_F(PaymentTest, AReturnThroughTheAppsSchemeReachesTheScreenThatLoadedLast) {
  open(server.url("/course/show/7"));
  auto second = ProgressWebViewController::newInstance();
  second->setUrl(server.url("/course/show/8"));
  navigation->pushViewController(second, false);
  settle();
  clearToasts();
  // Loading the second screen took the delegate over from the first, so the return reaches the one
  // on top.
  EXPECT_EQ(PingppPay::sharedPingPay().payCallbackDelegate(), second);

  auto order = payEntityFromLink("iospay://orderid=A1&value=alipay&successURL=" + server.url("/paid"));
  // No link is clicked here, so the order is set by hand: the return brings a result but no order,
  // and the success address has to come from this one.
  PingppPay::sharedPingPay().setSharedPayEntity(order);
  auto& client = platform::PaymentClient::sharedInstance();
  client.scriptOutcome({"success", std::nullopt});
  EXPECT_TRUE(client.handleOpenURL("zelvo_payment://pay?result=success", [](const std::string& result, const auto& error) {
    PingppPay::sharedPingPay().handleReturn(result, error);
  }));
  loop().runPending();
  loop().runPending();
  EXPECT_EQ(toastOnScreen().value_or(ToastSeen{}).text, "支付成功");
  EXPECT_EQ(host().url(), server.url("/paid"));
}

// A price without an order is turned down with `false`; the test needs no screen or charge for it.
TEST(PingppPayPriceTest, PayingABarePriceIsRefused) {
  EXPECT_FALSE(PingppPay::sharedPingPay().payWithPrice(12.5));
}

}  // namespace
}  // namespace zelvo
