#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/progress_view.h"
#include "platform/web_view/wk_web_view.h"
#include "src/core/model/dispatch_timer.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/outside/pingpp_pay.h"
#include "src/web/zelvo_web_view.h"
#include "src/web/zv_web_view_protocol.h"

namespace zelvo {

// The screen that shows one page of the server, titled by its opener: the page loads with the
// app's request headers, a thin bar follows its progress, a failed load shows the 404 view, and
// special links go their own way (store links to the system, "reload" back to the screen's page,
// "iospay" to the payment of an order on the own server's pages). Where the platform has the
// newer web view the screen makes one; otherwise it runs on the classic one of its builder.
class ProgressWebViewController : public BaseThemableController,
                                  public platform::WKNavigationDelegate,
                                  public platform::WKUIDelegate,
                                  public platform::UIWebViewDelegate,
                                  public platform::UIAlertViewDelegate,
                                  public PayCallback,
                                  public WebViewProtocolDelegate {
 public:
  static std::shared_ptr<ProgressWebViewController> newInstance() { return newInstance<ProgressWebViewController>(); }
  template <class Screen>
  static std::shared_ptr<Screen> newInstance() {
    auto screen = BaseThemableController::newInstance<Screen>();
    screen->usesClassicWebView_ = !platform::WKWebView::isAvailable();
    return screen;
  }

  const std::optional<std::string>& url() const { return url_; }
  void setUrl(std::optional<std::string> url) { url_ = std::move(url); }

  // The newer web view, or nothing on the classic branch.
  const std::shared_ptr<platform::WKWebView>& webView() const { return webView_; }
  // The classic web view of the builder, or nothing on the newer branch.
  const std::shared_ptr<ZelvoWebView>& classicWebView() const { return classicWebView_; }
  const std::shared_ptr<platform::UIProgressView>& progressBar() const { return progressBar_; }
  // Only the classic branch has one.
  const std::shared_ptr<platform::UIActivityIndicatorView>& indicator() const { return indicator_; }
  const std::shared_ptr<DispatchTimer>& progressTimer() const { return progressTimer_; }
  const std::shared_ptr<platform::UIView>& fourZeroFourView() const { return fourZeroFourView_; }
  // The shared payment wrapper, whose results go to the screen that loaded last.
  PingppPay& pingInstance() const { return PingppPay::sharedPingPay(); }
  // The payment-status alert and the "successURL" of the last payment.
  const std::shared_ptr<platform::UIAlertView>& alertView() const { return alertView_; }
  const std::optional<std::string>& lastCallbackUrl() const { return lastCallbackUrl_; }

  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;
  // One page back while there is one; else closes a screen pushed with the tab bar hidden.
  void dismiss(bool animated, std::function<void()> completion = nullptr) override;

  void loadUrl(const std::string& url);
  void animateShowProgress();
  void animateHideProgress();

  platform::WKNavigationActionPolicy webViewDecidePolicyForNavigationAction(
      platform::WKWebView& webView, const platform::WKNavigationAction& action) override;
  void webViewDidFinishNavigation(platform::WKWebView& webView) override;
  void webViewDidFailNavigation(platform::WKWebView& webView, const platform::WebLoadError& error) override;
  void webViewDidFailProvisionalNavigation(platform::WKWebView& webView, const platform::WebLoadError& error) override;

  bool webViewShouldStartLoadWithRequest(platform::UIWebView& webView, const platform::WebNavigation& request,
                                         platform::WebNavigationType navigationType) override;
  void webViewDidFinishLoad(platform::UIWebView& webView) override;
  void webViewDidFailLoadWithError(platform::UIWebView& webView, const platform::WebLoadError& error) override;

  void webViewProtocolDidReceiveNewRequest(ZVWebViewProtocol&, const platform::HttpRequest&, std::int64_t) override {}
  // While the page loads, the bar shows the share of its requests answered.
  void webViewProtocolDidFinishedForRequest(ZVWebViewProtocol& protocol, const platform::HttpRequest& request,
                                            std::int64_t finishedCount, std::int64_t totalCount) override;

  // A toast for every result, then for a payment the page it names, without the app's headers.
  void payment(PingppPay& pay, std::int64_t result, const std::optional<nlohmann::json>& extra) override;
  // "付款成功" loads the last callback page with the app's headers; "付款失败" nothing.
  void alertViewDidDismissWithButtonIndex(platform::UIAlertView& alertView, std::int64_t buttonIndex) override;

 protected:
  bool usesClassicWebView() const { return usesClassicWebView_; }
  // The address of the document the web view shows.
  std::string shownAddress() const;
  bool canGoBack() const;
  // The link rules shared by both web views: whether the navigation may load.
  virtual bool decideNavigation(const platform::WebNavigation& request, bool linkActivated);
  // An "iospay" link, acted on only from a page of the own server.
  void startPaymentFromPage(const std::string& link);
  // Whether the payment-status alert follows a charge that came.
  virtual bool confirmsPayments() const { return true; }

 private:
  void buildClassicViews();
  void buildNewerViews();
  void buildFourZeroFourView();
  void showFourZeroFour(bool shown);
  void restartProgressTimer();
  // Cancels a held timer and hides the bar; false when none was held.
  bool stopProgressTimer();
  void chargeAnswered(std::int64_t statusCode);

  bool usesClassicWebView_ = false;
  std::optional<std::string> url_;
  std::shared_ptr<platform::WKWebView> webView_;
  std::shared_ptr<ZelvoWebView> classicWebView_;
  std::shared_ptr<platform::UIProgressView> progressBar_;
  std::shared_ptr<platform::UIActivityIndicatorView> indicator_;
  std::shared_ptr<DispatchTimer> progressTimer_;
  std::shared_ptr<platform::UIView> fourZeroFourView_;
  std::shared_ptr<platform::UIAlertView> alertView_;
  std::optional<std::string> lastCallbackUrl_;
};

}  // namespace zelvo
