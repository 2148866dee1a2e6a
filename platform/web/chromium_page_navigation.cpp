// How the page host follows the navigations of its main frame and reports their loads.

#include <algorithm>

#include "platform/foundation/ascii_text.h"
#include "platform/web/base64.h"
#include "platform/web/chromium_page_host.h"
#include "platform/web/page_target_setup.h"
#include "platform/web/web_bundle.h"
#include "platform/web/web_engine.h"

namespace zelvo::platform {

namespace {

std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return {};
  return lowercased(std::string_view(url).substr(0, colon));
}

// Without a '#', find gives npos and substr keeps the whole address. The result points into the
// caller's text and must not outlive it.
std::string_view withoutFragment(std::string_view url) { return url.substr(0, url.find('#')); }

// The host's headers over the request's own, each replacing one of the same name.
void setHeaders(HTTPHeaders& headers, const HTTPHeaders& replacements) {
  for (const auto& [name, value] : replacements) {
    auto same = [&name](const auto& header) { return equalsIgnoringCase(header.first, name); };
    // Names are compared without regard to case, so "user-agent" from the request and "User-Agent"
    // from the host cannot both stay in the list.
    headers.erase(std::remove_if(headers.begin(), headers.end(), same), headers.end());
    headers.emplace_back(name, value);
  }
}

HTTPHeaders headersOf(const nlohmann::json& object) {
  HTTPHeaders headers;
  if (!object.is_object()) return headers;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (it.value().is_string()) headers.emplace_back(it.key(), it.value().get<std::string>());
  }
  return headers;
}

// The Fetch commands take headers as a list of name and value objects, while a paused request
// holds them as one object; headersOf reads that other form.
nlohmann::json headerEntries(const HTTPHeaders& headers) {
  auto entries = nlohmann::json::array();
  for (const auto& [name, value] : headers) entries.push_back({{"name", name}, {"value", value}});
  return entries;
}

WebNavigationType typeForReason(const std::string& reason) {
  if (reason == "anchorClick") return WebNavigationType::LinkClicked;
  if (reason == "formSubmissionGet" || reason == "formSubmissionPost") {
    return WebNavigationType::FormSubmitted;
  }
  if (reason == "reload") return WebNavigationType::Reload;
  return WebNavigationType::Other;
}

}  // namespace

// Decides where a navigation is offered: a fetchable one when its request pauses, with method and
// headers known, any other already in onNavigationStarted.
bool ChromiumPageHost::isFetchable(const std::string& url) {
  auto scheme = schemeOf(url);
  return scheme == "http" || scheme == "https" || scheme == "file";
}

bool ChromiumPageHost::loadsWithoutRequest(const std::string& url) {
  auto scheme = schemeOf(url);
  return scheme == "about" || scheme == "data" || scheme == "blob";
}

// Keeps only the latest request of the page, until the next document navigation of the main frame
// starts and compares its address with it.
void ChromiumPageHost::onNavigationRequested(const nlohmann::json& params) {
  // The main frame has the same id as its page target, so this drops the events of subframes.
  if (params.value("frameId", "") != targetId_) return;
  // A link that opens another window never navigates this frame.
  if (params.value("disposition", "currentTab") != "currentTab") return;
  requested_ = RequestedNavigation{params.value("url", ""), params.value("reason", "")};
}

