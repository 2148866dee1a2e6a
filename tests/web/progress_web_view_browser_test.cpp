#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/url_opener.h"
#include "platform/graphics/text_measurer.h"
#include "platform/services/payment_client.h"
#include "src/frame/theme/theme.h"
#include "src/web/progress_web_view_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "src/core/model/color_tool.h"

namespace zelvo {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

// The screen on the newer web view in the real browser, its pages on the fake server as the
// global host.
class ProgressWebViewBrowserTest : public testkit::AppScreenTest {
 protected:
  ProgressWebViewBrowserTest() {
    server.on("GET", "/page").contentType(kHtml).body(R"(<!doctype html>
      <meta name="viewport" content="width=device-width">
      <h1 style="margin-top:60px">课程详情</h1>
      <a id="next" href="/next">next</a> <a id="slow" href="/slow">slow</a> <a id="store" href="itms-apps://itunes.apple.com/app/id1">store</a>)");
    server.on("GET", "/next").contentType(kHtml).body("<h1>next</h1>");
  }
  ~ProgressWebViewBrowserTest() override {
    navigation.reset();
    page.reset();
  }

  void open(const std::string& url) {
    page = ProgressWebViewController::newInstance();
    page->setTitle("集合");
    page->setUrl(url);
    navigation = showInNavigation(page);
  }
  bool waitFor(const std::function<bool()>& condition) { return loop().runUntil(condition, kBrowserWait); }
  bool shows(const std::string& url) {
    return waitFor([&] { return page->webView()->URL() == url && !page->webView()->isLoading(); });
  }
  void click(const std::string& id) {
    page->webView()->evaluateJavaScript("document.getElementById('" + id + "').click()");
  }
  bool fourZeroFourShown() const { return !page->fourZeroFourView()->isHidden(); }

  std::shared_ptr<ProgressWebViewController> page;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(ProgressWebViewBrowserTest, LinksOfAServerPageLoadOrGoToTheSystem) {
  open(server.url("/page"));
  ASSERT_TRUE(shows(server.url("/page")));
  click("store");
  ASSERT_TRUE(waitFor([] { return !platform::URLOpener::shared().openedURLs().empty(); }));
  EXPECT_EQ(platform::URLOpener::shared().openedURLs(), std::vector<std::string>{"itms-apps://itunes.apple.com/app/id1"});
  click("next");
  ASSERT_TRUE(shows(server.url("/next")));
  EXPECT_TRUE(page->progressBar()->isHidden());
  EXPECT_TRUE(waitFor([&] { return page->webView()->canGoBack(); }));
}

TEST_F(ProgressWebViewBrowserTest, TheBarFollowsTheLoadOverThePageAndHidesWhenItFinishes) {
  // The page shows at once; its picture keeps it loading until the server lets go.
  server.on("GET", "/slow").contentType(kHtml).body(R"(<h1 style="margin-top:60px">慢慢来</h1><img src="/held.png">)");
  server.on("GET", "/held.png").contentType("image/png").body(std::string(400, 'x')).holdAfter(1);
  open(server.url("/page"));
  ASSERT_TRUE(shows(server.url("/page")));
  EXPECT_TRUE(page->progressBar()->isHidden());
  click("slow");
  ASSERT_TRUE(waitFor([&] { return page->webView()->isLoading(); }));
  EXPECT_FALSE(page->progressBar()->isHidden());
  ASSERT_TRUE(waitFor([&] { return page->webView()->URL() == server.url("/slow"); }));
  // The bar takes the page's progress at its ticks, and the browser may report more progress
  // after the last one; the page stops progressing while its picture is held, so tick until the
  // bar has caught up.
  bool caughtUp = false;
  for (int tick = 0; tick < 20 && !caughtUp; ++tick) {
    loop().advance(0.2);
    caughtUp = page->progressBar()->progress() == page->webView()->estimatedProgress();
  }
  EXPECT_TRUE(caughtUp);
  EXPECT_GT(page->progressBar()->progress(), 0);

  // The bar runs along the top of the page, under the navigation bar.
  auto shot = screenshot();
  ASSERT_TRUE(shot.text("集合"));
  const auto bar = testkit::frameOnScreen(*page->progressBar());
  EXPECT_NEAR(bar.width(), 375, 0.5);
  EXPECT_NEAR(bar.minY(), 64, 0.5);
  const auto fill = shot.pixelAt({2, bar.midY()});
  EXPECT_GT(fill.b, fill.r + 100);

  server.release();
  ASSERT_TRUE(shows(server.url("/slow")));
  EXPECT_TRUE(page->progressBar()->isHidden());
  EXPECT_FALSE(page->progressTimer());
}

// The screen with a server page under its bar, by day and by night: the bar takes the theme's
// brand colour with the title on it.
class ProgressWebViewLookTest : public ProgressWebViewBrowserTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProgressWebViewLookTest, ThePageUnderTheTitledBar) {
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  open(server.url("/page"));
  ASSERT_TRUE(shows(server.url("/page")));
  settle();
  auto shot = screenshot();
  EXPECT_TRUE(shot.textInside("集合", platform::CGRect::make(0, 20, 375, 44)));
  const auto bar = navigation->navigationBar()->backgroundColor();
  ASSERT_TRUE(bar);
  const auto pixel = shot.pixelAt({20, 40});
  EXPECT_NEAR(pixel.b, bar->blue() * 255, 3);
  EXPECT_NEAR(pixel.r, bar->red() * 255, 3);
  EXPECT_GT(shot.pixelAt({187, 400}).r, 200);  // a server page keeps its own white
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, ProgressWebViewLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

class ProgressWebView404Test : public ProgressWebViewBrowserTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProgressWebView404Test, ARefusedConnectionShowsThe404ViewUntilTheNextLoad) {
  // The 404 view's line is grey.
  keepFixedColours({ColorTool::colorFromHex(0xFF888888)});
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  const auto refused = testkit::FakeServer::refusedURL() + "/page";
  open(refused);
  ASSERT_TRUE(waitFor([&] { return fourZeroFourShown(); }));
  EXPECT_TRUE(page->progressBar()->isHidden());

