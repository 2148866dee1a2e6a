/*
 * Drives one browser page over a DevTools session: it opens the target, sends it settings, loads,
 * scripts and input, and turns the session's events into calls on the delegate. What is asked for
 * before the page is open waits in waiting_ and is told true or false when the opening settles. A
 * load goes through whenOpen, runLoad, the cookie sync and navigate. detach forgets what belongs
 * to the target and raises serial_, so a callback holding an earlier serial can tell that its page
 * is gone. Events come in through onEvent, which finds their handler in a table.
 */
#include "platform/web/chromium_page_host.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/web/base64.h"
#include "platform/web/bridge_script.h"
#include "platform/web/page_facts_script.h"
#include "platform/web/web_bundle.h"
#include "platform/web/web_engine.h"

namespace zelvo::platform {

namespace {

// How long evaluateScriptAndWait holds the main thread for the page's answer. A page answers in
// milliseconds; a busy machine can take seconds; past this the page is taken as hung.
constexpr std::chrono::milliseconds kEvaluationWait{10'000};
const char* kBrowserEnded = "the browser ended";

// An evaluation's value as text, the way the classic web view gives it.
std::string resultText(const std::optional<DevToolsResponse>& response) {
  // A script that throws still gets a successful response, with exceptionDetails beside the
  // result, so that is checked apart. No response, a refused command and a throw all give an empty
  // string.
  if (!response || !response->ok() || response->result.contains("exceptionDetails")) return {};
  const auto& value = response->result.value("result", nlohmann::json::object());
  auto type = value.value("type", "");
  if (type == "string") return value.value("value", "");
  // The description is the browser's own text of the number: 1.5 gives "1.5", and NaN, which JSON
  // cannot carry as a value, still has one.
  if (type == "number") return value.value("description", "");
  if (type == "boolean") return value.value("value", false) ? "true" : "false";
  // Objects, null and undefined have no text here, so a caller cannot tell them from a failure or
  // an empty string.
  return {};
}

// Says why, never what the page sent.
void dropMessage(std::string_view why) {
  writeLog(LogLevel::Warning, "web",
           std::string("a bridge message was dropped: ") + std::string(why));
}

}  // namespace

// The observer is added here and not in the constructor, as a weak reference to the host exists
// only once a shared_ptr owns it. The block holds the host weakly, so it does not keep the host
// alive.
std::shared_ptr<ChromiumPageHost> ChromiumPageHost::make() {
  auto host = std::shared_ptr<ChromiumPageHost>(new ChromiumPageHost());
  std::weak_ptr<ChromiumPageHost> weak = host;
  NSNotificationCenter::defaultCenter().addObserver(host, kWebColorSchemeDidChange, [weak](const NSNotification&) {
    if (auto self = weak.lock()) self->settingsDidChange();
  });
  return host;
}

ChromiumPageHost::~ChromiumPageHost() {
  // Must come before detach, which clears the connection and the id needed here. Operations still
  // in waiting_ are dropped without being called.
  if (connection_ && !targetId_.empty()) {
    connection_->send("Target.closeTarget", {{"targetId", targetId_}});
  }
  detach();
}

// --- The target ---

void ChromiumPageHost::whenOpen(Operation operation) {
  // On an open page the operation runs within this call, so a caller must be ready for it both now
  // and later.
  if (state_ == State::Open) {
    operation(true);
    return;
  }
  // Queued before open() is called, so an opening that settles within that call still finds the
  // operation.
  waiting_.push_back(std::move(operation));
  open();
}

void ChromiumPageHost::open() {
  // Operations that arrive during an opening share its target instead of starting another.
  if (state_ != State::Closed) return;
  state_ = State::Opening;
  // Names this opening. If it is number 5 and detach runs meanwhile, serial_ becomes 6, and the
  // callbacks below that hold 5 no longer act on the host.
  auto serial = ++serial_;
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  // The size comes with the device metrics once attached: a size at creation is refused for a
  // target that does not open a window of its own.
  WebEngine::shared().whenTargetReady([weak, serial](std::shared_ptr<DevToolsConnection> connection,
                                                     const std::string& targetId,
                                                     const std::string& sessionId,
                                                     const PageSettings& settings) {
    auto self = weak.lock();
    if (!self || self->serial_ != serial) {
      // Nobody wants it any more.
      if (connection && !targetId.empty()) {
        connection->send("Target.closeTarget", {{"targetId", targetId}});
      }
      return;
    }
    if (!connection) {
      self->openFailed(serial);
      return;
    }
    self->connection_ = connection;
    // The handler carries the serial too, so the end of the browser is reported for this opening
    // and not for a later one.
    self->disconnectHandler_ = connection->addDisconnectHandler([weak, serial] {
      if (auto self = weak.lock()) self->lost(serial, kBrowserEnded);
    });
    // Kept before the session is checked: when the target came without one, openFailed needs this
    // id to close it.
    self->targetId_ = targetId;
    self->sessionId_ = sessionId;
    if (sessionId.empty()) {
      self->openFailed(serial);
      return;
    }
    self->attached(serial, settings);
  });
}

// Sets the target up in two batches. The first holds what requests and new documents depend on,
// the facts script and the user agent, and its answers make the page Open. The second,
// sendDisplay, holds the remaining settings and the screencast, and its answers release the blocks
// of whenSetUp. The settings the target came with are in applied.
void ChromiumPageHost::attached(std::uint64_t serial, const PageSettings& applied) {
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  // Registered before the set-up commands go out, so events they bring about already reach
  // onEvent.
  connection_->setSessionHandler(sessionId_,
                                 [weak](const std::string& method, const nlohmann::json& params) {
                                   if (auto self = weak.lock()) self->onEvent(method, params);
                                 });

  struct Step {
    std::string method;
    nlohmann::json params;
    std::function<void(ChromiumPageHost&, const DevToolsResponse&)> then = nullptr;
  };
  // The rest came with the target (page_target_setup.h).
  std::vector<Step> setup{
      {"Page.addScriptToEvaluateOnNewDocument",
       {{"source", pageFactsScript(isScrollEnabled(), bounces())}},
       [](ChromiumPageHost& self, const DevToolsResponse& response) {
         // replaceFactsScript needs this identifier to take the script out again.
         self.factsScriptId_ = response.result.value("identifier", "");
       }},
  };
  // The user agent goes with the first request, so the page opens only once it is in place.
  targetSettings_ = applied;
  // Other settings that differ stay out of this batch and go with sendDisplay.
  for (auto& step : settingsToSend(applied, settings())) {
    if (step.method != "Emulation.setUserAgentOverride") continue;
    setup.push_back({step.method, step.params});
    // Keeps targetSettings_ in step with what is sent. If the target came with agent "A" and the
    // host wants "B", the entry for A goes and the one for B is added, so the next comparison
    // starts from B. With an empty userAgent_ no entry is left, just as settings() lists none.
    std::erase_if(targetSettings_, [&step](const PageTargetStep& had) { return had.method == step.method; });
    if (!userAgent_.empty()) targetSettings_.push_back(step);
  }

  auto failed = std::make_shared<bool>(false);
  // Sends the steps together and goes on at the last answer: with two steps, left goes from 2 to 1
  // to 0. The failed flag is shared by both batches, so a refusal in one also keeps the other from
  // calling done. The raw this is used during the call alone, while the caller holds the host; the
  // answers go through weak.
  auto run = [this, weak, serial, failed](std::vector<Step> steps, std::function<void(ChromiumPageHost&)> done) {
    // With no steps there would be no answer to count down, so done has to run here.
    if (steps.empty()) return done(*this);
    auto left = std::make_shared<std::size_t>(steps.size());
    for (auto& step : steps) {
      command(step.method, step.params,
              [weak, serial, left, failed, done, then = step.then](const DevToolsResponse& response) {
                auto self = weak.lock();
                if (!self || self->serial_ != serial) return;
                if (!response.ok()) *failed = true;
                if (then && response.ok()) then(*self, response);
                if (--*left > 0) return;
                if (!*failed) return done(*self);
                // The second batch can fail after the page has opened and its operations have run.
                // Then a document may be showing, and lost tells the delegate, which openFailed
                // does not.
                if (self->state_ == State::Open) {
                  self->lost(serial, "the page could not be set up");
                } else {
                  self->openFailed(serial);
                }
              });
    }
  };
  // The rest a turn later, with what the screen sets while it is put up (its theme's colour),
  // and before the first load at the latest: sent after it, they would wait for its document,
  // which waits for them. The browser answers them once the renderer has applied them, a frame
  // of its own later; the first load starts meanwhile, and only its document waits for them.
  auto sendDisplay = [weak, serial, run] {
    auto self = weak.lock();
    // sendDisplay is called twice, on the next turn and when the first batch is answered. The
    // earlier call sends, and settingsToSendNow sets the flag that stops the later one.
    if (!self || self->serial_ != serial || self->settingsSent_) return;
    std::vector<Step> display;
    for (auto& step : self->settingsToSendNow()) display.push_back({step.method, step.params});
    if (self->isScreencasting()) display.push_back({"Page.startScreencast", self->screencastParams()});
    run(std::move(display), [](ChromiumPageHost& self) {
      // Set before the blocks run, so a block that calls whenSetUp again runs at once instead of
      // joining a list that has already been taken.
      self.setUp_ = true;
      auto waiting = std::move(self.waitingForSetUp_);
      self.waitingForSetUp_.clear();
      for (auto& block : waiting) block();
    });
    // Made in the background ahead of time; the newest page is the one in front, as a page that
    // is not runs no frames. Last, as the steps answered after it wait for its frame.
    self->command("Page.bringToFront", nlohmann::json::object());
  };
  // The page counts as open once the steps its requests need are in place, so the first load
  // is intercepted and carries the page's user agent.
  run(std::move(setup), [sendDisplay](ChromiumPageHost& self) {
    sendDisplay();
    self.state_ = State::Open;
    // The state is already Open, so an operation that calls whenOpen again runs directly. The list
    // is moved out first because an operation may change waiting_ or lose the page while the loop
    // runs.
    auto waiting = std::move(self.waiting_);
    self.waiting_.clear();
    for (auto& operation : waiting) operation(true);
  });
  RunLoop::main().dispatchAsync(sendDisplay);
}

// A block still waiting when the target goes is dropped by detach without being called, so callers
// must not count on it for cleaning up.
void ChromiumPageHost::whenSetUp(Block block) {
  if (setUp_) {
    block();
    return;
  }
  waitingForSetUp_.push_back(std::move(block));
}

void ChromiumPageHost::openFailed(std::uint64_t serial) {
  // Several answers can report the same failed opening. The first one raises serial_ through
  // detach, and the others stop here.
  if (serial != serial_) return;
  if (connection_ && !targetId_.empty()) {
    connection_->send("Target.closeTarget", {{"targetId", targetId_}});
  }
  detach();
  // detach leaves waiting_ alone, so the operations are still there to be told. By now the state
  // is Closed, and an operation that asks again starts a fresh opening.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& operation : waiting) operation(false);
}

void ChromiumPageHost::lost(std::uint64_t serial, const std::string& why) {
  if (serial != serial_) return;
  // Both values are read before detach clears them, for the report at the end.
  bool hadDocument = showedDocument_;
  auto shownURL = url_;
  // This also runs when the browser itself has ended, and then there is no connection to send the
  // close over.
  if (connection_ && connection_->isConnected() && !targetId_.empty()) {
    connection_->send("Target.closeTarget", {{"targetId", targetId_}});
  }
  detach();
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& operation : waiting) operation(false);
  // A page that had shown nothing is not reported here; its loads hear of it through the
  // operations that were just told false.
  if (hadDocument) {
    if (auto delegate = this->delegate()) {
      delegate->pageHostDidFailLoad(*this, WebLoadError{shownURL, why, true});
    }
  }
}

// Clears what belongs to the target and keeps what the owner chose, such as the viewport, the
// scale and the user agent, which the next opening applies again. The operations in waiting_ stay
// too, for the caller to settle.
void ChromiumPageHost::detach() {
  ++serial_;
  state_ = State::Closed;
  // The handlers come off while the connection and their ids are still known, as the lines below
  // clear both.
  if (connection_) {
    if (!sessionId_.empty()) connection_->removeSessionHandler(sessionId_);
    if (disconnectHandler_ != 0) connection_->removeDisconnectHandler(disconnectHandler_);
  }
  connection_.reset();
  disconnectHandler_ = 0;
  targetId_.clear();
  sessionId_.clear();
  requested_.reset();
  hostLoads_.clear();
  navigations_.clear();
  currentLoader_.clear();
  committedLoader_.clear();
  url_.clear();
  documentTrusted_ = false;
  trustedContexts_.clear();
  mainContexts_.clear();
  setUp_ = false;
  waitingForSetUp_.clear();
  targetSettings_.clear();
  settingsSent_ = false;
  factsScriptId_.clear();
  factsScriptPending_ = false;
  factsScriptStale_ = false;
  loading_ = false;
  progress_ = 0;
  showedDocument_ = false;
  history_.clear();
  historyIndex_ = -1;
  historyLoads_.clear();
  historyTarget_.reset();
}

void ChromiumPageHost::command(const std::string& method, nlohmann::json params,
                               std::function<void(const DevToolsResponse&)> handler) {
  // The handler is still called, within this call, so code that counts answers or waits for a
  // result is not left hanging.
  if (!connection_) {
    if (handler) handler(DevToolsResponse{{}, kBrowserEnded});
    return;
  }
  connection_->send(method, std::move(params), sessionId_, std::move(handler));
}

// --- What the owner asks for ---

void ChromiumPageHost::setViewport(CGSize size, double scale) {
  viewport_ = size;
  scale_ = scale;
  settingsDidChange();
  // The frame's largest size follows the viewport, so the screencast is started again with the new
  // one.
  if (isScreencasting()) applyWhenOpen("Page.startScreencast", screencastParams());
}

void ChromiumPageHost::setUserAgent(const std::string& userAgent) {
  userAgent_ = userAgent;
  settingsDidChange();
}

void ChromiumPageHost::scrollingDidChange() {
  if (state_ == State::Closed) return;  // the next opening sets it up
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  // Waits for the opening, as the script that attached adds has given its identifier by then and
  // can be replaced.
  whenOpen([weak](bool open) {
    auto self = weak.lock();
    if (!self || !open) return;
    self->replaceFactsScript();
    nlohmann::json settings{{"scroll", self->isScrollEnabled()}, {"bounce", self->bounces()}};
    // The script replaced above serves the documents to come; this call changes the one now shown.
    // The check before the && lets a document without the function pass without an error.
    auto apply = std::string("window.") + kPageSettingsName + " && " + kPageSettingsName + "(" +
                 jsonText(settings) + ")";
    self->command("Runtime.evaluate", {{"expression", apply}});
  });
}

void ChromiumPageHost::replaceFactsScript() {
  // One at a time, so exactly one of them is there for the documents to come.
  if (factsScriptPending_) {
    // Changes made during a replacement are gathered: with three in a row, the first is sent, the
    // next two set this flag, and one more replacement follows with the values as they are then.
    factsScriptStale_ = true;
    return;
  }
  if (!factsScriptId_.empty()) {
    command("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", factsScriptId_}});
    factsScriptId_.clear();
  }
  factsScriptPending_ = true;
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  auto serial = serial_;
  command("Page.addScriptToEvaluateOnNewDocument",
          {{"source", pageFactsScript(isScrollEnabled(), bounces())}},
          [weak, serial](const DevToolsResponse& response) {
            auto self = weak.lock();
            if (!self || self->serial_ != serial) return;
            self->factsScriptPending_ = false;
            // After a refusal no script is in place, and the empty identifier makes the next
            // replacement skip the removal.
            self->factsScriptId_ = response.ok() ? response.result.value("identifier", "") : "";
            if (!self->factsScriptStale_) return;
            self->factsScriptStale_ = false;
            self->replaceFactsScript();
          });
}

