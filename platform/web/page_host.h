#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/geometry.h"
#include "platform/graphics/color.h"

namespace zelvo::platform {

using HTTPHeaders = std::vector<std::pair<std::string, std::string>>;

// The kinds of navigation a page view tells its delegate, numbered as the classic web view
// numbers them.
enum class WebNavigationType {
  LinkClicked = 0,
  FormSubmitted = 1,
  BackForward = 2,
  Reload = 3,
  FormResubmitted = 4,
  Other = 5,
};

// What one finger does on a page.
enum class WebTouchPhase { Began, Moved, Ended, Cancelled };

// How a document's request treats cached copies, numbered as the classic platform numbers them.
enum class WebCachePolicy {
  UseProtocolCachePolicy = 0,
  ReloadIgnoringLocalCacheData = 1,
};

// A document the host is asked to load. The headers go on that document's own request only:
// not on its subresources, later navigations or redirects.
struct WebRequest {
  std::string url;
  HTTPHeaders headers;
  WebCachePolicy cachePolicy = WebCachePolicy::UseProtocolCachePolicy;

  // The headers as the request goes out: one that ignores cached copies asks the browser's cache,
  // and every cache on the way, for a fresh one.
  HTTPHeaders outgoingHeaders() const;
};

// A navigation of the main frame, offered to the delegate before anything loads.
struct WebNavigation {
  std::string url;
  std::string method = "GET";
  HTTPHeaders headers;  // as the request goes out, the host's own headers included
  WebNavigationType type = WebNavigationType::Other;

  // The first value of a header by case-insensitive name.
  std::optional<std::string> header(const std::string& name) const;
};

// Why a load of the main frame did not finish.
struct WebLoadError {
  std::string url;
  std::string description;    // such as "net::ERR_CONNECTION_REFUSED"
  bool browserEnded = false;  // the browser (or the page's renderer) went away
  bool provisional = false;   // it failed before its document was committed: none of it showed
};

// Delivers one value back to the callback the page gave with its message. Only the first call
// reaches the page.
using BridgeReply = std::function<void(const nlohmann::json& value)>;

class PageHost;

// What a page host reports, always on the main thread. Every operation has an empty default.
class PageHostDelegate {
 public:
  virtual ~PageHostDelegate() = default;
  // Asked once for every navigation of the main frame, the host's own loads included; NO keeps
  // the page where it was and nothing of the navigation loads.
  virtual bool pageHostShouldStartNavigation(PageHost& host, const WebNavigation& navigation) {
    return true;
  }
  virtual void pageHostDidStartLoad(PageHost& host) {}
  virtual void pageHostDidFinishLoad(PageHost& host) {}
  virtual void pageHostDidFailLoad(PageHost& host, const WebLoadError& error) {}
  virtual void pageHostDidChangeProgress(PageHost& host, double progress) {}
  // A bridge message of a document of the web bundle: `data` is what the page passed to
  // zelvoBridge.send (a text, unless the page sent something else).
  virtual void pageHostDidReceiveMessage(PageHost& host, const nlohmann::json& data,
                                         BridgeReply reply) {}
  // The user let go of the page after dragging it `distance` points past its bottom; never while
  // scrolling or bouncing is off.
  virtual void pageHostDidPullPastBottom(PageHost& host, double distance) {}
  // The same past the page's top.
  virtual void pageHostDidPullPastTop(PageHost& host, double distance) {}
  // The page's pixels after it repainted, while screencasting: JPEG or PNG bytes of the
  // viewport at the screen's scale.
  virtual void pageHostDidDrawFrame(PageHost& host, const std::string& image) {}
};

// One page of the browser engine, as a web view shows it. The page side of the bridge is
// `zelvoBridge.send(messageText, replyCallback)`, present only in documents loaded from the web
// bundle; messages from any other document (an HTML text, a page of any address) are dropped.
class PageHost {
 public:
  virtual ~PageHost() = default;

