#include "platform/web/web_engine.h"

#include <utility>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"
#include "platform/web/browser_cookies.h"
#include "platform/web/page_target_setup.h"
#include "platform/web/web_bundle.h"

namespace zelvo::platform {

namespace {

// From a page's load to making the next target kept ready.
constexpr auto kSpareTargetDelay = std::chrono::milliseconds(250);

// The page target kept ready in the app's browser context, and the pages waiting for it.
struct SpareTarget {
  std::string targetId;
  std::string sessionId;
  // What it was given of the last page's settings.
  PageSettings settings;
  bool making = false;
  std::vector<WebEngine::TargetCallback> waiting;
  // What the next one is given: the settings of the page that took the last.
  PageSettings nextSettings;

  ~SpareTarget() {
    // The context went (between tests): the waiting pages learn that no target comes.
    if (waiting.empty()) return;
    RunLoop::main().dispatchAsync([waiting = std::move(waiting)] {
      for (auto& ready : waiting) ready(nullptr, {}, {}, {});
    });
  }
};

// The app's browser context, held as a shared object so that dropping the shared objects
// disposes of it with its cookies, storage and targets.
struct BrowserContextLease {
  std::weak_ptr<DevToolsConnection> connection;
  std::string contextId;
  std::shared_ptr<BrowserCookies> cookies;
  std::shared_ptr<SpareTarget> spare = std::make_shared<SpareTarget>();
  bool darkColorScheme = false;