void ChromiumPageHost::screencastingDidChange() {
  if (isScreencasting()) {
    applyWhenOpen("Page.startScreencast", screencastParams());
  } else {
    applyWhenOpen("Page.stopScreencast", nlohmann::json::object());
  }
}

nlohmann::json ChromiumPageHost::screencastParams() const {
  nlohmann::json params{{"format", "jpeg"}, {"quality", 90}, {"everyNthFrame", 1}};
  if (viewport_) {
    // Rounded up so a part of a pixel is not cut off: 375 points at a scale of 1.5 are 562.5, sent
    // as 563. Without a viewport no limit is sent.
    params["maxWidth"] = static_cast<int>(std::ceil(viewport_->width * scale_));
    params["maxHeight"] = static_cast<int>(std::ceil(viewport_->height * scale_));
  }
  return params;
}

// The sessionId in these params is the screencast's own number, which the acknowledgement returns.
// It is not the page's sessionId_.
void ChromiumPageHost::onScreencastFrame(const nlohmann::json& params) {
  // The browser sends the next frame once this one is acknowledged.
  command("Page.screencastFrameAck", {{"sessionId", params.value("sessionId", 0)}});
  // A frame may still be on its way after the screencast was told to stop; it is acknowledged but
  // not handed on.
  if (!isScreencasting()) return;
  auto image = base64Decode(params.value("data", ""));
  if (!image || image->empty()) return;
  if (auto delegate = this->delegate()) delegate->pageHostDidDrawFrame(*this, *image);
}

