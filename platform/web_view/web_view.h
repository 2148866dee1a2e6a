#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/key_input.h"
#include "platform/ui/refresh_control.h"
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
  // The user let go after pulling the page `distance` points past its bottom.
  virtual void webViewDidPullPastBottom(UIWebView& webView, double distance) {}
  // The same past the page's top.
  virtual void webViewDidPullPastTop(UIWebView& webView, double distance) {}
};

// The classic web view: a view showing one page of the browser engine, sized to its frame at
// the screen's scale, with the view's background colour behind the page. While the screen is
// drawn for a display and the view is in a window, the page's pixels are the view's content;
// a finger on the view is a finger on the page, and once touched the view takes the keyboard
// for the page's focused field.
class UIWebView : public UIView, public UIKeyInput {
 public:
  UIWebView();
  explicit UIWebView(const CGRect& frame);
  ~UIWebView() override;

  // Whether the app's windows are shown on a display (the shell's window): only then do web
  // views draw their pages. Off until the shell turns it on.
  static void setDrawsPagesOnScreen(bool draws);
  static bool drawsPagesOnScreen();

  void setFrame(const CGRect& frame) override;
  void setBounds(const CGRect& bounds) override;
  void setBackgroundColor(std::optional<UIColor> color) override;

  std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UIWebViewDelegate> delegate) { delegate_ = std::move(delegate); }

  virtual void loadRequest(const WebRequest& request);
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  // The script's result as text; "" on an error or when no page is open.
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script);

  std::string url() const { return host_->url(); }
  bool isLoading() const { return host_->isLoading(); }
  // From 0 to 1 as a document loads; observable as "estimatedProgress".
  double estimatedProgress() const { return host_->estimatedProgress(); }
  // The size of the page's content in points (zero before the first document); observable as
  // "contentSize", so a view that grows with its page hears of every change.
  CGSize contentSize() const { return host_->contentSize(); }

  // Along the pages shown, each offered to the delegate before it loads again.
  bool canGoBack() const { return host_->canGoBack(); }
  bool canGoForward() const { return host_->canGoForward(); }
  void goBack() { host_->goBack(); }
  void goForward() { host_->goForward(); }
  void reload() { host_->reload(); }
  // The delegate hears the load under way fail.
  void stopLoading() { host_->stopLoading(); }
  PageHost& pageHost() const { return *host_; }

  // Pull-to-refresh over the page: letting go of the page pulled past the control's threshold
  // starts it refreshing and sends value changed, unless it refreshes already. It shows at the
  // page's top; endRefreshing ends it.
  const std::shared_ptr<UIRefreshControl>& refreshControl() const { return refreshControl_; }
  void setRefreshControl(std::shared_ptr<UIRefreshControl> control);

  void touchesBegan(const TouchSet& touches, UIEvent* event) override;
  void touchesMoved(const TouchSet& touches, UIEvent* event) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const TouchSet& touches, UIEvent* event) override;
  void didMoveToWindow() override;
  // The page's present pixels become the view's content, headless too.
  void updateContentsForScreenshot() override;

  // Typing goes to the page.
  bool canBecomeFirstResponder() const override { return true; }
  bool hasText() const override { return false; }
  void insertText(const std::string& text) override { host_->insertText(text); }
  void deleteBackward() override { host_->deleteBackward(); }

 private:
  class HostEvents;
  void updateViewport();
  void updateScreencast();
  void showFrame(const std::string& image);
  void sendTouches(const TouchSet& touches, WebTouchPhase phase);
  void pulledPastTop(double distance);

  std::shared_ptr<PageHost> host_;
  std::shared_ptr<HostEvents> events_;
  std::weak_ptr<UIWebViewDelegate> delegate_;
  std::shared_ptr<int> observer_ = std::make_shared<int>();
  std::uint64_t contentSizeObserver_ = 0;
  std::optional<int> finger_;  // the touch that is the page's finger
  std::shared_ptr<UIRefreshControl> refreshControl_;
};

}  // namespace zelvo::platform