  ~BrowserContextLease() {
    auto current = connection.lock();
    if (current && current->isConnected() && !contextId.empty()) {
      current->send("Target.disposeBrowserContext", {{"browserContextId", contextId}});
    }
  }
};

BrowserContextLease& contextLease() {
  static SharedInstance<BrowserContextLease> shared;
  return shared.get();
}

// Makes a target in the context, attaches to it and sets it up for a page host; the spare counts
// as ready once its page has answered every step, i.e. once its renderer runs. Hands it to the
// first waiting page, if any, and then makes the next one for the pages still waiting.
void makeSpareTarget(const std::shared_ptr<DevToolsConnection>& connection,
                     const std::string& contextId, const std::shared_ptr<SpareTarget>& spare) {
  spare->making = true;
  std::weak_ptr<SpareTarget> weakSpare = spare;
  std::weak_ptr<DevToolsConnection> weakConnection = connection;
  auto failed = [weakSpare] {
    auto spare = weakSpare.lock();
    if (!spare) return;
    spare->making = false;
    auto waiting = std::move(spare->waiting);
    spare->waiting.clear();
    for (auto& ready : waiting) ready(nullptr, {}, {}, {});
  };
  auto bundle = webBundleDirectory();
  auto settings = spare->nextSettings;
  auto made = [weakSpare, weakConnection, contextId, failed, settings](const std::string& targetId,
                                                                       const std::string& sessionId) {
    auto spare = weakSpare.lock();
    auto connection = weakConnection.lock();
    if (!spare || !connection) return;
    spare->making = false;
    if (spare->waiting.empty()) {
      spare->targetId = targetId;
      spare->sessionId = sessionId;
      spare->settings = settings;
      return;
    }
    auto ready = std::move(spare->waiting.front());
    spare->waiting.erase(spare->waiting.begin());
    // The next one for a page still waiting; else once a page has loaded.
    if (!spare->waiting.empty()) makeSpareTarget(connection, contextId, spare);
    ready(connection, targetId, sessionId, settings);
  };
  // In the background, so the page shown now stays the one in front.
  nlohmann::json params{
      {"url", blankPageURL(bundle)}, {"browserContextId", contextId}, {"background", true}};
  connection->send(
      "Target.createTarget", params, {},
      [weakConnection, bundle, settings, made, failed](const DevToolsResponse& created) {
        auto connection = weakConnection.lock();
        auto targetId = created.ok() ? created.result.value("targetId", "") : "";
        if (!connection || targetId.empty()) return failed();
        connection->send(
            "Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, {},
            [weakConnection, targetId, bundle, settings, made, failed](const DevToolsResponse& attached) {
              auto connection = weakConnection.lock();
              auto sessionId = attached.ok() ? attached.result.value("sessionId", "") : "";
              if (!connection || sessionId.empty()) return failed();
              auto steps = pageTargetSetup(bundle);
              steps.insert(steps.end(), settings.begin(), settings.end());
              auto left = std::make_shared<std::size_t>(steps.size());
              auto refused = std::make_shared<bool>(false);
              for (auto& step : steps) {
                connection->send(step.method, std::move(step.params), sessionId,
                                 [targetId, sessionId, made, failed, left, refused](const DevToolsResponse& answer) {
                                   if (!answer.ok()) *refused = true;
                                   if (--*left > 0) return;
                                   if (*refused) return failed();
                                   made(targetId, sessionId);
                                 });
              }
            });
      });
}

}  // namespace

WebEngine& WebEngine::shared() {
  static WebEngine engine;
  return engine;
}

WebEngine::~WebEngine() { terminate(); }

pid_t WebEngine::browserProcessId() const {
  return connection_ && connection_->isConnected() ? connection_->browserProcessId() : -1;
}

void WebEngine::terminate() {
  if (connection_) connection_->close();
  connection_.reset();
  waiting_.clear();
  makingContext_ = false;
}

BrowserCookies* WebEngine::currentCookies() const {
  auto& lease = contextLease();
  bool current = connection_ && lease.connection.lock() == connection_;
  return current ? lease.cookies.get() : nullptr;
}

void WebEngine::whenCookiesSynced(Block block) {
  if (auto* cookies = currentCookies()) {
    cookies->whenSynced(std::move(block));
  } else {
    block();
  }
}

void WebEngine::browserCookiesMayHaveChanged() {
  if (auto* cookies = currentCookies()) cookies->setNeedsSync();
}

void WebEngine::clearCache(Block done) {
  auto& lease = contextLease();
  auto connection = connection_;
  if (!done) done = [] {};
  if (!connection || !connection->isConnected() || lease.connection.lock() != connection || lease.contextId.empty()) {
    done();
    return;
  }
  // The command needs a page of the context; its cache is the context's, whichever page asks.
  connection->send(
      "Target.createTarget", {{"url", "about:blank"}, {"browserContextId", lease.contextId}}, {},
      [connection, done](const DevToolsResponse& made) {
        const std::string targetId = made.ok() ? made.result.value("targetId", "") : "";
        if (targetId.empty()) return done();
        auto close = [connection, targetId, done] {
          connection->send("Target.closeTarget", {{"targetId", targetId}}, {},
                           [done](const DevToolsResponse&) { done(); });
        };
        connection->send("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, {},
                         [connection, close](const DevToolsResponse& attached) {
                           const std::string session = attached.ok() ? attached.result.value("sessionId", "") : "";
                           if (session.empty()) return close();
                           connection->send("Network.clearBrowserCache", nlohmann::json::object(), session,
                                            [close](const DevToolsResponse&) { close(); });
                         });
      });
}

void WebEngine::ensureConnection() {
  if (connection_ && connection_->isConnected()) return;
  if (connection_) {
    retired_.push_back(std::move(connection_));
    RunLoop::main().dispatchAsync([this] { retired_.clear(); });
  }
  makingContext_ = false;
  auto process = BrowserProcess::launch();
  if (!process) return;
  connection_ = std::make_shared<DevToolsConnection>(std::move(process));
}

void WebEngine::whenReady(ReadyCallback ready) {
  // The loop first, so it is older than the context lease made below and outlives it.
  auto& loop = RunLoop::main();
  ensureConnection();
  if (!connection_) {
    loop.dispatchAsync([ready] { ready(nullptr, {}); });
    return;
  }
  connection_->watchOn(loop);
  auto& lease = contextLease();
  if (lease.connection.lock() == connection_ && !lease.contextId.empty()) {
    ready(connection_, lease.contextId);
    return;
  }
  waiting_.push_back(std::move(ready));
  if (makingContext_) return;
  makingContext_ = true;
  auto connection = connection_;
  connection->send(
      "Target.createBrowserContext", nlohmann::json::object(), {},
      [this, connection](const DevToolsResponse& response) { contextMade(connection, response); });
}

void WebEngine::contextMade(std::shared_ptr<DevToolsConnection> connection,
                            const DevToolsResponse& response) {
  if (connection != connection_) return;  // a browser that has gone; its waiters moved on
  makingContext_ = false;
  std::string contextId = response.ok() ? response.result.value("browserContextId", "") : "";
  if (contextId.empty()) {
    flush(nullptr, {});
    return;
  }
  auto& lease = contextLease();
  lease.connection = connection;
  lease.contextId = contextId;
  lease.cookies = BrowserCookies::make(connection, contextId);
  lease.spare = std::make_shared<SpareTarget>();
  flush(connection, contextId);
}

void WebEngine::flush(std::shared_ptr<DevToolsConnection> connection,
                      const std::string& contextId) {
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& ready : waiting) ready(connection, contextId);
}

