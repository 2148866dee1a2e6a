#include "platform/web_view/web_view.h"

#include "platform/ui/screen.h"

namespace zelvo::platform {

// Passes the host's reports on to the view's delegate. Owned by the view; the host holds it
// weakly, so nothing arrives once the view is gone.
class UIWebView::HostEvents : public PageHostDelegate {
 public:
  explicit HostEvents(UIWebView& view) : view_(view) {}

  bool pageHostShouldStartNavigation(PageHost&, const WebNavigation& navigation) override {
    auto delegate = view_.delegate();
    return !delegate ||
           delegate->webViewShouldStartLoadWithRequest(view_, navigation, navigation.type);
  }
  void pageHostDidStartLoad(PageHost&) override {
    if (auto delegate = view_.delegate()) delegate->webViewDidStartLoad(view_);
  }
  void pageHostDidFinishLoad(PageHost&) override {
    if (auto delegate = view_.delegate()) delegate->webViewDidFinishLoad(view_);
  }
  void pageHostDidFailLoad(PageHost&, const WebLoadError& error) override {
    if (auto delegate = view_.delegate()) delegate->webViewDidFailLoadWithError(view_, error);
  }
  void pageHostDidReceiveMessage(PageHost&, const nlohmann::json& data,
                                 BridgeReply reply) override {
    if (auto delegate = view_.delegate()) {
      delegate->webViewDidReceiveMessage(view_, data, std::move(reply));
    }
  }

 private:
  UIWebView& view_;
};

UIWebView::UIWebView() : UIWebView(CGRect{}) {}

UIWebView::UIWebView(const CGRect& frame)
    : UIView(frame), host_(makePageHost()), events_(std::make_shared<HostEvents>(*this)) {
  host_->setDelegate(events_);
  updateViewport();
}

UIWebView::~UIWebView() = default;

void UIWebView::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  updateViewport();
}

void UIWebView::setBounds(const CGRect& bounds) {
  UIView::setBounds(bounds);
  updateViewport();
}

void UIWebView::updateViewport() {
  if (host_) host_->setViewport(bounds().size, UIScreen::mainScreen().scale());
}

void UIWebView::loadRequest(const WebRequest& request) { host_->loadRequest(request); }

void UIWebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  host_->loadHTMLString(html, baseURL);
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  return host_->evaluateScriptAndWait(script);
}

}  // namespace zelvo::platform
