#pragma once

#include <memory>

#include "platform/web_view/web_view.h"

namespace zelvo::platform {

class WebViewProgress;

class WebViewProgressDelegate {
 public:
  virtual ~WebViewProgressDelegate() = default;
  // The load's estimated progress, 0 to 1.
  virtual void webViewProgress(WebViewProgress& progress, double value) {}
};

// Sits between a web view and its screen as the web view's delegate: every event goes on to
// webViewProxyDelegate unchanged, and each change of the load's progress goes to
// progressDelegate.
class WebViewProgress : public UIWebViewDelegate, public std::enable_shared_from_this<WebViewProgress> {
 public:
  // Becomes the view's delegate and follows its progress.
  void attach(UIWebView& view);

  std::shared_ptr<UIWebViewDelegate> webViewProxyDelegate() const { return proxyDelegate_.lock(); }
  void setWebViewProxyDelegate(std::weak_ptr<UIWebViewDelegate> delegate) { proxyDelegate_ = std::move(delegate); }
  std::shared_ptr<WebViewProgressDelegate> progressDelegate() const { return progressDelegate_.lock(); }
  void setProgressDelegate(std::weak_ptr<WebViewProgressDelegate> delegate) { progressDelegate_ = std::move(delegate); }

  bool webViewShouldStartLoadWithRequest(UIWebView& webView, const WebNavigation& request,
                                         WebNavigationType navigationType) override;
  void webViewDidStartLoad(UIWebView& webView) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  void webViewDidFailLoadWithError(UIWebView& webView, const WebLoadError& error) override;
  void webViewDidReceiveMessage(UIWebView& webView, const nlohmann::json& data, BridgeReply reply) override;
  void webViewDidPullPastBottom(UIWebView& webView, double distance) override;
  void webViewDidPullPastTop(UIWebView& webView, double distance) override;

 private:
  void report(double value);

  std::weak_ptr<UIWebViewDelegate> proxyDelegate_;
  std::weak_ptr<WebViewProgressDelegate> progressDelegate_;
};

}  // namespace zelvo::platform