void ChromiumPageHost::backgroundColorDidChange() {
  settingsDidChange();
}

nlohmann::json ChromiumPageHost::backgroundColorParams() const {
  auto channel = [](double value) {
    // Turns a fraction into a whole number from 0 to 255: 0.5 gives 127.5, rounded to 128, and 1.2
    // is first cut to 1 and gives 255. Alpha stays a fraction in the protocol, so below it is just
    // clamped.
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
  };
  const auto& color = backgroundColor();
  return {{"color",
           {{"r", channel(color.red())},
            {"g", channel(color.green())},
            {"b", channel(color.blue())},
            {"a", std::clamp(color.alpha(), 0.0, 1.0)}}}};
}

// Gives the full set the page should have now, whatever the target already has. The user agent and
// the metrics are left out until the owner has set them.
PageSettings ChromiumPageHost::settings() const {
  PageSettings settings;
  if (!userAgent_.empty()) settings.push_back({"Emulation.setUserAgentOverride", {{"userAgent", userAgent_}}});
  settings.push_back({"Emulation.setDefaultBackgroundColorOverride", backgroundColorParams()});
  if (viewport_) settings.push_back({"Emulation.setDeviceMetricsOverride", deviceMetrics()});
  const char* scheme = WebEngine::shared().isDarkColorScheme() ? "dark" : "light";
  settings.push_back({"Emulation.setEmulatedMedia",
                      {{"features", nlohmann::json::array({{{"name", "prefers-color-scheme"}, {"value", scheme}}})}}});
  return settings;
}

