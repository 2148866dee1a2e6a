/*
 * Relays a web view's delegate calls to a proxy delegate and its progress to a progress delegate.
 * attach connects it to the view; after that each event looks up its receiver anew through a weak
 * pointer, so one that is gone or was never set is passed over.
 */
#include "platform/web_view/web_view_progress.h"

namespace zelvo::platform {

// The object must already be owned by a shared_ptr: otherwise weak_from_this is empty and neither
// events nor progress arrive. The view's earlier delegate is replaced, not adopted as the proxy,
// so the proxy has to be set separately.
void WebViewProgress::attach(UIWebView& view) {
  view.setDelegate(weak_from_this());
  // The view keeps the observation; it ends with the view.
  view.addObserver("estimatedProgress", [weak = weak_from_this(), &view] {
    // The weak pointer keeps the view's observation from holding this object alive.
    if (auto self = weak.lock()) self->report(view.estimatedProgress());
  });
}

void WebViewProgress::report(double value) {
  if (auto delegate = progressDelegate()) delegate->webViewProgress(*this, value);
}

bool WebViewProgress::webViewShouldStartLoadWithRequest(UIWebView& webView, const WebNavigation& request,
                                                        WebNavigationType navigationType) {
  // Without a proxy the navigation loads, the same answer as the delegate's default.
  auto delegate = webViewProxyDelegate();
  return delegate ? delegate->webViewShouldStartLoadWithRequest(webView, request, navigationType) : true;
}

void WebViewProgress::webViewDidStartLoad(UIWebView& webView) {
  if (auto delegate = webViewProxyDelegate()) delegate->webViewDidStartLoad(webView);
}

void WebViewProgress::webViewDidFinishLoad(UIWebView& webView) {
  if (auto delegate = webViewProxyDelegate()) delegate->webViewDidFinishLoad(webView);
}

void WebViewProgress::webViewDidFailLoadWithError(UIWebView& webView, const WebLoadError& error) {
  if (auto delegate = webViewProxyDelegate()) delegate->webViewDidFailLoadWithError(webView, error);
}

void WebViewProgress::webViewDidReceiveMessage(UIWebView& webView, const nlohmann::json& data, BridgeReply reply) {
  if (auto delegate = webViewProxyDelegate()) delegate->webViewDidReceiveMessage(webView, data, std::move(reply));
}

void WebViewProgress::webViewDidPullPastBottom(UIWebView& webView, double distance) {
  if (auto delegate = webViewProxyDelegate()) delegate->webViewDidPullPastBottom(webView, distance);
}

void WebViewProgress::webViewDidPullPastTop(UIWebView& webView, double distance) {
  if (auto delegate = webViewProxyDelegate()) delegate->webViewDidPullPastTop(webView, distance);
}

}  // namespace zelvo::platform
