/*
 * Holds the parts of a page host that do not depend on the browser engine: settings, content size,
 * pull reports and the choice of implementation. A setter ignores an unchanged value, otherwise
 * stores it and then calls a virtual hook, so the implementation can read the new value there. In
 * the other direction, implementations report sizes and pulls, which go on to observers and the
 * delegate.
 */
#include "platform/web/page_host.h"

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/shared_instance.h"
#include "platform/web/chromium_page_host.h"

namespace zelvo::platform {

namespace {

struct FactorySlot {
  PageHostFactory factory;
};

FactorySlot& factorySlot() {
  static SharedInstance<FactorySlot> shared;
  return shared.get();
}

}  // namespace

HTTPHeaders WebRequest::outgoingHeaders() const {
  HTTPHeaders outgoing = headers;
  // Added to a copy after the request's own headers, so the request itself stays unchanged.
  if (cachePolicy == WebCachePolicy::ReloadIgnoringLocalCacheData) {
    outgoing.emplace_back("Cache-Control", "no-cache");
    outgoing.emplace_back("Pragma", "no-cache");
  }
  return outgoing;
}

std::optional<std::string> WebNavigation::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    // The first match wins: "content-type" finds "Content-Type", and later duplicates are ignored.
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

std::uint64_t PageHost::addContentSizeObserver(ContentSizeObserver observer) {
  auto id = nextObserverId_++;
  contentSizeObservers_.emplace(id, std::move(observer));
  return id;
}

void PageHost::removeContentSizeObserver(std::uint64_t id) { contentSizeObservers_.erase(id); }

void PageHost::setContentSize(CGSize size) {
  // Observers hear only real changes, and the new size is stored before they run.
  if (size == contentSize_) return;
  contentSize_ = size;
  // On a snapshot, so an observer may remove itself or others; a removed one is not told.
  std::vector<std::uint64_t> ids;
  for (const auto& entry : contentSizeObservers_) ids.push_back(entry.first);
  for (auto id : ids) {
    auto observer = contentSizeObservers_.find(id);
    if (observer == contentSizeObservers_.end()) continue;
    // Copied because an observer that removes itself would otherwise destroy the function being
    // run.
    auto callback = observer->second;
    callback(size);
  }
}

void PageHost::setScrollEnabled(bool enabled) {
  if (enabled == scrollEnabled_) return;
  scrollEnabled_ = enabled;
  scrollingDidChange();
}

void PageHost::setBounces(bool bounces) {
  if (bounces == bounces_) return;
  bounces_ = bounces;
  scrollingDidChange();
}

void PageHost::setScreencasting(bool on) {
  if (on == screencasting_) return;
  screencasting_ = on;
  screencastingDidChange();
}

void PageHost::setBackgroundColor(const UIColor& color) {
  if (color == backgroundColor_) return;
  backgroundColor_ = color;
  backgroundColorDidChange();
}

void PageHost::pulledPastBottom(double distance) {
  // The settings may have changed since the page reported the pull, so they are checked here too.
  if (distance <= 0 || !scrollEnabled_ || !bounces_) return;
  if (auto delegate = this->delegate()) delegate->pageHostDidPullPastBottom(*this, distance);
}

void PageHost::pulledPastTop(double distance) {
  if (distance <= 0 || !scrollEnabled_ || !bounces_) return;
  if (auto delegate = this->delegate()) delegate->pageHostDidPullPastTop(*this, distance);
}

std::shared_ptr<PageHost> makePageHost() {
  auto& slot = factorySlot();
  // Installing an empty factory brings back the Chromium host.
  if (slot.factory) return slot.factory();
  return ChromiumPageHost::make();
}

void setPageHostFactory(PageHostFactory factory) { factorySlot().factory = std::move(factory); }

}  // namespace zelvo::platform