// Makes the record of a navigation under its loader id, with its kind and the host load behind it.
// onRequestPaused, onFrameNavigated and the reports find it again by that id.
void ChromiumPageHost::onNavigationStarted(const nlohmann::json& params) {
  if (params.value("frameId", "") != targetId_) return;
  auto kind = params.value("navigationType", "");
  // Moves within a document load nothing; onNavigatedWithinDocument takes up their new address.
  if (kind == "sameDocument" || kind == "historySameDocument") return;

  Navigation navigation;
  navigation.url = params.value("url", "");
  if (kind == "historyDifferentDocument") {
    navigation.type = WebNavigationType::BackForward;
    navigation.hostLoad = hostLoadOfHistory(navigation.url);
  } else if (kind == "reload" || kind == "reloadBypassingCache") {
    navigation.type = WebNavigationType::Reload;
    if (historyIndex_ >= 0) {
      auto load = historyLoads_.find(history_[historyIndex_].id);
      if (load != historyLoads_.end()) navigation.hostLoad = load->second;
    }
  } else if (requested_ && requested_->url == navigation.url) {
    // Tested before the host's queue, so that a click on a link to B while the host's load of A is
    // still queued does not use up A's entry.
    navigation.type = typeForReason(requested_->reason);
  } else if (!hostLoads_.empty()) {
    navigation.hostLoad = std::move(hostLoads_.front());
    hostLoads_.pop_front();
  }
  // Both hints serve one navigation only. They are cleared after the cases above have read them,
  // or an old click or goBack would decide the kind or the text of a later navigation.
  requested_.reset();
  historyTarget_.reset();

  auto loaderId = params.value("loaderId", "");
  auto& stored = navigations_[loaderId] = navigation;
  if (isFetchable(navigation.url)) return;  // offered when its request pauses

  // The delegate has allowed this load before, so it is not asked again and only the start is left
  // to report.
  if (navigation.hostLoad && navigation.hostLoad->decided) {
    if (loadsWithoutRequest(navigation.url)) reportStart(loaderId);
    return;
  }
  stored.offered = true;
  // A text coming back is offered at its base address, as it was the first time.
  WebNavigation offered{navigation.hostLoad ? navigation.hostLoad->url : navigation.url, "GET", {},
                        navigation.type};
  if (!offer(offered)) {
    navigations_[loaderId].finished = true;
    // No paused request exists here that could be failed, so a refused navigation is stopped on
    // the page itself.
    command("Page.stopLoading", nlohmann::json::object());
    return;
  }
  if (loadsWithoutRequest(offered.url)) reportStart(loaderId);
}

// The browser holds a paused request until it is answered, so the branches here continue, fail or
// fulfill it, some only after a wait.
void ChromiumPageHost::onRequestPaused(const nlohmann::json& params) {
  auto requestId = params.value("requestId", "");
  const auto& request = params.value("request", nlohmann::json::object());
  if (params.value("frameId", "") != targetId_ || params.value("resourceType", "") != "Document") {
    command("Fetch.continueRequest", {{"requestId", requestId}});
    return;
  }

  // For a document request the network id is the loader id. If no record exists under it yet, the
  // lookup makes an empty one, whose address is filled in below.
  auto loaderId = params.value("networkId", "");
  auto& navigation = navigations_[loaderId];
  bool redirect = navigation.offered;
  navigation.offered = true;
  if (navigation.url.empty()) navigation.url = request.value("url", "");

  WebNavigation offered{request.value("url", ""), request.value("method", "GET"),
                        headersOf(request.value("headers", nlohmann::json::object())),
                        redirect ? WebNavigationType::Other : navigation.type};
  // Reloading or coming back to a document that a form posted sends the form again, which only the
  // method of the paused request shows.
  if (!redirect && offered.method == "POST" &&
      (navigation.type == WebNavigationType::Reload ||
       navigation.type == WebNavigationType::BackForward)) {
    offered.type = WebNavigationType::FormResubmitted;
  }
  // The host's own headers and text belong to its document's first request only.
  std::optional<HostLoad> load;
  if (!redirect && navigation.hostLoad) load = navigation.hostLoad;
  if (load) setHeaders(offered.headers, load->headers);

  bool allowed = (load && load->decided) || offer(offered);
  // The reference taken before the offer may no longer be valid, so the record is looked up anew
  // and only that result is used from here on.
  auto found = navigations_.find(loaderId);  // the delegate may have changed the page
  if (found == navigations_.end()) {
    command("Fetch.failRequest", {{"requestId", requestId}, {"errorReason", "Aborted"}});
    return;
  }
  if (!allowed) {
    // Marked before the request is failed, so that the loading failure this brings is not reported
    // to the delegate as well.
    found->second.finished = true;
    command("Fetch.failRequest", {{"requestId", requestId}, {"errorReason", "Aborted"}});
    return;
  }
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  auto serial = serial_;
  if (load && load->html) {
    // The HTML text is given as the answer to the request itself, so nothing goes out to the
    // network. The protocol carries the body in base64.
    nlohmann::json params{
        {"requestId", requestId},
        {"responseCode", 200},
        {"responseHeaders", headerEntries({{"Content-Type", "text/html; charset=utf-8"}})},
        {"body", base64Encode(*load->html)}};
    whenSetUp([weak, serial, params] {
      auto self = weak.lock();
      if (self && self->serial_ == serial) self->command("Fetch.fulfillRequest", params);
    });
  } else {
    auto params = nlohmann::json{{"requestId", requestId}};
    // Headers given here replace the request's whole set, so the merged list is sent, not just the
    // host's. Without host headers the browser keeps its own.
    if (load && !load->headers.empty()) params["headers"] = headerEntries(offered.headers);
    // A cookie the app deleted a moment ago must not go out with it.
    WebEngine::shared().whenCookiesSynced([weak, serial, params] {
      auto self = weak.lock();
      if (!self || self->serial_ != serial) return;
      self->whenSetUp([weak, serial, params] {
        auto self = weak.lock();
        if (self && self->serial_ == serial) self->command("Fetch.continueRequest", params);
      });
    });
  }
  // A redirect comes through here again with the start already reported, so the delegate hears of
  // one start per navigation.
  if (!found->second.started) reportStart(loaderId);
}

