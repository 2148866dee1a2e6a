#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/services/payment_client.h"
#include "src/web/progress_web_view_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "tools/sample_server/sample_server.h"

namespace zelvo {
namespace {

// A course page of the sample store in the web page screen, on the newer web view in the real
// browser, with the sample server as the global host.
class StorePaymentBrowserTest : public testkit::AppScreenTest {
 protected:
  StorePaymentBrowserTest() { setenv("ZELVO_GLOBAL_HOST", store.baseURL().c_str(), 1); }
  ~StorePaymentBrowserTest() override {
    navigation.reset();
    page.reset();
    unsetenv("ZELVO_GLOBAL_HOST");
  }

  void open(const std::string& url) {
    page = ProgressWebViewController::newInstance();
    page->setTitle("课程");
    page->setUrl(url);
    navigation = showInNavigation(page);
  }
  bool waitFor(const std::function<bool()>& condition) { return loop().runUntil(condition, kBrowserWait); }
  bool shows(const std::string& url) {
    return waitFor([&] { return page->webView()->URL() == url && !page->webView()->isLoading(); });
  }
  // The text of the page's heading, as the browser has it.
  std::string heading() {
    std::optional<std::string> text;
    page->webView()->evaluateJavaScript("document.querySelector('h1').textContent",
                                        [&](const std::string& result) { text = result; });
    EXPECT_TRUE(waitFor([&] { return text.has_value(); }));
    return text.value_or("");
  }
  // Taps the order link of the channel and waits for the payment-status alert over the page.
  void buyWith(const std::string& channel) {
    page->webView()->evaluateJavaScript("document.getElementById('" + channel + "').click()");
    ASSERT_TRUE(waitFor([&] { return page->alertView() && page->alertView()->isVisible(); }));
    loop().advance(0.3);
  }

  sample::SampleServer store;
  const std::string course = store.baseURL() + "/course/show/101";
  const std::string paid = store.baseURL() + "/course/paid?course=101";
  std::shared_ptr<ProgressWebViewController> page;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(StorePaymentBrowserTest, APaymentTheStudentConfirmsEndsOnTheStoresSuccessPage) {
  // A payment client error the screen is not told of: the alert stays for the student.
  platform::PaymentClient::sharedInstance().scriptOutcome({"fail", platform::PaymentError{12}});
  open(course);
  ASSERT_TRUE(shows(course));
  EXPECT_EQ(heading(), "高考数学冲刺课");
  buyWith("alipay");
  ASSERT_EQ(platform::PaymentClient::sharedInstance().charges().size(), 1u);
  EXPECT_EQ(platform::PaymentClient::sharedInstance().charges()[0]["order_no"], "order_101");
  EXPECT_EQ(page->lastCallbackUrl(), paid);
  // The refused link ended the bar: nothing of it stays over the page and the alert.
  EXPECT_TRUE(page->progressBar()->isHidden());
  EXPECT_FALSE(page->progressTimer());

  testkit::tap(*page->alertView()->buttonViewAtIndex(0));
  // The alert's choice is acted on once it has closed.
  loop().advance(0.3);
  ASSERT_TRUE(shows(paid));
  EXPECT_EQ(heading(), "付款成功");
  EXPECT_TRUE(page->fourZeroFourView()->isHidden());
  auto shot = screenshot("paid");
  EXPECT_TRUE(shot.text("课程"));
}

TEST_F(StorePaymentBrowserTest, APaymentTheClientReportsPaidLoadsTheStoresSuccessPage) {
  platform::PaymentClient::sharedInstance().scriptOutcome({"success", std::nullopt});
  open(course);
  ASSERT_TRUE(shows(course));
  page->webView()->evaluateJavaScript("document.getElementById('wx').click()");
  ASSERT_TRUE(shows(paid));
  EXPECT_EQ(heading(), "付款成功");
  EXPECT_TRUE(page->fourZeroFourView()->isHidden());
  loop().advance(0.3);
  ASSERT_TRUE(page->alertView());
  EXPECT_FALSE(page->alertView()->isVisible());
}

}  // namespace
}  // namespace zelvo