// Records the wanted settings as the target's before they have been sent, so the caller must send
// the steps it gets back; a step left out would not come up in the next comparison.
PageSettings ChromiumPageHost::settingsToSendNow() {
  auto wanted = settings();
  WebEngine::shared().pageSettingsChosen(wanted);
  // Compared before the next line overwrites the record of what the target has.
  auto steps = settingsToSend(targetSettings_, wanted);
  targetSettings_ = std::move(wanted);
  settingsSent_ = true;
  return steps;
}

void ChromiumPageHost::settingsDidChange() {
  // Until the target's first settings have gone, they carry the change.
  if (!settingsSent_) return;
  for (auto& step : settingsToSendNow()) command(step.method, step.params);
}

nlohmann::json ChromiumPageHost::deviceMetrics() const {
  // Reads viewport_ without a check, so callers must make sure it is set, as settings() does. The
  // cast drops fractions: 390.5 gives 390.
  return {{"width", static_cast<int>(viewport_->width)},
          {"height", static_cast<int>(viewport_->height)},
          {"deviceScaleFactor", scale_},
          {"mobile", true}};
}

void ChromiumPageHost::applyWhenOpen(const std::string& method, nlohmann::json params) {
  if (state_ == State::Closed) return;  // the next opening sets it up
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  whenOpen([weak, method, params](bool open) {
    auto self = weak.lock();
    if (self && open) self->command(method, params);
  });
}

