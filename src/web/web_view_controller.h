#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/progress_view.h"
#include "platform/web_view/web_view_progress.h"
#include "src/controls/grid_layout_view.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/web/zelvo_web_view.h"

namespace zelvo {

// The older web page screen: a server page requested with the app's headers (type 1), or an
// HTML text of the opener (type 0), under a thin load-progress bar. Every page request it lets
// through carries the app's headers: a navigation without a "Referer" is stopped and requested
// again with them. Its pages get no bridge.
class WebViewController : public BaseThemeController,
                          public GridLayoutViewDelegate,
                          public platform::UIWebViewDelegate,
                          public platform::WebViewProgressDelegate {
 public:
  static constexpr std::int64_t kLocalContentType = 0;
  static constexpr std::int64_t kPageType = 1;

  std::int64_t type() const { return type_; }
  void setType(std::int64_t type) { type_ = type; }
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& localContent() const { return localContent_; }
  void setLocalContent(std::string content) { localContent_ = std::move(content); }
  const std::string& urlTitle() const { return urlTitle_; }
  void setUrlTitle(std::string title) { urlTitle_ = std::move(title); }
  // Kept for the opener; no share button is shown.
  bool shouldEnableShareButton() const { return shouldEnableShareButton_; }
  void setShouldEnableShareButton(bool enable) { shouldEnableShareButton_ = enable; }
  bool shouldInterceptBackButton() const { return shouldInterceptBackButton_; }
  void setShouldInterceptBackButton(bool intercept) { shouldInterceptBackButton_ = intercept; }

  const std::shared_ptr<ZelvoWebView>& webView() const { return webView_; }
  const std::shared_ptr<platform::UIProgressView>& progressView() const { return progressView_; }
  const std::shared_ptr<platform::WebViewProgress>& progressProxy() const { return progressProxy_; }
  const std::shared_ptr<GridLayoutView>& sharePanel() const { return sharePanel_; }

  void viewDidLoad() override;
  // With interception, one page back while there is one; otherwise the screen closes.
  void backButtonClick() override;
  // Loads the address with the app's headers.
  void loadRequestForUrl(const std::string& url);
  // Offers the page to the channels; no control of the screen calls it.
  void shareButtonClick();
  void gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) override;

  // The header rule.
  bool webViewShouldStartLoadWithRequest(platform::UIWebView& webView, const platform::WebNavigation& request,
                                         platform::WebNavigationType navigationType) override;
  void webViewProgress(platform::WebViewProgress& progress, double value) override;

 private:
  std::int64_t type_ = kPageType;
  std::string url_;
  std::string localContent_;
  std::string urlTitle_;
  bool shouldEnableShareButton_ = false;
  bool shouldInterceptBackButton_ = false;
  // The HTML text's own load at its base address, which the header rule lets through once.
  bool sparesLocalLoad_ = false;

  std::shared_ptr<ZelvoWebView> webView_;
  std::shared_ptr<platform::UIProgressView> progressView_;
  std::shared_ptr<platform::WebViewProgress> progressProxy_;
  std::shared_ptr<GridLayoutView> sharePanel_;
};

}  // namespace zelvo
