/*
 * Runs one web page in either of two web views and turns their callbacks into one behaviour.
 * viewDidLoad builds the views and loads the address; each navigation then goes through
 * decideNavigation, which lets it load, hands it to the system, reloads the screen's page or
 * starts a payment. The newer view's bar is fed by a timer, the classic one's by request counts. A
 * payment reports twice: chargeAnswered tells that the charge came, and payment() brings its
 * result. Callbacks that may come late hold the screen weakly.
 */
#include "src/web/progress_web_view_controller.h"

#include <algorithm>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/url_opener.h"
#include "platform/graphics/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/web/url_cache.h"
#include "src/core/model/color_tool.h"
#include "src/core/net/host_provider.h"
#include "src/core/net/request_headers.h"
#include "src/frame/screen_classes.h"
#include "src/web/pay_link.h"

namespace zelvo {

using platform::CGRect;
using platform::WKNavigationActionPolicy;

namespace {

constexpr double kProgressInterval = 0.2;
constexpr double kBarHeight = 5;
constexpr double kStatusBarHeight = 20;
constexpr const char* kClearPageScript = "document.body.innerHTML='';";

// The 404 view: a picture over one line of text, centred in the screen's view.
constexpr double kFourZeroFourWidth = 250;
constexpr double kFourZeroFourHeight = 300;
constexpr double kFourZeroFourTextTop = 285;
constexpr double kFourZeroFourTextHeight = 15;
constexpr std::uint32_t kFourZeroFourTextColor = 0xFF888888;
constexpr const char* kFourZeroFourText = "Oops!你的网络已被外星人入侵";

// The text before the first ":", lower-cased; "" when there is none.
std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  return colon == std::string::npos ? std::string() : platform::lowercased(std::string_view(url).substr(0, colon));
}

// The buttons of the payment-status alert.
constexpr std::int64_t kPaidButton = 0;
constexpr std::int64_t kNotPaidButton = 1;

// Codes outside 0 to 6 have no text, and payment() then stops without a toast or a page. The
// channel name is used by codes 4 to 6 only.
std::optional<std::string> paymentResultText(std::int64_t result, const std::string& channelName) {
  switch (result) {
    case 0: return "支付成功";
    case 1: return "支付失败";
    case 2: return "网络错误";
    case 3: return "余额不足";
    case 4: return "已取消" + channelName + "支付";
    case 5: return channelName + "没有安装";
    case 6: return channelName + "支付不支持";
    default: return std::nullopt;
  }
}

bool isWebAddress(const std::string& url) {
  auto scheme = schemeOf(url);
  return scheme == "http" || scheme == "https";
}

// Openers that cannot see the class give the page's address as {"url": ...}.
std::shared_ptr<ProgressWebViewController> newInstanceWithParams(const nlohmann::json& params) {
  auto page = ProgressWebViewController::newInstance();
  // A missing or non-string "url" leaves the address unset, and viewDidLoad then starts no load.
  if (const auto& url = platform::fieldOf(params, "url"); url.is_string()) page->setUrl(platform::stringValue(url).value_or(""));
  return page;
}

}  // namespace

ZELVO_SCREEN_WITH_PARAMS(ProgressWebViewController, newInstanceWithParams)

void ProgressWebViewController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  if (usesClassicWebView_) {
    buildClassicViews();
  } else {
    buildNewerViews();
  }
  // Both builders have made the bar by now; the lines from here on use it without a check.
  progressBar_->setProgress(0);
  pingInstance().setPayCallbackDelegate(sharedAs<ProgressWebViewController>());
  ZVWebViewProtocol::addStaticDelegate(sharedAs<ProgressWebViewController>());
  if (url_ && !url_->empty()) loadUrl(*url_);
  animateShowProgress();
  // Hidden until a navigation in the newer web view is decided, which shows it again.
  progressBar_->setHidden(true);
  // Added last, so it lies over the page and the bar. The load above has already run by then,
  // which is why showFourZeroFour checks that the view exists.
  buildFourZeroFourView();
}