void ChromiumPageHost::loadRequest(const WebRequest& request) {
  // The last field is decided, false until the delegate has been asked. The load is copied into
  // the operation, so the request need not outlive this call.
  HostLoad load{request.url, request.outgoingHeaders(), std::nullopt, false};
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  whenOpen([weak, load](bool open) {
    auto self = weak.lock();
    if (!self) return;
    if (open) {
      self->runLoad(load);
    } else {
      self->failLoadUnopened(load.url);
    }
  });
}

void ChromiumPageHost::loadHTMLString(const std::string& html, const std::string& baseURL) {
  // The html is set even when the text is empty, so a load of an empty page still differs from a
  // load of an address.
  HostLoad load{baseURL.empty() ? "about:blank" : baseURL, {}, html, false};
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  whenOpen([weak, load](bool open) {
    auto self = weak.lock();
    if (!self) return;
    if (open) {
      self->runLoad(load);
    } else {
      self->failLoadUnopened(load.url);
    }
  });
}

void ChromiumPageHost::runLoad(HostLoad load) {
  std::string address = load.url;
  // A fetchable address is not offered to the delegate here, and decided stays false; its request
  // is held on the way and reported by Fetch.requestPaused.
  if (!isFetchable(load.url)) {
    // Nothing will pause this one on its way: decide now.
    WebNavigation navigation{load.url, "GET", load.headers, WebNavigationType::Other};
    // A refusal ends the load silently: it was the delegate's own answer, so no failure is
    // reported.
    if (!offer(navigation)) return;
    load.decided = true;
    if (load.html) {
      // Base64 keeps characters such as # and % in the page from being read as parts of the
      // address. The base address stays in load.url.
      address = "data:text/html;charset=utf-8;base64," + base64Encode(*load.html);
    }
  }
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  // A load asked of this target must not run on a later one, so the serial is checked again after
  // each wait below.
  auto serial = serial_;
  // The document request carries the app's cookies as they stand now.
  WebEngine::shared().whenCookiesSynced([weak, serial, load, address] {
    auto self = weak.lock();
    if (!self || self->serial_ != serial) return;
    // A document that comes with no request to hold waits here for the page's size and colour.
    if (isFetchable(address)) {
      self->navigate(load, address);
      return;
    }
    self->whenSetUp([weak, serial, load, address] {
      auto self = weak.lock();
      if (self && self->serial_ == serial) self->navigate(load, address);
    });
  });
}