// The request id of a document is its loader id. Documents of subframes fail here too, but have no
// record, so reportFailure ignores them.
void ChromiumPageHost::onLoadingFailed(const nlohmann::json& params) {
  if (params.value("type", "") != "Document") return;
  auto loaderId = params.value("requestId", "");
  reportFailure(loaderId, params.value("errorText", "net::ERR_FAILED"));
}

void ChromiumPageHost::onFrameNavigated(const nlohmann::json& params) {
  const auto& frame = params.value("frame", nlohmann::json::object());
  if (frame.contains("parentId") || frame.value("id", "") != targetId_) return;
  committedLoader_ = frame.value("loaderId", "");
  auto it = navigations_.find(committedLoader_);
  const Navigation* navigation = it == navigations_.end() ? nullptr : &it->second;
  bool htmlText = navigation && navigation->hostLoad && navigation->hostLoad->html;
  bool errorPage = frame.contains("unreachableUrl");

  url_ = frame.value("url", "");
  // A failed load commits the browser's own error document; the address that was asked for is in
  // unreachableUrl.
  if (errorPage) url_ = frame.value("unreachableUrl", url_);
  if (htmlText) url_ = navigation->hostLoad->url;
  // The bridge answers documents of the web bundle only, never a text shown at such an address.
  documentTrusted_ = !errorPage && !htmlText && isWebBundleURL(frame.value("url", ""));
  if (loading_) setProgress(0.5);

  std::optional<HostLoad> load;
  if (navigation && navigation->hostLoad) load = navigation->hostLoad;
  // Unlike url_, this keeps the browser's address even for an HTML text, because refreshHistory
  // compares it with the entries of the browser's history.
  committedURL_ = errorPage ? url_ : frame.value("url", "");
  refreshHistory(load, committedURL_);

  // Forget the navigations that can report nothing more.
  for (auto entry = navigations_.begin(); entry != navigations_.end();) {
    // The committed record is still needed by onLoadEvent, and one that started without finishing
    // still owes the delegate a finish or a failure.
    bool keep = entry->first == committedLoader_ || entry->first == currentLoader_ ||
                (entry->second.started && !entry->second.finished);
    entry = keep ? std::next(entry) : navigations_.erase(entry);
  }
}

void ChromiumPageHost::onNavigatedWithinDocument(const nlohmann::json& params) {
  if (params.value("frameId", "") != targetId_) return;
  url_ = params.value("url", url_);
  // No host load is passed, so a new entry that a script or a fragment link adds is not tied to
  // the host's text.
  refreshHistory(std::nullopt, url_);
}