// The builder of the classic branch: the page over the whole view, the bar at its top, the
// indicator at its centre.
void ProgressWebViewController::buildClassicViews() {
  const auto bounds = view()->bounds();
  classicWebView_ = std::make_shared<ZelvoWebView>(bounds);
  classicWebView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                       platform::UIViewAutoresizingFlexibleHeight);
  view()->addSubview(classicWebView_);
  progressBar_ = std::make_shared<platform::UIProgressView>(CGRect::make(0, 0, bounds.width(), kBarHeight));
  progressBar_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  view()->addSubview(progressBar_);
  indicator_ = std::make_shared<platform::UIActivityIndicatorView>(platform::UIActivityIndicatorViewStyle::Gray);
  // Sized before it is centred, so the centre is set for the final size.
  indicator_->sizeToFit();
  indicator_->setCenter({bounds.midX(), bounds.midY()});
  view()->addSubview(indicator_);
  classicWebView_->setDelegate(sharedAs<ProgressWebViewController>());
}

// The page's height is worked out from the screen, not from the view: on a 667-point screen with a
// 44-point navigation bar it is 667 - 20 - 44 = 603, and without a navigation controller 647.
void ProgressWebViewController::buildNewerViews() {
  const double barHeight = navigationController() ? navigationController()->navigationBar()->frame().height() : 0;
  const double height = platform::UIScreen::mainScreen().bounds().height() - kStatusBarHeight - barHeight;
  webView_ = view()->addSubview<platform::WKWebView>(CGRect::make(0, 0, view()->bounds().width(), height));
  progressBar_ = view()->addSubview<platform::UIProgressView>(CGRect::make(0, 0, getContentFrame().width(), kBarHeight));
  auto self = sharedAs<ProgressWebViewController>();
  webView_->setNavigationDelegate(self);
  webView_->setUIDelegate(self);
}

// In a view of 320 by 568 the box of 250 by 300 stands at x = 160 - 125 = 35 and y = 284 - 150 =
// 134. It stays hidden until a load fails.
void ProgressWebViewController::buildFourZeroFourView() {
  const auto bounds = view()->bounds();
  fourZeroFourView_ = std::make_shared<platform::UIView>(
      CGRect::make(bounds.width() / 2 - kFourZeroFourWidth / 2, bounds.height() / 2 - kFourZeroFourHeight / 2,
                   kFourZeroFourWidth, kFourZeroFourHeight));
  auto picture = std::make_shared<platform::UIImageView>(CGRect::make(0, 0, kFourZeroFourWidth, kFourZeroFourWidth));
  picture->setImage(platform::UIImage::imageNamed("icon_fourzerofour"));
  fourZeroFourView_->addSubview(picture);
  auto text = std::make_shared<platform::UILabel>();
  text->setTextColor(ColorTool::colorFromHex(kFourZeroFourTextColor));
  text->setFont(platform::UIFont::systemFontOfSize(15));
  text->setTextAlignment(platform::NSTextAlignment::Center);
  text->setText(kFourZeroFourText);
  // The line is taller than its 15-point box: the box grows about its own middle, so the
  // line is drawn whole where the box stands.
  const double lineHeight = std::max(kFourZeroFourTextHeight, text->sizeThatFits({kFourZeroFourWidth, 0}).height);
  // An 18-point line gets the top 285 + (15 - 18) / 2 = 283.5 and the bottom 301.5, so its middle
  // stays at 292.5.
  text->setFrame(CGRect::make(0, kFourZeroFourTextTop + (kFourZeroFourTextHeight - lineHeight) / 2,
                              kFourZeroFourWidth, lineHeight));
  fourZeroFourView_->addSubview(text);
  // Centred in the view whatever size it is given later.
  fourZeroFourView_->setAutoresizingMask(
      platform::UIViewAutoresizingFlexibleLeftMargin | platform::UIViewAutoresizingFlexibleRightMargin |
      platform::UIViewAutoresizingFlexibleTopMargin | platform::UIViewAutoresizingFlexibleBottomMargin);
  fourZeroFourView_->setHidden(true);
  view()->addSubview(fourZeroFourView_);
}

void ProgressWebViewController::showFourZeroFour(bool shown) {
  if (fourZeroFourView_) fourZeroFourView_->setHidden(!shown);
}