void ChromiumPageHost::navigate(const HostLoad& load, const std::string& address) {
  // Noted before the command goes, so the load is already listed if the browser reports on the
  // navigation ahead of the answer.
  hostLoads_.push_back(load);
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  auto serial = serial_;
  command("Page.navigate", {{"url", address}},
          [weak, serial, load](const DevToolsResponse& response) {
            auto self = weak.lock();
            // An accepted navigation needs nothing more here, as its progress comes as events.
            if (!self || self->serial_ != serial || response.ok()) return;
            // Refused before it started (an address the browser cannot read): nothing else reports
            // it.
            auto& loads = self->hostLoads_;
            // Searched for by content, as the list may have changed since the load was added and a
            // position would no longer hold.
            auto it = std::find_if(loads.begin(), loads.end(), [&load](const HostLoad& waiting) {
              return waiting.url == load.url && waiting.html == load.html;
            });
            if (it != loads.end()) loads.erase(it);
            if (auto delegate = self->delegate()) {
              delegate->pageHostDidFailLoad(*self, WebLoadError{load.url, *response.error, false, true});
            }
          });
}

void ChromiumPageHost::failLoadUnopened(const std::string& url) {
  if (auto delegate = this->delegate()) {
    delegate->pageHostDidFailLoad(*this, WebLoadError{url, "the browser could not start", true, true});
  }
}

void ChromiumPageHost::evaluateScript(const std::string& script,
                                      std::function<void(const std::string&)> completion) {
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  whenOpen([weak, script, completion](bool open) {
    auto self = weak.lock();
    // When the page cannot be opened or the host is gone, the completion still runs, with an empty
    // string.
    if (!self || !open) {
      if (completion) completion({});
      return;
    }
    // The answer's block holds the completion and not the host, so the result is delivered even if
    // the host has gone meanwhile.
    self->command("Runtime.evaluate", {{"expression", script}},
                  [completion](const DevToolsResponse& response) {
                    if (completion) completion(resultText(response));
                  });
  });
}

std::string ChromiumPageHost::evaluateScriptAndWait(const std::string& script) {
  // Unlike evaluateScript this neither opens the page nor waits for an opening; both cases give an
  // empty string.
  if (state_ != State::Open) return {};
  // Holds the connection for the length of the wait, should detach let go of connection_
  // meanwhile.
  auto connection = connection_;
  return resultText(connection->sendAndWait("Runtime.evaluate", {{"expression", script}},
                                            sessionId_, kEvaluationWait));
}

void ChromiumPageHost::captureScreenshot(
    std::function<void(std::optional<std::string>)> completion) {
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  whenOpen([weak, completion](bool open) {
    auto self = weak.lock();
    if (!self || !open) {
      if (completion) completion(std::nullopt);
      return;
    }
    self->command("Page.captureScreenshot", {{"format", "png"}},
                  [completion](const DevToolsResponse& response) {
                    if (!completion) return;
                    if (!response.ok()) {
                      completion(std::nullopt);
                      return;
                    }
                    completion(base64Decode(response.result.value("data", "")));
                  });
  });
}

std::optional<std::string> ChromiumPageHost::captureScreenshotAndWait() {
  if (state_ != State::Open) return std::nullopt;
  // Held for the length of the wait, as in evaluateScriptAndWait.
  auto connection = connection_;
  auto response = connection->sendAndWait("Page.captureScreenshot", {{"format", "png"}}, sessionId_,
                                          kEvaluationWait);
  if (!response || !response->ok()) return std::nullopt;
  return base64Decode(response->result.value("data", ""));
}

void ChromiumPageHost::sendTouch(WebTouchPhase phase, CGPoint point) {
  if (state_ != State::Open) return;
  static const std::map<WebTouchPhase, const char*> kTypes{
      {WebTouchPhase::Began, "touchStart"},
      {WebTouchPhase::Moved, "touchMove"},
      {WebTouchPhase::Ended, "touchEnd"},
      {WebTouchPhase::Cancelled, "touchCancel"}};
  auto points = nlohmann::json::array();
  // The list names the fingers still on the screen, so an end or a cancel sends an empty one and
  // its point is not used.
  if (phase == WebTouchPhase::Began || phase == WebTouchPhase::Moved) {
    points.push_back({{"x", point.x}, {"y", point.y}});
  }
  command("Input.dispatchTouchEvent", {{"type", kTypes.at(phase)}, {"touchPoints", points}});
}

