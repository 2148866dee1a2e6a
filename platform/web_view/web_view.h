#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/view.h"
#include "platform/web/page_host.h"

namespace zelvo::platform {

class UIWebView;

// What a web view reports, on the main thread. Every operation has an empty default; the
// default decision lets every navigation load.
class UIWebViewDelegate {
 public:
  virtual ~UIWebViewDelegate() = default;
  virtual bool webViewShouldStartLoadWithRequest(UIWebView& webView, const WebNavigation& request,
                                                 WebNavigationType navigationType) {
    return true;
  }
  virtual void webViewDidStartLoad(UIWebView& webView) {}
  virtual void webViewDidFinishLoad(UIWebView& webView) {}
  virtual void webViewDidFailLoadWithError(UIWebView& webView, const WebLoadError& error) {}
  // A bridge message of a page of the web bundle, with the callback that answers it.
  virtual void webViewDidReceiveMessage(UIWebView& webView, const nlohmann::json& data,
                                        BridgeReply reply) {}
};

// The classic web view: a view showing one page of the browser engine, sized to its frame at
// the screen's scale.
class UIWebView : public UIView {
 public:
  UIWebView();
  explicit UIWebView(const CGRect& frame);
  ~UIWebView() override;

  void setFrame(const CGRect& frame) override;
  void setBounds(const CGRect& bounds) override;

  std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UIWebViewDelegate> delegate) { delegate_ = std::move(delegate); }

  virtual void loadRequest(const WebRequest& request);
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  // The script's result as text; "" on an error or when no page is open.
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

  std::string url() const { return host_->url(); }
  bool isLoading() const { return host_->isLoading(); }
  PageHost& pageHost() const { return *host_; }

 private:
  class HostEvents;
  void updateViewport();

  std::shared_ptr<PageHost> host_;
  std::shared_ptr<HostEvents> events_;
  std::weak_ptr<UIWebViewDelegate> delegate_;
};

}  // namespace zelvo::platform
