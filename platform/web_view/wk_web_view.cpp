/*
 * Wraps a classic web view and retells its events in the terms of a navigation delegate. The inner
 * page fills this view and does the loading and drawing; PageEvents sits in its delegate slot,
 * translates navigation types and decisions, and splits failures by whether the document was
 * committed. Progress changes are passed on under the same key.
 */
#include "platform/web_view/wk_web_view.h"

#include "platform/foundation/device_profile.h"
#include "platform/foundation/json_values.h"

namespace zelvo::platform {

namespace {

constexpr double kFirstVersion = 8.0;

// Translates by name, not by number. Other leaves the switch and shares the final return with any
// value not listed.
WKNavigationType navigationTypeOf(WebNavigationType type) {
  switch (type) {
    case WebNavigationType::LinkClicked: return WKNavigationType::LinkActivated;
    case WebNavigationType::FormSubmitted: return WKNavigationType::FormSubmitted;
    case WebNavigationType::BackForward: return WKNavigationType::BackForward;
    case WebNavigationType::Reload: return WKNavigationType::Reload;
    case WebNavigationType::FormResubmitted: return WKNavigationType::FormResubmitted;
    case WebNavigationType::Other: break;
  }
  return WKNavigationType::Other;
}

}  // namespace

// The inner page's delegate: tells the view's navigation delegate. Owned by the view.
class WKWebView::PageEvents : public UIWebViewDelegate {
 public:
  explicit PageEvents(WKWebView& view) : view_(view) {}

  bool webViewShouldStartLoadWithRequest(UIWebView&, const WebNavigation& request,
                                         WebNavigationType type) override {
    auto delegate = view_.navigationDelegate();
    // With no delegate everything loads; with one, any answer but Allow stops the navigation.
    if (!delegate) return true;
    return delegate->webViewDecidePolicyForNavigationAction(view_, {request, navigationTypeOf(type)}) ==
           WKNavigationActionPolicy::Allow;
  }
  void webViewDidStartLoad(UIWebView&) override {
    if (auto delegate = view_.navigationDelegate()) delegate->webViewDidStartProvisionalNavigation(view_);
  }
  void webViewDidFinishLoad(UIWebView&) override {
    if (auto delegate = view_.navigationDelegate()) delegate->webViewDidFinishNavigation(view_);
  }
  void webViewDidFailLoadWithError(UIWebView&, const WebLoadError& error) override {
    auto delegate = view_.navigationDelegate();
    if (!delegate) return;
    // Provisional means the document had not been committed yet; a later failure concerns a page
    // that was already showing.
    if (error.provisional) {
      delegate->webViewDidFailProvisionalNavigation(view_, error);
    } else {
      delegate->webViewDidFailNavigation(view_, error);
    }
  }

 private:
  WKWebView& view_;
};

bool WKWebView::isAvailable() {
  // Version 8.0 itself counts as available.
  return doubleValue(DeviceProfile::current().systemVersion()) >= kFirstVersion;
}

WKWebView::WKWebView(const CGRect& frame)
    : UIView(frame),
      page_(std::make_shared<UIWebView>(CGRect{{0, 0}, frame.size})),
      events_(std::make_shared<PageEvents>(*this)) {
  page_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  // The page holds its delegate weakly; events_ is what keeps it alive.
  page_->setDelegate(events_);
  // The page goes with this view, and its observation with it.
  page_->addObserver("estimatedProgress", [this] { didChangeValueForKey("estimatedProgress"); });
  addSubview(page_);
}

WKWebView::~WKWebView() = default;

void WKWebView::setBackgroundColor(std::optional<UIColor> color) {
  UIView::setBackgroundColor(color);
  // The page covers this view, so it needs the colour too; with none it falls back to white.
  page_->setBackgroundColor(color);
}

void WKWebView::evaluateJavaScript(const std::string& script, std::function<void(const std::string&)> completion) {
  // Goes straight to the host's callback form, since the classic view's own script call waits for
  // the result.
  page_->pageHost().evaluateScript(script, std::move(completion));
}

}  // namespace zelvo::platform
