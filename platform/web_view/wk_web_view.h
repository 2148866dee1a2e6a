#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/view.h"
#include "platform/web_view/web_view.h"

namespace zelvo::platform {

class WKWebView;

// The kinds of navigation the newer web view tells, numbered as it numbers them.
enum class WKNavigationType {
  LinkActivated = 0,
  FormSubmitted = 1,
  BackForward = 2,
  Reload = 3,
  FormResubmitted = 4,
  Other = -1,
};

enum class WKNavigationActionPolicy { Cancel = 0, Allow = 1 };

// A navigation of the main frame, offered before anything of it loads.
struct WKNavigationAction {
  WebNavigation request;
  WKNavigationType navigationType = WKNavigationType::Other;
};

// What the newer web view reports about its navigations, on the main thread. Every operation
// has an empty default; the default decision allows.
class WKNavigationDelegate {
 public:
  virtual ~WKNavigationDelegate() = default;
  // Answered at once: the page waits for nothing else.
  virtual WKNavigationActionPolicy webViewDecidePolicyForNavigationAction(WKWebView& webView,
                                                                          const WKNavigationAction& action) {
    return WKNavigationActionPolicy::Allow;
  }
  virtual void webViewDidStartProvisionalNavigation(WKWebView& webView) {}
  virtual void webViewDidFinishNavigation(WKWebView& webView) {}
  // The document had been committed (it showed) when its load failed.
  virtual void webViewDidFailNavigation(WKWebView& webView, const WebLoadError& error) {}
  // The load failed before its document was committed.
  virtual void webViewDidFailProvisionalNavigation(WKWebView& webView, const WebLoadError& error) {}
};

// What the page asks of the app's interface (its own windows and panels); the app answers none.
class WKUIDelegate {
 public:
  virtual ~WKUIDelegate() = default;
};

// The newer web view: one page of the browser engine, drawn, touched and typed into as the
// classic view's, with navigation events of its own kind, an observable estimated progress and
// script evaluation that does not wait. The platform has it from OS 8.0 of the device profile.
class WKWebView : public UIView {
 public:
  static bool isAvailable();

  explicit WKWebView(const CGRect& frame);
  ~WKWebView() override;

  std::shared_ptr<WKNavigationDelegate> navigationDelegate() const { return navigationDelegate_.lock(); }
  void setNavigationDelegate(std::weak_ptr<WKNavigationDelegate> delegate) { navigationDelegate_ = std::move(delegate); }
  std::shared_ptr<WKUIDelegate> UIDelegate() const { return uiDelegate_.lock(); }
  void setUIDelegate(std::weak_ptr<WKUIDelegate> delegate) { uiDelegate_ = std::move(delegate); }

  void loadRequest(const WebRequest& request) { page_->loadRequest(request); }
  // Runs the script in the page; the completion, when given, gets its result as text later.
  void evaluateJavaScript(const std::string& script, std::function<void(const std::string&)> completion = {});

  std::string URL() const { return page_->url(); }
  bool isLoading() const { return page_->isLoading(); }
  // From 0 to 1 as a document loads; observable as "estimatedProgress".
  double estimatedProgress() const { return page_->estimatedProgress(); }
  bool canGoBack() const { return page_->canGoBack(); }
  bool canGoForward() const { return page_->canGoForward(); }
  void goBack() { page_->goBack(); }
  void goForward() { page_->goForward(); }
  void reload() { page_->reload(); }
  void stopLoading() { page_->stopLoading(); }

  PageHost& pageHost() const { return page_->pageHost(); }
  // Pull-to-refresh over the page, as the classic view has it.
  const std::shared_ptr<UIRefreshControl>& refreshControl() const { return page_->refreshControl(); }
  void setRefreshControl(std::shared_ptr<UIRefreshControl> control) { page_->setRefreshControl(std::move(control)); }
  // The colour behind the page.
  void setBackgroundColor(std::optional<UIColor> color) override;

 private:
  class PageEvents;

  // The page itself, filling the view; this view tells its events in its own terms.
  std::shared_ptr<UIWebView> page_;
  std::shared_ptr<PageEvents> events_;
  std::weak_ptr<WKNavigationDelegate> navigationDelegate_;
  std::weak_ptr<WKUIDelegate> uiDelegate_;
};

}  // namespace zelvo::platform
