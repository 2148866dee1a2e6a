#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/devtools_connection.h"
#include "platform/web/page_host.h"
#include "platform/web/page_target_setup.h"

namespace zelvo::platform {

// A page target of the shared browser (WebEngine), attached as its own DevTools session. The
// target is made on first use; operations asked for meanwhile wait for it. When the browser or
// the page's renderer goes away, a page that had started a load reports a failed load
// (browserEnded), and the next operation makes a new target, starting a new browser if needed.
//
// Bridge messages count only from the main frame's own script context while it shows a file of
// the web bundle that this host did not fill with an HTML text; the page side of the bridge is
// not even offered elsewhere.
//
// Every main-frame document request is paused (Fetch) and offered to the delegate before it
// goes out; the kind of navigation comes from the page's own navigation request, the history
// and reload kinds, or this host's loads. Navigations to schemes the browser cannot fetch
// ("iospay", "tel", ...) are offered when they start; nothing of them loads.
//
// Every top-level document also runs a script of this host's that reports the content size and
// pulls past the top and bottom (through a binding of its own) and keeps the scroll settings.
//
// Back, forward and reload follow the browser's own history of the page, read again after every
// document it commits; a document this host filled with an HTML text is filled with it again
// when it comes back.
//
// Nothing here times out on the browser: starting it, making the target and loading a document
// take what they take (seconds on a busy machine), and a load ends only with the browser's own
// finish or failure, or with the browser going away. The one wait with a limit is
// evaluateScriptAndWait, which gives "" after 10 s.
class ChromiumPageHost : public PageHost, public std::enable_shared_from_this<ChromiumPageHost> {
 public:
  static std::shared_ptr<ChromiumPageHost> make();
  ~ChromiumPageHost() override;

  void setViewport(CGSize size, double scale) override;
  void setUserAgent(const std::string& userAgent) override;
  void loadRequest(const WebRequest& request) override;
  void loadHTMLString(const std::string& html, const std::string& baseURL) override;
  void evaluateScript(const std::string& script,
                      std::function<void(const std::string&)> completion) override;
  std::string evaluateScriptAndWait(const std::string& script) override;
  void sendTouch(WebTouchPhase phase, CGPoint point) override;
  void insertText(const std::string& text) override;
  void deleteBackward() override;
  void captureScreenshot(std::function<void(std::optional<std::string>)> completion) override;
  std::optional<std::string> captureScreenshotAndWait() override;
  std::string url() const override { return url_; }
  bool isLoading() const override { return loading_; }
  double estimatedProgress() const override { return progress_; }
  bool canGoBack() const override;
  bool canGoForward() const override;
  void goBack() override;
  void goForward() override;
  void reload() override;
  void stopLoading() override;

 protected:
  void scrollingDidChange() override;
  void backgroundColorDidChange() override;
  void screencastingDidChange() override;

 private:
  ChromiumPageHost() = default;

  enum class State { Closed, Opening, Open };

  // A load this host started.
  struct HostLoad {
    std::string url;
    HTTPHeaders headers;
    std::optional<std::string> html;  // an HTML text shown at `url`
    bool decided = false;             // the delegate has already allowed it
  };

  // One document navigation of the main frame, by loader id.
  struct Navigation {
    std::string url;
    WebNavigationType type = WebNavigationType::Other;
    std::optional<HostLoad> hostLoad;
    bool offered = false;   // its request has been paused once; a later pause is a redirect
    bool started = false;   // allowed, and reported as started
    bool finished = false;  // finish or failure reported, or refused
  };

  using Operation = std::function<void(bool open)>;

  // Requests of these schemes pass through the browser's request interception.
  static bool isFetchable(const std::string& url);
  // Documents of these schemes load inside the browser without a request.
  static bool loadsWithoutRequest(const std::string& url);

  void whenOpen(Operation operation);
  // Runs the block once the page's size, colour and screencast are in place, which a document
  // waits for before it arrives; at once when they are.
  void whenSetUp(Block block);
  void open();
  // Sets the page up on the target and session just handed over.
  void attached(std::uint64_t serial, const PageSettings& applied);
  void openFailed(std::uint64_t serial);
  void lost(std::uint64_t serial, const std::string& why);
  void detach();
  // Applies a page setting now, or once the opening page is ready.
  void applyWhenOpen(const std::string& method, nlohmann::json params);
  // Its user agent, background colour, size and colour scheme, as steps (page_target_setup.h).
  PageSettings settings() const;
  // Sends what differs from what the target has, once its first settings have gone.
  void settingsDidChange();
  // What the target lacks of the page's settings, taken as sent; the engine learns them, so the
  // next target kept ready comes with them.
  PageSettings settingsToSendNow();
  nlohmann::json deviceMetrics() const;
  nlohmann::json backgroundColorParams() const;
  nlohmann::json screencastParams() const;
  // Puts the page-facts script of the present settings in place for the documents to come.
  void replaceFactsScript();
  void command(const std::string& method, nlohmann::json params,
               std::function<void(const DevToolsResponse&)> handler = {});