// Every load by this method takes down the 404 view first, so a new attempt is not covered by the
// last failure. Before the views are built it loads nothing.
void ProgressWebViewController::loadUrl(const std::string& url) {
  showFourZeroFour(false);
  // The web views put every header of RequestHeaders on the request: the classic one itself,
  // the newer one through the headers given here.
  platform::WebRequest request{url, {}};
  if (webView_) {
    // The block writes into the local request by reference, and the request is loaded on the next
    // line, so the headers have to be gathered within this call.
    RequestHeaders::accessAllHeadersWithBlock(
        [&request](const std::string& name, const std::string& value) { request.headers.emplace_back(name, value); });
    webView_->loadRequest(request);
  } else if (classicWebView_) {
    classicWebView_->loadRequest(request);
  }
}

void ProgressWebViewController::animateShowProgress() {
  if (indicator_) indicator_->startAnimating();
}

void ProgressWebViewController::animateHideProgress() {
  if (indicator_) indicator_->stopAnimating();
}

// Asks the web view and not url_, since links may have led away from the screen's own address;
// startPaymentFromPage relies on that. Empty while there is no web view.
std::string ProgressWebViewController::shownAddress() const {
  if (webView_) return webView_->URL();
  return classicWebView_ ? classicWebView_->url() : std::string();
}

bool ProgressWebViewController::canGoBack() const {
  if (webView_) return webView_->canGoBack();
  return classicWebView_ && classicWebView_->canGoBack();
}

// While the page has history this only steps back, and the completion is dropped without a call.
// It is not called either when the screen was not pushed with the tab bar hidden.
void ProgressWebViewController::dismiss(bool animated, std::function<void()> completion) {
  if (canGoBack()) {
    if (webView_) {
      webView_->goBack();
    } else {
      classicWebView_->goBack();
    }
    return;
  }
  if (hidesBottomBarWhenPushed()) BaseThemableController::dismiss(animated, std::move(completion));
}

// The special schemes are tested before the general ones, and each returns false because the link
// is acted on here instead of loaded. The scheme is already lower-cased, so "ITMS-apps:" matches
// too.
bool ProgressWebViewController::decideNavigation(const platform::WebNavigation& request, bool linkActivated) {
  const auto& url = request.url;
  const auto scheme = schemeOf(url);
  // A prefix test, so "itms-apps" and "itms-services" go to the system as well.
  if (scheme.starts_with("itms")) {
    platform::URLOpener::shared().openURL(url);
    return false;
  }
  if (scheme == "iospay") {
    startPaymentFromPage(url);
    return false;
  }
  if (scheme == "reload") {
    // Only the screen's own web address: a "reload" address there would be decided again for ever.
    if (url_ && isWebAddress(*url_)) loadUrl(*url_);
    return false;
  }
  // The classic web view is left to handle a phone link itself; in the newer one it falls through
  // to the opener below.
  if (usesClassicWebView_ && scheme == "tel") return true;
  // The prefix covers "https" too. Only a followed link wipes the counter and starts the
  // indicator; other web navigations, such as those loadUrl starts, pass without either.
  if (scheme.starts_with("http")) {
    if (linkActivated) {
      ZVWebViewProtocol::wipeOutCounter();
      animateShowProgress();
    }
    return true;
  }
  // Other schemes, such as "mailto", and addresses without a colon end here: the newer branch
  // hands them to the system, the classic one just refuses them.
  if (!usesClassicWebView_) platform::URLOpener::shared().openURL(url);
  return false;
}

void ProgressWebViewController::startPaymentFromPage(const std::string& link) {
  // Any page could start a charge with the login cookie: only the own server's pages may.
  if (!HostProvider::containsRemoteHost(shownAddress())) return;
  // The entity is made even for a link without pairs, so it can be dereferenced; canBeCharged then
  // turns down an order lacking its id or channel before anything is sent.
  auto entity = payEntityFromLink(link);
  if (!canBeCharged(*entity)) {
    showNegativeToastWithMessage("支付失败");
    return;
  }
  showPositiveToastWithMessage("正在提交");
  pingInstance().setSharedPayEntity(entity);
  showHUDProgressingBarWithTitle("获取中...");
  // The answer may come after the screen has gone. A weak reference keeps the request from holding
  // the screen alive, and a late answer is then dropped.
  auto weak = weakAs<ProgressWebViewController>();
  pingInstance().payWithEntity(
      entity, NetworkHandler::block([weak](const nlohmann::json&, std::int64_t statusCode, const auto&) {
        if (auto self = weak.lock()) self->chargeAnswered(statusCode);
      }));
  // Overwritten for each order sent, so the alert's paid button cannot load the page of an earlier
  // order.
  lastCallbackUrl_ = entity->callbackUrl();
}