  void setDelegate(std::weak_ptr<PageHostDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<PageHostDelegate> delegate() const { return delegate_.lock(); }

  // The page's viewport in points and the screen's scale.
  virtual void setViewport(CGSize size, double scale) = 0;
  // The User-Agent of every request of the page and of navigator.userAgent.
  virtual void setUserAgent(const std::string& userAgent) = 0;

  virtual void loadRequest(const WebRequest& request) = 0;
  // Shows the HTML text as the document at the base URL (about:blank when empty).
  virtual void loadHTMLString(const std::string& html, const std::string& baseURL) = 0;

  // Evaluates the script in the current document. The result as text: a string as it is, a
  // number or boolean as JavaScript writes it, and "" for anything else or an error.
  virtual void evaluateScript(const std::string& script,
                              std::function<void(const std::string&)> completion) = 0;
  // The same, holding the main thread for the answer; "" when the page is not open yet or gives
  // no answer within the host's limit.
  virtual std::string evaluateScriptAndWait(const std::string& script) = 0;

  // Input for the page as a phone's screen gives it: one finger at a point of the viewport (in
  // points), and typing into the page's focused field. Dropped while no page is open.
  virtual void sendTouch(WebTouchPhase phase, CGPoint point) = 0;
  virtual void insertText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;

  // The page's pixels as PNG bytes; nothing when there is no page to take them from.
  virtual void captureScreenshot(std::function<void(std::optional<std::string>)> completion) = 0;
  // The same, holding the main thread for the pixels; nothing when no page is open yet or it
  // gives none within the host's limit.
  virtual std::optional<std::string> captureScreenshotAndWait() = 0;

  // The address of the document shown ("" before the first one).
  virtual std::string url() const = 0;
  virtual bool isLoading() const = 0;
  // From 0 to 1 while a document loads; 1 once it has loaded.
  virtual double estimatedProgress() const = 0;

  // The documents this host has shown, in order. Going back or forward offers the neighbouring
  // one to the delegate as a BackForward navigation, and a reload offers the present one as a
  // Reload; each does nothing when there is nothing to go to.
  virtual bool canGoBack() const = 0;
  virtual bool canGoForward() const = 0;
  virtual void goBack() = 0;
  virtual void goForward() = 0;
  virtual void reload() = 0;
  // Ends the load under way, which the delegate hears as failed with "net::ERR_ABORTED".
  virtual void stopLoading() = 0;

  // The size of the document's content in points, never smaller than the viewport; zero before
  // the first document. Observers run after every change, in the order they were added.
  CGSize contentSize() const { return contentSize_; }
  using ContentSizeObserver = std::function<void(CGSize size)>;
  std::uint64_t addContentSizeObserver(ContentSizeObserver observer);
  void removeContentSizeObserver(std::uint64_t id);

  // Off, dragging does not move the page (taps still reach it). On by default.
  void setScrollEnabled(bool enabled);
  bool isScrollEnabled() const { return scrollEnabled_; }
  // Off, the page stops hard at its ends and cannot be pulled past them. On by default.
  void setBounces(bool bounces);
  bool bounces() const { return bounces_; }
  // While on, the delegate gets the page's pixels whenever it repaints, the first soon after
  // starting. Off by default.
  void setScreencasting(bool on);
  bool isScreencasting() const { return screencasting_; }

  // The colour behind the page, seen wherever the page draws nothing; white by default.
  void setBackgroundColor(const UIColor& color);
  const UIColor& backgroundColor() const { return backgroundColor_; }

 protected:
  // The implementations report what the page shows through these.
  void setContentSize(CGSize size);
  void pulledPastBottom(double distance);
  void pulledPastTop(double distance);
  // Told after a setting above changed, to pass it to the page.
  virtual void scrollingDidChange() {}
  virtual void backgroundColorDidChange() {}
  virtual void screencastingDidChange() {}

 private:
  std::weak_ptr<PageHostDelegate> delegate_;
  CGSize contentSize_{};
  std::map<std::uint64_t, ContentSizeObserver> contentSizeObservers_;
  std::uint64_t nextObserverId_ = 1;
  bool scrollEnabled_ = true;
  bool bounces_ = true;
  bool screencasting_ = false;
  UIColor backgroundColor_ = UIColor::whiteColor();
};

// The host every new web view gets: the browser engine's, unless a test installed another.
using PageHostFactory = std::function<std::shared_ptr<PageHost>()>;
std::shared_ptr<PageHost> makePageHost();
void setPageHostFactory(PageHostFactory factory);

}  // namespace zelvo::platform