void ChromiumPageHost::insertText(const std::string& text) {
  if (state_ != State::Open) return;
  // A return is the Enter key, so a form's field submits it as on a phone's keyboard.
  std::size_t start = 0;
  // For "ab\ncd" this inserts "ab", presses Enter and inserts "cd". The <= matters for text that
  // ends in a newline: after "a\n" start is 2, the length, and substr there gives an empty
  // segment, which is skipped.
  while (start <= text.size()) {
    auto newline = text.find('\n', start);
    auto segment =
        text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    if (!segment.empty()) command("Input.insertText", {{"text", segment}});
    if (newline == std::string::npos) break;
    pressKey("Enter", 13, "\r");
    start = newline + 1;
  }
}

void ChromiumPageHost::deleteBackward() {
  if (state_ != State::Open) return;
  // Without text the key goes as a raw press that types no character.
  pressKey("Backspace", 8, "");
}

void ChromiumPageHost::pressKey(const std::string& key, int code, const std::string& text) {
  // A keyDown with text also types it, which is how Enter's "\r" reaches the field. The key's name
  // doubles as its physical code, which holds for Enter and Backspace but would not for letters,
  // where "a" has the code "KeyA".
  nlohmann::json down{{"type", text.empty() ? "rawKeyDown" : "keyDown"},
                      {"key", key},
                      {"code", key},
                      {"windowsVirtualKeyCode", code}};
  if (!text.empty()) down["text"] = text;
  command("Input.dispatchKeyEvent", down);
  command("Input.dispatchKeyEvent",
          {{"type", "keyUp"}, {"key", key}, {"code", key}, {"windowsVirtualKeyCode", code}});
}

bool ChromiumPageHost::offer(const WebNavigation& navigation) {
  auto delegate = this->delegate();
  // Without a delegate navigations are allowed. On false the caller must not go on with the load.
  return !delegate || delegate->pageHostShouldStartNavigation(*this, navigation);
}

// --- What the browser reports ---

const ChromiumPageHost::BrowserEvent ChromiumPageHost::kBrowserEvents[] = {
    {"Fetch.requestPaused", &ChromiumPageHost::onRequestPaused},
    {"Runtime.bindingCalled", &ChromiumPageHost::onBindingCalled},
    {"Page.frameRequestedNavigation", &ChromiumPageHost::onNavigationRequested},
    {"Page.frameStartedNavigating", &ChromiumPageHost::onNavigationStarted},
    {"Network.loadingFailed", &ChromiumPageHost::onLoadingFailed},
    {"Page.frameNavigated", &ChromiumPageHost::onFrameNavigated},
    {"Page.navigatedWithinDocument", &ChromiumPageHost::onNavigatedWithinDocument},
    {"Page.domContentEventFired", &ChromiumPageHost::onDocumentParsed},
    {"Page.loadEventFired", &ChromiumPageHost::onLoadEvent},
    {"Page.screencastFrame", &ChromiumPageHost::onScreencastFrame},
    {"Network.responseReceivedExtraInfo", &ChromiumPageHost::onResponseHeaders},
    {"Runtime.executionContextCreated", &ChromiumPageHost::onContextCreated},
    {"Runtime.executionContextDestroyed", &ChromiumPageHost::onContextDestroyed},
    {"Runtime.executionContextsCleared", &ChromiumPageHost::onContextsCleared},
    {"Inspector.targetCrashed", &ChromiumPageHost::onRendererCrashed},
    {"Target.detachedFromTarget", &ChromiumPageHost::onDetached},
};

void ChromiumPageHost::onEvent(const std::string& method, const nlohmann::json& params) {
  auto self = shared_from_this();  // a delegate may let go of this host while it is told
  // Events outside the table are ignored. The loop returns right after the handler, as one event
  // has one handler.
  for (const auto& event : kBrowserEvents) {
    if (event.method != method) continue;
    (this->*event.handle)(params);
    return;
  }
}

void ChromiumPageHost::onRendererCrashed(const nlohmann::json&) {
  // The engine is told first, since lost calls the delegate, which may ask for a new page at once.
  WebEngine::shared().rendererEnded();
  lost(serial_, "the page's renderer ended");
}

void ChromiumPageHost::onDetached(const nlohmann::json&) { lost(serial_, "the page was closed"); }

void ChromiumPageHost::onResponseHeaders(const nlohmann::json& params) {
  const auto& headers = params.value("headers", nlohmann::json::object());
  for (auto it = headers.begin(); it != headers.end(); ++it) {
    // Header names arrive in lower case over HTTP/2 and often capitalised over HTTP/1.1, so case
    // is ignored. One match is enough, as the notice names no cookie.
    if (equalsIgnoringCase(it.key(), "Set-Cookie")) {
      WebEngine::shared().browserCookiesMayHaveChanged();
      return;
    }
  }
}

