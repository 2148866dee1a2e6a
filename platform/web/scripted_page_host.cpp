/*
 * Plays a browser page in memory. Loads, history moves and reloads pass through offerLoad, which
 * asks the delegate on a later turn of the main loop, while navigate asks at once; both then go to
 * begin. That updates the history and marks the load as running, and finishLoad or failLoad ends
 * it. State is changed before the delegate hears of it, so a callback that queries the host sees
 * the new values.
 */
#include "platform/web/scripted_page_host.h"

#include "platform/foundation/run_loop.h"
#include "platform/web/web_bundle.h"

namespace zelvo::platform {

std::shared_ptr<ScriptedPageHost> ScriptedPageHost::make() {
  // The constructor is private, which make_shared cannot reach. The host must be owned by a
  // shared_ptr, since its methods call shared_from_this.
  return std::shared_ptr<ScriptedPageHost>(new ScriptedPageHost());
}

void ScriptedPageHost::setViewport(CGSize size, double scale) {
  viewport_ = size;
  scale_ = scale;
}

void ScriptedPageHost::loadRequest(const WebRequest& request) {
  // Recorded before the delegate is asked, so a refused load is listed too; history moves and
  // reloads are not.
  loads_.push_back({request, std::nullopt});
  offerLoad({request.url, "GET", request.outgoingHeaders(), WebNavigationType::Other}, false, std::nullopt);
}

void ScriptedPageHost::loadHTMLString(const std::string& html, const std::string& baseURL) {
  auto url = baseURL.empty() ? std::string("about:blank") : baseURL;
  loads_.push_back({WebRequest{url, {}}, html});
  offerLoad({url, "GET", {}, WebNavigationType::Other}, true, std::nullopt);
}

void ScriptedPageHost::goBack() {
  if (canGoBack()) goTo(index_ - 1);
}

void ScriptedPageHost::goForward() {
  if (canGoForward()) goTo(index_ + 1);
}

void ScriptedPageHost::goTo(std::size_t entry) {
  // The index is not checked here: goBack and goForward test it first.
  const auto& target = history_[entry];
  offerLoad({target.url, "GET", {}, WebNavigationType::BackForward}, target.htmlText, entry);
}

void ScriptedPageHost::reload() {
  // With no history index_ is still 0, which would name an entry that does not exist.
  if (history_.empty()) return;
  const auto& shown = history_[index_];
  offerLoad({shown.url, "GET", {}, WebNavigationType::Reload}, shown.htmlText, index_);
}

void ScriptedPageHost::stopLoading() { failLoad("net::ERR_ABORTED"); }

void ScriptedPageHost::offerLoad(const WebNavigation& navigation, bool htmlText,
                                 std::optional<std::size_t> entry) {
  // Held weakly, so a queued load does not keep a dropped host alive.
  std::weak_ptr<ScriptedPageHost> weak = weak_from_this();
  RunLoop::main().dispatchAsync([weak, navigation, htmlText, entry] {
    auto self = weak.lock();
    if (!self) return;
    auto delegate = self->delegate();
    // Without a delegate the navigation counts as allowed.
    if (delegate && !delegate->pageHostShouldStartNavigation(*self, navigation)) return;
    self->begin(navigation.url, htmlText, entry);
  });
}

void ScriptedPageHost::begin(const std::string& url, bool htmlText,
                             std::optional<std::size_t> entry) {
  // Going back or reloading only moves index_, so the entries ahead stay reachable.
  if (entry && *entry < history_.size()) {
    index_ = *entry;
  } else {
    // A new document drops the ones ahead of the present one.
    if (!history_.empty()) history_.resize(index_ + 1);
    // With a, b, c and index_ at 1, the resize leaves a and b; adding d gives a, b, d and index_
    // 2.
    history_.push_back({url, htmlText});
    index_ = history_.size() - 1;
  }
  url_ = url;
  // HTML text gets no bridge even when its base address lies in the web bundle. sendMessage relies
  // on this flag.
  documentTrusted_ = !htmlText && isWebBundleURL(url);
  loading_ = true;
  progress_ = 0.1;
  // Keeps the host alive if the delegate drops the last other reference during a callback.
  auto self = shared_from_this();
  if (auto delegate = this->delegate()) {
    delegate->pageHostDidChangeProgress(*this, progress_);
    delegate->pageHostDidStartLoad(*this);
  }
  // If the delegate already ended the load in a callback above, finishLoad finds loading_ false
  // and does nothing.
  if (completesLoads_) finishLoad();
}

void ScriptedPageHost::finishLoad() {
  if (!loading_) return;
  loading_ = false;
  progress_ = 1;
  auto self = shared_from_this();
  if (auto delegate = this->delegate()) {
    delegate->pageHostDidChangeProgress(*this, progress_);
    delegate->pageHostDidFinishLoad(*this);
  }
}

void ScriptedPageHost::failLoad(const std::string& description, bool provisional) {
  // A load ends once: failing after a finish, or stopping when nothing loads, tells the delegate
  // nothing.
  if (!loading_) return;
  loading_ = false;
  progress_ = 0;
  auto self = shared_from_this();
  if (auto delegate = this->delegate()) {
    delegate->pageHostDidChangeProgress(*this, progress_);
    delegate->pageHostDidFailLoad(*this, WebLoadError{url_, description, false, provisional});
  }
}

void ScriptedPageHost::setScriptResult(const std::string& script, std::string result) {
  results_[script] = std::move(result);
}

void ScriptedPageHost::evaluateScript(const std::string& script,
                                      std::function<void(const std::string&)> completion) {
  // The answer is looked up now and delivered on a later turn, so changing the table in between
  // does not affect it.
  auto result = evaluateScriptAndWait(script);
  if (!completion) return;
  RunLoop::main().dispatchAsync([completion, result] { completion(result); });
}

std::string ScriptedPageHost::evaluateScriptAndWait(const std::string& script) {
  scripts_.push_back(script);
  auto it = results_.find(script);
  return it == results_.end() ? std::string() : it->second;
}

void ScriptedPageHost::captureScreenshot(
    std::function<void(std::optional<std::string>)> completion) {
  if (!completion) return;
  RunLoop::main().dispatchAsync([completion] { completion(std::nullopt); });
}

void ScriptedPageHost::drawFrame(const std::string& image) {
  if (!isScreencasting()) return;
  auto self = shared_from_this();
  if (auto delegate = this->delegate()) delegate->pageHostDidDrawFrame(*this, image);
}

bool ScriptedPageHost::navigate(const WebNavigation& navigation) {
  auto self = shared_from_this();
  auto delegate = this->delegate();
  if (delegate && !delegate->pageHostShouldStartNavigation(*this, navigation)) return false;
  // Like the browser, nothing loads for a scheme it cannot show ("iospay", "tel", ...).
  auto scheme = navigation.url.substr(0, navigation.url.find(':'));
  // For "tel:123" the scheme is "tel", so no document begins, yet the answer is still true because
  // the delegate allowed it.
  for (auto shown : {"http", "https", "file", "about", "data"}) {
    if (scheme == shown) {
      begin(navigation.url, false);
      break;
    }
  }
  return true;
}

std::shared_ptr<const ScriptedPageHost::Message> ScriptedPageHost::sendMessage(
    nlohmann::json data) {
  if (!documentTrusted_) return nullptr;
  // Shared with the reply callback, so a reply given after this method returns still shows up in
  // the message the test holds.
  auto message = std::make_shared<Message>();
  message->data = data;
  auto self = shared_from_this();
  if (auto delegate = this->delegate()) {
    // Only the first reply reaches the page, as with the real host.
    delegate->pageHostDidReceiveMessage(*this, data, [message](const nlohmann::json& value) {
      if (message->replies.empty()) message->replies.push_back(value);
    });
  }
  return message;
}

}  // namespace zelvo::platform