// Status 200 means that the charge came, not that the order was paid, so the user is asked how it
// went. A subclass can leave the question out through confirmsPayments.
void ProgressWebViewController::chargeAnswered(std::int64_t statusCode) {
  if (statusCode != 200) {
    dismissHUDProgressingBarWithFailure("获取失败");
    return;
  }
  dismissHUDProgressingBarWithSuccess("完成");
  if (!confirmsPayments()) return;
  // The order of the two titles must match kPaidButton (0) and kNotPaidButton (1).
  alertView_ = std::make_shared<platform::UIAlertView>("付款状态", "付款状态...", sharedAs<ProgressWebViewController>(),
                                                       std::nullopt, std::vector<std::string>{"付款成功", "付款失败"});
  alertView_->show();
}

void ProgressWebViewController::alertViewDidDismissWithButtonIndex(platform::UIAlertView&, std::int64_t buttonIndex) {
  if (buttonIndex == kPaidButton && lastCallbackUrl_) loadUrl(*lastCallbackUrl_);
}

// The final result of a payment. It closes the question chargeAnswered may have put up, shows the
// text of the result and, only for result 0 with a callback address, loads that page.
void ProgressWebViewController::payment(PingppPay&, std::int64_t result, const std::optional<nlohmann::json>& extra) {
  // Closed as not paid whatever the result: as paid, alertViewDidDismissWithButtonIndex would load
  // the last callback page besides the one loaded below.
  if (alertView_) alertView_->dismissWithClickedButtonIndex(kNotPaidButton, true);
  // Used when no channel is named or its name is unknown: code 4 then reads "已取消应用支付".
  std::string name = "应用";
  // Stands for a missing extra, so both lookups below need no check of their own. It is static
  // because references into it are kept.
  static const nlohmann::json none;
  const nlohmann::json& sent = extra ? *extra : none;
  if (const auto& channel = platform::fieldOf(sent, "extra_channel"); channel.is_string()) {
    name = PingppPay::getNameFromChannel(platform::stringValue(channel).value_or("")).value_or(name);
  }
  auto text = paymentResultText(result, name);
  if (!text) return;
  showNegativeToastWithMessage(*text);
  const auto& callback = platform::fieldOf(sent, "extra_callback_url");
  if (result != 0 || !callback.is_string()) return;
  // A plain request: the classic view would otherwise add the app's headers itself.
  const platform::WebRequest request{platform::stringValue(callback).value_or(""), {}};
  if (webView_) {
    webView_->loadRequest(request);
  } else if (classicWebView_) {
    // Naming the base class passes over ZelvoWebView's own loadRequest.
    classicWebView_->platform::UIWebView::loadRequest(request);
  }
}

// Moves the bar by request counts: 3 of 4 gives 0.75, and 5 of 4 is held at 1. Counts that come
// while this screen's page is not loading are ignored, and a total of zero never reaches the
// division.
void ProgressWebViewController::webViewProtocolDidFinishedForRequest(ZVWebViewProtocol&, const platform::HttpRequest&,
                                                                     std::int64_t finishedCount,
                                                                     std::int64_t totalCount) {
  const bool loading = webView_ ? webView_->isLoading() : classicWebView_ && classicWebView_->isLoading();
  if (!loading || totalCount <= 0) return;
  progressBar_->setProgress(std::min(1.0, static_cast<double>(finishedCount) / static_cast<double>(totalCount)), true);
}

// --- The newer web view ---

void ProgressWebViewController::restartProgressTimer() {
  // Each navigation gets a new timer object in place of the old one;
  // webViewDecidePolicyForNavigationAction tells navigations apart by it.
  cancelDispatchTimer(progressTimer_);
  // The timer is held by the screen, so a strong reference in its tick would keep both alive.
  auto weak = weakAs<ProgressWebViewController>();
  auto tick = [weak] {
    auto self = weak.lock();
    if (self && self->webView_) self->progressBar_->setProgress(self->webView_->estimatedProgress(), true);
  };
  progressTimer_ = createDispatchTimer(kProgressInterval, platform::RunLoop::main(), tick);
  // Sets the bar at once instead of leaving the last page's progress on it until the first
  // interval has passed.
  tick();
  resumeDispatchTimer(progressTimer_);
}

