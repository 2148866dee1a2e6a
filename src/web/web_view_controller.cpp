/*
 * Shows a page or given HTML in a classic web view with a progress bar and a share panel. A
 * navigation lacking a "Referer" is refused and loaded again through loadRequestForUrl, which adds
 * the app's headers; the first load of local content is let through once without that.
 */
#include "src/web/web_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/foundation/url.h"
#include "src/outside/sns_share_grid.h"

namespace zelvo {

namespace {
constexpr std::int32_t kShareGridStyle = 3;

// The browser gives an address that ends after its host the path "/", as a bare global host.
std::string withRootPath(const std::string& address) {
  auto parts = platform::parseURL(address);
  return parts && parts->path.empty() && !parts->query && !parts->fragment ? address + "/" : address;
}
}  // namespace

void WebViewController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  webView_ = view()->addSubview<ZelvoWebView>(getFrameForContent());

  // Attached and given its delegates before the load below, so that the first navigation is
  // decided and followed too.
  progressProxy_ = std::make_shared<platform::WebViewProgress>();
  progressProxy_->attach(*webView_);
  auto self = sharedAs<WebViewController>();
  progressProxy_->setWebViewProxyDelegate(self);
  progressProxy_->setProgressDelegate(self);

  const auto& frame = webView_->frame();
  progressView_ = view()->addSubview<platform::UIProgressView>(
      platform::CGRect{frame.origin, {frame.width(), platform::UIProgressView::kHeight}});

  if (type_ == kPageType) {
    loadRequestForUrl(url_);
  } else if (type_ == kLocalContentType) {
    // Set before the load, which may ask webViewShouldStartLoadWithRequest at once.
    sparesLocalLoad_ = true;
    webView_->loadHTMLString(localContent_, url_);
  }
}

void WebViewController::loadRequestForUrl(const std::string& url) {
  // The web view puts every header of RequestHeaders on the request, "Referer" among them.
  webView_->loadRequest({url, {}});
}

void WebViewController::shareButtonClick() {
  sharePanel_ = std::make_shared<GridLayoutView>(SnsShareGrid::items(), kShareGridStyle);
  sharePanel_->setDelegate(sharedAs<WebViewController>());
  sharePanel_->show();
}

void WebViewController::gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) {
  auto entity = std::make_shared<SnsShareEntity>();
  entity->setCategory(SnsShareEntity::kWebPage);
  entity->setImageName(std::string("icon.png"));
  entity->setTitle(std::string("分享"));
  entity->setTextContent(urlTitle_);
  entity->setDesc(urlTitle_);
  entity->setUrlContent(url_);
  SnsShareGrid::shareAtPosition(position, entity);
  grid.dismiss();
}

void WebViewController::backButtonClick() {
  // With history left the page steps back; otherwise the base class handles the button.
  if (shouldInterceptBackButton_ && webView_ && webView_->canGoBack()) {
    webView_->goBack();
    return;
  }
  BaseThemeController::backButtonClick();
}

bool WebViewController::webViewShouldStartLoadWithRequest(platform::UIWebView&, const platform::WebNavigation& request,
                                                          platform::WebNavigationType) {
  if (sparesLocalLoad_ && withRootPath(request.url) == withRootPath(url_)) {
    sparesLocalLoad_ = false;
    return true;
  }
  // This ends the round: the repeated request carries the header and passes.
  if (request.header("Referer")) return true;
  // Asked again, shortly, with the app's headers, which carry a "Referer".
  platform::RunLoop::main().dispatchAsync([weak = weakAs<WebViewController>(), url = request.url] {
    if (auto self = weak.lock()) self->loadRequestForUrl(url);
  });
  return false;
}

void WebViewController::webViewProgress(platform::WebViewProgress&, double value) {
  progressView_->setProgress(value, true);
}

}  // namespace zelvo