  auto shot = screenshot(GetParam() == ThemeModeNight ? "404-night" : "404");
  auto picture = shot.image("icon_fourzerofour");
  auto text = shot.text("Oops!你的网络已被外星人入侵");
  ASSERT_TRUE(picture);
  ASSERT_TRUE(text);
  const auto view = testkit::frameOnScreen(*page->view());
  EXPECT_NEAR(picture->frame.midX(), view.midX(), 1);
  EXPECT_NEAR(text->frame.midX(), view.midX(), 1);
  EXPECT_NEAR(picture->frame.minY() + 150, view.midY(), 1);
  EXPECT_LT(picture->frame.maxY(), text->frame.minY());
  // The whole line is drawn, centred where the 15-point line box of the view stands.
  const auto line = platform::measureText("Oops!你的网络已被外星人入侵", platform::UIFont::systemFontOfSize(15), {250, 99999});
  EXPECT_GE(text->frame.height(), std::floor(line.height));
  EXPECT_NEAR(text->frame.midY(), picture->frame.minY() + 285 + 7.5, 1);

  page->loadUrl(server.url("/page"));
  EXPECT_FALSE(fourZeroFourShown());
  ASSERT_TRUE(shows(server.url("/page")));
  EXPECT_FALSE(fourZeroFourShown());
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, ProgressWebView404Test, ::testing::Values(ThemeModeDay, ThemeModeNight));

TEST_F(ProgressWebViewBrowserTest, AnOrderLinkOfAStorePageShowsThePaymentAlertOverThePage) {
  server.on("GET", "/course/show/101").contentType(kHtml).body(R"(<!doctype html>
      <meta name="viewport" content="width=device-width">
      <h1 style="margin-top:60px">高考数学冲刺课</h1>
      <a id="pay" href="iospay://orderid=order_101&value=alipay&successURL=)" + server.url("/paid") + R"(">支付宝购买</a>)");
  server.on("GET", "/payment/pingpp/pay").json({{"charge", {{"id", "ch_1"}, {"channel", "alipay"}, {"amount", 9900}}}});
  // A payment client error the screen is not told of: the alert stays for the student to answer.
  platform::PaymentClient::sharedInstance().scriptOutcome({"fail", platform::PaymentError{12}});
  open(server.url("/course/show/101"));
  ASSERT_TRUE(shows(server.url("/course/show/101")));
  click("pay");
  ASSERT_TRUE(waitFor([&] { return page->alertView() && page->alertView()->isVisible(); }));
  loop().advance(0.3);
  EXPECT_EQ(page->webView()->URL(), server.url("/course/show/101"));
  EXPECT_EQ(platform::PaymentClient::sharedInstance().charges().size(), 1u);

  auto shot = screenshot("payment_alert");
  ASSERT_TRUE(shot.text("集合"));
  auto title = shot.text("付款状态");
  auto paid = shot.text("付款成功");
  auto notPaid = shot.text("付款失败");
  ASSERT_TRUE(title);
  ASSERT_TRUE(paid);
  ASSERT_TRUE(notPaid);
  EXPECT_NEAR(title->frame.midX(), 187.5, 1);
  EXPECT_LT(title->frame.maxY(), paid->frame.minY());
  // Over the page, which fills the view under the bar.
  const auto pageFrame = testkit::frameOnScreen(*page->webView());
  EXPECT_TRUE(pageFrame.contains(title->frame.center()));

  testkit::tap(*page->alertView()->buttonViewAtIndex(1));
  loop().advance(0.3);
  EXPECT_FALSE(page->alertView()->isVisible());
  EXPECT_EQ(page->webView()->URL(), server.url("/course/show/101"));
}

}  // namespace
}  // namespace zelvo