void ChromiumPageHost::onDocumentParsed(const nlohmann::json&) {
  if (loading_) setProgress(0.9);
}

void ChromiumPageHost::onLoadEvent(const nlohmann::json&) {
  auto it = navigations_.find(committedLoader_);
  if (it == navigations_.end() || !it->second.started || it->second.finished) return;
  it->second.finished = true;
  // If a newer navigation has started meanwhile, currentLoader_ is already its id and the page
  // goes on loading.
  if (committedLoader_ == currentLoader_) loading_ = false;
  setProgress(1);
  // Read once more now that the document is surely in the history: the read at the commit can
  // come too early for the browser.
  refreshHistory(it->second.hostLoad, committedURL_);
  // Scripts may have set cookies while the page loaded.
  WebEngine::shared().browserCookiesMayHaveChanged();
  WebEngine::shared().pageLoaded();
  if (auto delegate = this->delegate()) delegate->pageHostDidFinishLoad(*this);
}

// --- History ---

void ChromiumPageHost::refreshHistory(std::optional<HostLoad> shown, std::string committedURL,
                                      int attemptsLeft) {
  // Coming back, the document is offered again.
  if (shown) shown->decided = false;
  // The answer comes later, when the host may be gone or have a new target; a changed serial then
  // drops it.
  std::weak_ptr<ChromiumPageHost> weak = weak_from_this();
  auto serial = serial_;
  command("Page.getNavigationHistory", nlohmann::json::object(),
          [weak, serial, shown, committedURL, attemptsLeft](const DevToolsResponse& response) {
            auto self = weak.lock();
            if (!self || self->serial_ != serial) return;
            // Between two documents the browser may not answer ("Not attached to an active page").
            if (!response.ok()) {
              // Asked again at once, without a delay. With the default of 50 there are at most 51
              // reads, after which the history known so far stays.
              if (attemptsLeft > 0) self->refreshHistory(shown, committedURL, attemptsLeft - 1);
              return;
            }
            const auto entries = response.result.value("entries", nlohmann::json::array());
            const auto current = response.result.value("currentIndex", -1);
            const bool stale = current < 0 || current >= static_cast<int>(entries.size()) ||
                               withoutFragment(entries[current].value("url", "")) !=
                                   withoutFragment(committedURL);
            if (stale && attemptsLeft > 0) {
              self->refreshHistory(shown, committedURL, attemptsLeft - 1);
              return;
            }
            std::vector<HistoryEntry> history;
            // Counted in the shortened list: entries blank, A, B with current 2 give the history
            // A, B and index 1. It stays -1 while the blank document is the current one.
            int index = -1;
            for (std::size_t i = 0; i < entries.size(); ++i) {
              HistoryEntry entry{entries[i].value("id", 0), entries[i].value("url", "")};
              // The blank document the target opened with is none of the host's pages.
              if (i == 0 && isBlankPageURL(entry.url)) continue;
              if (static_cast<int>(i) == current) index = static_cast<int>(history.size());
              history.push_back(std::move(entry));
            }
            // A load is only tied to the entry that shows it.
            if (shown && index >= 0 && !stale) self->historyLoads_[history[index].id] = *shown;
            // Going back from B to A and then opening C makes the browser drop B's entry, and the
            // load kept for B goes with it.
            std::erase_if(self->historyLoads_, [&history](const auto& load) {
              return std::none_of(history.begin(), history.end(),
                                  [&load](const HistoryEntry& entry) { return entry.id == load.first; });
            });
            self->history_ = std::move(history);
            self->historyIndex_ = index;
          });
}

bool ChromiumPageHost::canGoBack() const { return historyIndex_ > 0; }

bool ChromiumPageHost::canGoForward() const {
  // The first test matters: with an index of -1 and one entry, the second alone would give 0 < 1
  // and claim a way forward.
  return historyIndex_ >= 0 && historyIndex_ + 1 < static_cast<int>(history_.size());
}