void ChromiumPageHost::onContextCreated(const nlohmann::json& params) {
  const auto& context = params.value("context", nlohmann::json::object());
  const auto& aux = context.value("auxData", nlohmann::json::object());
  // The main frame of a page target shares the target's id, so this leaves out the contexts of
  // inner frames, and isDefault leaves out isolated worlds.
  if (aux.value("frameId", "") != targetId_ || !aux.value("isDefault", false)) return;
  mainContexts_.insert(context.value("id", -1LL));
  // Page facts need just a main context; the bridge also needs a document marked as the bundle's
  // and a file origin.
  if (!documentTrusted_ || context.value("origin", "") != "file://") return;
  trustedContexts_.insert(context.value("id", -1LL));
}

void ChromiumPageHost::onContextDestroyed(const nlohmann::json& params) {
  // A binding call that still arrives from the ended context then finds its id in neither set and
  // is dropped.
  trustedContexts_.erase(params.value("executionContextId", -1LL));
  mainContexts_.erase(params.value("executionContextId", -1LL));
}

void ChromiumPageHost::onContextsCleared(const nlohmann::json&) {
  trustedContexts_.clear();
  mainContexts_.clear();
}

void ChromiumPageHost::onPageFacts(const nlohmann::json& params) {
  // Inner frames can call the binding as well, but their size and pulls are not the page's.
  if (!mainContexts_.count(params.value("executionContextId", -1LL))) return;
  // With exceptions turned off, text that is not JSON gives a discarded value, which is no object
  // and ends here.
  auto facts = nlohmann::json::parse(params.value("payload", ""), nullptr, false);
  if (!facts.is_object()) return;
  const auto& size = facts.value("contentSize", nlohmann::json());
  // The shape is checked first because get throws on a value that is not a number. A payload with
  // contentSize [320, 1200] sets a width of 320 and a height of 1200.
  if (size.is_array() && size.size() == 2 && size[0].is_number() && size[1].is_number()) {
    setContentSize({size[0].get<double>(), size[1].get<double>()});
  }
  const auto& pull = facts.value("pull", nlohmann::json());
  // A message may carry a size, a pull or both, so a missing pull simply ends the handling.
  if (!pull.is_number()) return;
  if (facts.value("edge", "") == "top") {
    pulledPastTop(pull.get<double>());
  } else {
    pulledPastBottom(pull.get<double>());
  }
}

void ChromiumPageHost::onBindingCalled(const nlohmann::json& params) {
  if (params.value("name", "") == kPageFactsBindingName) {
    onPageFacts(params);
    return;
  }
  if (params.value("name", "") != kBridgeBindingName) return;
  auto contextId = params.value("executionContextId", -1LL);
  // Checked before the payload is parsed, so text from other documents is not read at all.
  if (!trustedContexts_.count(contextId)) {
    dropMessage("its document is not one of the web bundle");
    return;
  }
  auto envelope = nlohmann::json::parse(params.value("payload", ""), nullptr, false);
  // A payload that is no object or has no id reads as -1 and is dropped below; 0 is a valid id.
  auto id = envelope.is_object() ? envelope.value("id", -1LL) : -1LL;
  if (id < 0) {
    dropMessage("it is not a bridge envelope");
    return;
  }
  auto delegate = this->delegate();
  if (!delegate) {
    dropMessage("the page has no delegate");
    return;
  }

  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  auto serial = serial_;
  // Shared by the copies of the reply, so the first answer counts whichever copy gives it.
  auto answered = std::make_shared<bool>(false);
  BridgeReply reply = [weak, serial, contextId, id, answered](const nlohmann::json& value) {
    if (*answered) return;
    *answered = true;
    auto self = weak.lock();
    // A new target may use the same context ids again, so an answer meant for the earlier page
    // must not be sent to it.
    if (!self || self->serial_ != serial) return;
    // One unchanging function text, so the page compiles it once.
    static const std::string deliver =
        std::string("function (id, value) { ") + kBridgeDeliverName + "(id, value); }";
    // The id and the value travel as arguments and not inside the function's text, so they need no
    // escaping. The context id sends the answer to the document that asked, even if the page has
    // moved on.
    self->command("Runtime.callFunctionOn", {{"functionDeclaration", deliver},
                                             {"executionContextId", contextId},
                                             {"arguments", {{{"value", id}}, {{"value", value}}}},
                                             {"silent", true}});
  };
  // The delegate may call the reply now or later. An envelope without data is passed on as null.
  delegate->pageHostDidReceiveMessage(*this, envelope.value("data", nlohmann::json()), reply);
}

}  // namespace zelvo::platform
