#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/devtools_connection.h"
#include "platform/web/page_target_setup.h"

namespace zelvo::platform {

class BrowserCookies;

inline constexpr const char* kWebColorSchemeDidChange = "zelvo.web.color_scheme_did_change";

// The one browser of the app. It starts on first use and ends with the app; after a crash the
// next page that needs it starts a new one. The app's pages live in a browser context of their
// own (storage, cache, and cookies kept the same as the app's cookie store), made anew whenever
// the shared objects are (between tests), so one browser process serves a whole test executable
// and each test still starts clean.
class WebEngine {
 public:
  static WebEngine& shared();

  ~WebEngine();

  // Runs the callback on the main thread once the browser runs and the app's browser context
  // exists, starting either when needed; with a null connection when the browser cannot start.
  using ReadyCallback = std::function<void(std::shared_ptr<DevToolsConnection> connection,
                                           const std::string& contextId)>;
  void whenReady(ReadyCallback ready);

  // Hands out a page target of the app's browser context, attached as a session of its own,
  // set up for a page host (page_target_setup.h), with its renderer running, and the page
  // settings it was given. One is kept ready ahead of time, because starting a renderer is most
  // of what opening a page costs; the next one is made once a page has loaded, since the pages
  // share one renderer and making it at once would hold up the page that took the last.
  // Null connection when the browser cannot start, empty ids when no target could be made.
  using TargetCallback = std::function<void(std::shared_ptr<DevToolsConnection> connection,
                                            const std::string& targetId,
                                            const std::string& sessionId,
                                            const PageSettings& settings)>;
  void whenTargetReady(TargetCallback ready);
  // Whether pages see the dark colour scheme (CSS prefers-color-scheme); light until told. The
  // pages shown take a change at once (kWebColorSchemeDidChange tells them).
  void setDarkColorScheme(bool dark);
  bool isDarkColorScheme() const;

  // A page chose its settings: the next target kept ready is given them, since pages shown
  // after one another are mostly shown alike.
  void pageSettingsChosen(PageSettings settings);

  // Starts the browser, the app's context and the page target kept ready, so the first page
  // shown finds them running; nothing when they already are.
  void warmUp();

  // A page finished loading: the target kept ready is made again if it was taken.
  void pageLoaded();

  // Runs the block once the browser holds the app's cookie store as it stands (at once when no
  // cookies are on their way, or no browser runs).
  void whenCookiesSynced(Block block);
  // A page saw the browser take cookies: they go to the app's store.
  void browserCookiesMayHaveChanged();
  // A page's renderer ended. The pages share one renderer, so the target kept ready ended with
  // it: it is closed and made anew, and the next page starts on a live one.
  void rendererEnded();

  // Empties the HTTP cache of the app's browser context, through a blank page opened for it, and
  // then runs the block; at once when no browser runs (there is no cache to empty).
  void clearCache(Block done = {});

  // The running browser's process id, or -1.
  pid_t browserProcessId() const;
  // Ends the browser now; the next page that needs one starts it again.
  void terminate();

 private:
  WebEngine() = default;
  void ensureConnection();
  void contextMade(std::shared_ptr<DevToolsConnection> connection,
                   const DevToolsResponse& response);
  void flush(std::shared_ptr<DevToolsConnection> connection, const std::string& contextId);
  void takeSpareTarget(std::shared_ptr<DevToolsConnection> connection,
                       const std::string& contextId, TargetCallback ready);
  // The cookie sync of the running browser's context; nullptr while there is none.
  BrowserCookies* currentCookies() const;

  std::shared_ptr<DevToolsConnection> connection_;
  // A connection that went away, kept until the loop has left its handlers.
  std::vector<std::shared_ptr<DevToolsConnection>> retired_;
  bool makingContext_ = false;
  std::vector<ReadyCallback> waiting_;
};

}  // namespace zelvo::platform