// Dropping the pointer makes a second call do nothing, so several callbacks may end the same
// navigation.
bool ProgressWebViewController::stopProgressTimer() {
  if (!progressTimer_) return false;
  cancelDispatchTimer(progressTimer_);
  progressTimer_.reset();
  progressBar_->setHidden(true);
  return true;
}

// The timer and the bar start before the decision, so that a load begun inside it finds them
// running and can replace the timer with its own.
WKNavigationActionPolicy ProgressWebViewController::webViewDecidePolicyForNavigationAction(
    platform::WKWebView&, const platform::WKNavigationAction& action) {
  showFourZeroFour(false);
  restartProgressTimer();
  progressBar_->setHidden(false);
  // A "reload" link calls loadUrl within decideNavigation, and a decision made for that load
  // replaces progressTimer_. This copy shows whether that happened, and by keeping the old timer
  // alive it rules out a new one at the same address.
  const auto timer = progressTimer_;
  const bool linkActivated = action.navigationType == platform::WKNavigationType::LinkActivated;
  if (decideNavigation(action.request, linkActivated)) return WKNavigationActionPolicy::Allow;
  // Nothing loads: the bar ends as for a finished page, unless a load this decision started
  // has been decided meanwhile and holds the bar now.
  if (progressTimer_ == timer) stopProgressTimer();
  return WKNavigationActionPolicy::Cancel;
}

void ProgressWebViewController::webViewDidFinishNavigation(platform::WKWebView&) { stopProgressTimer(); }

void ProgressWebViewController::webViewDidFailNavigation(platform::WKWebView& webView, const platform::WebLoadError&) {
  stopProgressTimer();
  // Coming back along the history, the page that failed is not the last one.
  if (!webView.canGoForward()) showFourZeroFour(true);
}

// The page failed before its content began to arrive, so the 404 view comes up whatever the
// history holds, unlike in webViewDidFailNavigation.
void ProgressWebViewController::webViewDidFailProvisionalNavigation(platform::WKWebView&,
                                                                   const platform::WebLoadError&) {
  stopProgressTimer();
  showFourZeroFour(true);
}

// --- The classic web view ---

bool ProgressWebViewController::webViewShouldStartLoadWithRequest(platform::UIWebView&,
                                                                  const platform::WebNavigation& request,
                                                                  platform::WebNavigationType navigationType) {
  // No timer is started here: the classic bar moves by the request counts alone.
  showFourZeroFour(false);
  return decideNavigation(request, navigationType == platform::WebNavigationType::LinkClicked);
}

void ProgressWebViewController::webViewDidFinishLoad(platform::UIWebView&) {
  // Filled outright, since the counts need not have reached their total when the page is done.
  progressBar_->setProgress(1, true);
  animateHideProgress();
}

void ProgressWebViewController::webViewDidFailLoadWithError(platform::UIWebView&, const platform::WebLoadError&) {
  animateHideProgress();
  showFourZeroFour(true);
}

// --- Lifecycle ---

void ProgressWebViewController::viewDidDisappear(bool animated) {
  BaseThemableController::viewDidDisappear(animated);
  // The page is emptied first and the delegates are dropped after it; from then on the web view
  // asks this screen for no decisions and reports no loads to it.
  if (webView_) {
    webView_->evaluateJavaScript(kClearPageScript);
    webView_->setUIDelegate({});
    webView_->setNavigationDelegate({});
  } else if (classicWebView_) {
    classicWebView_->stringByEvaluatingJavaScriptFromString(kClearPageScript);
    classicWebView_->setDelegate({});
  }
  // This is the shared cache, so responses stored for other users of it go too.
  if (auto cache = platform::NSURLCache::sharedURLCache()) cache->removeAllCachedResponses();
}

void ProgressWebViewController::didReceiveMemoryWarning() {
  BaseThemableController::didReceiveMemoryWarning();
  // A warning may come before viewDidLoad has made either web view; nothing is reloaded then.
  if (webView_) {
    webView_->reload();
  } else if (classicWebView_) {
    classicWebView_->reload();
  }
}

}  // namespace zelvo