void WebEngine::whenTargetReady(TargetCallback ready) {
  whenReady([this, ready](std::shared_ptr<DevToolsConnection> connection,
                          const std::string& contextId) {
    if (!connection) {
      ready(nullptr, {}, {}, {});
      return;
    }
    takeSpareTarget(std::move(connection), contextId, ready);
  });
}

void WebEngine::warmUp() {
  whenReady([](std::shared_ptr<DevToolsConnection> connection, const std::string& contextId) {
    if (!connection) return;
    auto spare = contextLease().spare;
    if (spare->targetId.empty() && !spare->making) makeSpareTarget(connection, contextId, spare);
  });
}

void WebEngine::pageLoaded() {
  // A moment later, when the page's first scripts and bridge calls have run.
  RunLoop::main().dispatchAfter(kSpareTargetDelay, [this] {
    auto& lease = contextLease();
    auto spare = lease.spare;
    if (!connection_ || lease.connection.lock() != connection_ || lease.contextId.empty()) return;
    if (spare->targetId.empty() && !spare->making) makeSpareTarget(connection_, lease.contextId, spare);
  });
}

void WebEngine::setDarkColorScheme(bool dark) {
  auto& lease = contextLease();
  if (lease.darkColorScheme == dark) return;
  lease.darkColorScheme = dark;
  NSNotificationCenter::defaultCenter().postNotificationName(kWebColorSchemeDidChange);
}

bool WebEngine::isDarkColorScheme() const { return contextLease().darkColorScheme; }

void WebEngine::pageSettingsChosen(PageSettings settings) {
  contextLease().spare->nextSettings = std::move(settings);
}

void WebEngine::rendererEnded() {
  auto& lease = contextLease();
  auto spare = lease.spare;
  if (!connection_ || lease.connection.lock() != connection_ || spare->targetId.empty()) return;
  connection_->send("Target.closeTarget", {{"targetId", std::exchange(spare->targetId, {})}});
  spare->sessionId.clear();
  makeSpareTarget(connection_, lease.contextId, spare);
}

void WebEngine::takeSpareTarget(std::shared_ptr<DevToolsConnection> connection,
                                const std::string& contextId, TargetCallback ready) {
  auto spare = contextLease().spare;
  if (!spare->targetId.empty()) {
    auto targetId = std::exchange(spare->targetId, {});
    auto sessionId = std::exchange(spare->sessionId, {});
    ready(connection, targetId, sessionId, std::exchange(spare->settings, {}));
    return;
  }
  spare->waiting.push_back(std::move(ready));
  if (!spare->making) makeSpareTarget(connection, contextId, spare);
}

}  // namespace zelvo::platform