void ChromiumPageHost::goBack() { goBy(-1); }

void ChromiumPageHost::goForward() { goBy(1); }

// Leaves historyIndex_ as it is; the index moves only when refreshHistory has read the browser's
// history after the commit.
void ChromiumPageHost::goBy(int step) {
  const int target = historyIndex_ + step;
  if (state_ != State::Open || historyIndex_ < 0 || target < 0 ||
      target >= static_cast<int>(history_.size())) {
    return;
  }
  // Set before the command, so that onNavigationStarted knows the exact entry even when several
  // share one address.
  historyTarget_ = history_[target].id;
  command("Page.navigateToHistoryEntry", {{"entryId", history_[target].id}});
}

std::optional<ChromiumPageHost::HostLoad> ChromiumPageHost::hostLoadOfHistory(
    const std::string& url) const {
  auto loadOf = [this](int id) -> std::optional<HostLoad> {
    auto it = historyLoads_.find(id);
    if (it == historyLoads_.end()) return std::nullopt;
    return it->second;
  };
  // A known target settles the answer, even when no host load is tied to that entry.
  if (historyTarget_) return loadOf(*historyTarget_);
  // The page went along its history itself: the neighbour at that address.
  for (int step : {-1, 1}) {
    // The entry behind is tried before the one ahead, so it wins when both have the address.
    // Entries further away are not searched.
    const int index = historyIndex_ + step;
    if (historyIndex_ < 0 || index < 0 || index >= static_cast<int>(history_.size())) continue;
    if (history_[index].url == url) return loadOf(history_[index].id);
  }
  return std::nullopt;
}

void ChromiumPageHost::reload() {
  // Before the first load has started, the target shows only its own blank document, so there is
  // nothing to reload.
  if (state_ == State::Open && showedDocument_) command("Page.reload", nlohmann::json::object());
}

void ChromiumPageHost::stopLoading() {
  if (state_ != State::Open) return;
  // Reported before the browser is told, so the abort it then reports for the same loader finds
  // the navigation finished and is ignored.
  if (loading_) reportFailure(currentLoader_, "net::ERR_ABORTED");
  command("Page.stopLoading", nlohmann::json::object());
}

// --- Reports ---

void ChromiumPageHost::reportStart(const std::string& loaderId) {
  auto it = navigations_.find(loaderId);
  if (it == navigations_.end()) return;
  it->second.started = true;
  showedDocument_ = true;
  currentLoader_ = loaderId;
  loading_ = true;
  // Set directly, without a report, so that the 0.1 that follows differs from it and reaches the
  // delegate even if the last load stopped at 0.1.
  progress_ = 0;
  setProgress(0.1);
  if (auto delegate = this->delegate()) delegate->pageHostDidStartLoad(*this);
}

void ChromiumPageHost::reportFailure(const std::string& loaderId, const std::string& description) {
  auto it = navigations_.find(loaderId);
  // Lets through at most one end per navigation: one that never started, or has already finished
  // or failed, reports nothing.
  if (it == navigations_.end() || !it->second.started || it->second.finished) return;
  it->second.finished = true;
  // Copied first, because the delegate runs inside setProgress and may change the records.
  auto url = it->second.url;
  // True when the failed document was never committed, so the page still shows the one before it.
  const bool provisional = loaderId != committedLoader_;
  if (loaderId == currentLoader_) {
    loading_ = false;
    setProgress(0);
  }
  if (auto delegate = this->delegate()) {
    delegate->pageHostDidFailLoad(*this, WebLoadError{url, description, false, provisional});
  }
}

void ChromiumPageHost::setProgress(double progress) {
  // Exact comparison is enough, as the progress takes only the fixed steps 0, 0.1, 0.5, 0.9 and 1
  // set in this code.
  if (progress == progress_) return;
  progress_ = progress;
  if (auto delegate = this->delegate()) delegate->pageHostDidChangeProgress(*this, progress);
}

}  // namespace zelvo::platform