  void pressKey(const std::string& key, int code, const std::string& text);
  void runLoad(HostLoad load);
  // Sends the load to the browser, the HTML text's data address when it has one.
  void navigate(const HostLoad& load, const std::string& address);
  void failLoadUnopened(const std::string& url);
  bool offer(const WebNavigation& navigation);

  // Hands a browser event to its handler in kBrowserEvents; events of other methods are dropped.
  void onEvent(const std::string& method, const nlohmann::json& params);
  void onNavigationRequested(const nlohmann::json& params);
  void onNavigationStarted(const nlohmann::json& params);
  void onRequestPaused(const nlohmann::json& params);
  void onLoadingFailed(const nlohmann::json& params);
  void onFrameNavigated(const nlohmann::json& params);
  void onNavigatedWithinDocument(const nlohmann::json& params);
  void onDocumentParsed(const nlohmann::json& params);
  void onLoadEvent(const nlohmann::json& params);
  void onContextCreated(const nlohmann::json& params);
  void onContextDestroyed(const nlohmann::json& params);
  void onContextsCleared(const nlohmann::json& params);
  void onBindingCalled(const nlohmann::json& params);
  void onResponseHeaders(const nlohmann::json& params);
  void onPageFacts(const nlohmann::json& params);
  void onScreencastFrame(const nlohmann::json& params);
  void onRendererCrashed(const nlohmann::json& params);
  void onDetached(const nlohmann::json& params);

  struct BrowserEvent {
    std::string_view method;
    void (ChromiumPageHost::*handle)(const nlohmann::json& params);
  };
  static const BrowserEvent kBrowserEvents[];

  // Reads the browser's history of the page again, `shown` being this host's load behind the
  // document just committed at `committedURL`. The page reports a commit before the browser's
  // history may have it, so a read that fails or whose current entry is elsewhere is made again.
  void refreshHistory(std::optional<HostLoad> shown, std::string committedURL, int attemptsLeft = 50);
  // Goes `step` entries along the history.
  void goBy(int step);
  // The host's load behind the history entry a history navigation to `url` goes to.
  std::optional<HostLoad> hostLoadOfHistory(const std::string& url) const;

  void reportStart(const std::string& loaderId);
  void reportFailure(const std::string& loaderId, const std::string& description);
  void setProgress(double progress);

  State state_ = State::Closed;
  std::uint64_t serial_ = 0;  // bumped whenever the target goes, so late answers are dropped
  std::shared_ptr<DevToolsConnection> connection_;
  std::uint64_t disconnectHandler_ = 0;
  std::string targetId_;
  std::string sessionId_;
  std::vector<Operation> waiting_;
  bool setUp_ = false;
  // The settings the target has or has been sent, and whether the first of them have gone.
  PageSettings targetSettings_;
  bool settingsSent_ = false;
  std::vector<Block> waitingForSetUp_;

  std::optional<CGSize> viewport_;
  double scale_ = 1;
  std::string userAgent_;

  struct RequestedNavigation {
    std::string url;
    std::string reason;
  };
  std::optional<RequestedNavigation> requested_;
  std::deque<HostLoad> hostLoads_;  // sent to the browser, not yet seen starting
  std::map<std::string, Navigation> navigations_;
  std::string currentLoader_;
  std::string committedLoader_;
  std::string committedURL_;  // as the browser's history holds it

  std::string url_;
  bool documentTrusted_ = false;
  std::set<long long> trustedContexts_;
  std::set<long long> mainContexts_;  // the main frame's own script contexts
  std::string factsScriptId_;         // the page-facts script of the documents to come
  bool factsScriptPending_ = false;   // one is being put in place
  bool factsScriptStale_ = false;     // the settings changed meanwhile
  bool loading_ = false;
  double progress_ = 0;
  bool showedDocument_ = false;  // a load has started since the target was made

  // The browser's history of the page, from its first entry that is not the target's own blank
  // document; the loads of this host that its entries show, by entry id.
  struct HistoryEntry {
    int id = 0;
    std::string url;
  };
  std::vector<HistoryEntry> history_;
  int historyIndex_ = -1;
  std::map<int, HostLoad> historyLoads_;
  std::optional<int> historyTarget_;  // the entry goBack or goForward asked for
};

}  // namespace zelvo::platform
