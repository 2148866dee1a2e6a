/*
 * Takes over page requests, adds the app's headers and reports progress to delegates. A request
 * passes canInitWithRequest, canonicalRequestForRequest and startLoading, which opens a marked
 * connection whose callbacks go on to the client. Addresses seen and addresses answered are kept
 * in sets shared by all instances, so the progress figures cover the whole process until
 * wipeOutCounter clears them.
 */
#include "src/web/zv_web_view_protocol.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/file_url.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/net/host_provider.h"
#include "src/core/net/request_headers.h"
#include "src/web/web_bundle_resource.h"

namespace zelvo {

namespace {

constexpr const char* kHandledKey = "MyURLProtocolHandledKey";

// What every instance shares, for the whole process.
struct Counters {
  // requestCount follows the size of this set: it rises on a new address, falls when one is
  // erased, and is zeroed together with it.
  std::set<std::string> requested;
  std::int64_t requestCount = 0;
  std::set<std::string> finished;
  std::vector<std::weak_ptr<WebViewProtocolDelegate>> delegates;
};
platform::SharedInstance<Counters> counters;

// One load may come through here up to three times, from canInitWithRequest,
// canonicalRequestForRequest and startLoading; the set lets an address count once.
void noteRequested(const std::string& url) {
  if (counters.get().requested.insert(url).second) ++counters.get().requestCount;
}

std::int64_t sizeOf(const std::set<std::string>& urls) { return static_cast<std::int64_t>(urls.size()); }

bool isFileRequest(const platform::HttpRequest& request) { return request.url.starts_with("file"); }

}  // namespace

bool ZVWebViewProtocol::canInitWithRequest(const platform::HttpRequest& request) const {
  // The mark is put on by startLoading. Without this test the connection's own request would be
  // taken again, and again for each connection that followed.
  if (propertyForKey(kHandledKey, request)) return false;
  if (request.url.starts_with(HostProvider::globalHost() + "/ad/click")) return false;
  noteRequested(request.url);
  return true;
}

platform::HttpRequest ZVWebViewProtocol::canonicalRequestForRequest(const platform::HttpRequest& request) const {
  noteRequested(request.url);
  auto copy = request;
  RequestHeaders::accessAllHeadersWithBlock([&](const std::string& name, const std::string& value) {
    // Same-named headers are erased whatever their case before the app's value is added, so the
    // request does not carry both.
    std::erase_if(copy.headers, [&](const auto& header) { return platform::equalsIgnoringCase(header.first, name); });
    copy.headers.emplace_back(name, value);
  });
  return copy;
}

void ZVWebViewProtocol::startLoading() {
  auto copy = request();
  // Must be set before the connection is made from this copy, as it is what canInitWithRequest
  // recognises.
  setPropertyForKey("YES", kHandledKey, copy);
  if (isFileRequest(copy)) {
    auto path = platform::pathForFileURL(copy.url);
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error)) {
      // The bundle is tried when the address leads to no regular file; if it has no match either,
      // the copy keeps its address.
      if (auto resource = webBundleResourceForURL(copy.url)) copy.url = platform::fileURLForPath(*resource);
    }
  } else {
    noteRequested(copy.url);
    // Read once before the round, so every delegate hears the same total even if one of them
    // changes the counts.
    const auto total = counters.get().requestCount;
    accessDelegates([&](WebViewProtocolDelegate& delegate) {
      delegate.webViewProtocolDidReceiveNewRequest(*this, copy, total);
    });
  }
  // The copy is moved away last, after the delegates have been shown it.
  connection_ = platform::NSURLConnection::connectionWithRequest(std::move(copy), weak_from_this());
}

void ZVWebViewProtocol::stopLoading() {
  // The counts are reported as they stand: stopping does not add the address to the finished ones.
  // A request that noteFinished has already reported is reported again here.
  auto& state = counters.get();
  accessDelegates([&](WebViewProtocolDelegate& delegate) {
    delegate.webViewProtocolDidFinishedForRequest(*this, request(), sizeOf(state.finished), sizeOf(state.requested));
  });
  if (connection_) connection_->cancel();
}

void ZVWebViewProtocol::addStaticDelegate(const std::weak_ptr<WebViewProtocolDelegate>& delegate) {
  // Duplicates are not filtered: a delegate added twice is told twice, and removeStaticDelegate
  // takes out both entries.
  counters.get().delegates.push_back(delegate);
}

void ZVWebViewProtocol::removeStaticDelegate(const std::shared_ptr<WebViewProtocolDelegate>& delegate) {
  std::erase_if(counters.get().delegates, [&](const auto& held) { return held.lock() == delegate; });
}

void ZVWebViewProtocol::accessDelegates(const std::function<void(WebViewProtocolDelegate&)>& visit) {
  auto& delegates = counters.get().delegates;
  // Entries of delegates that are gone are cleared here, at the start of each round.
  std::erase_if(delegates, [](const auto& held) { return held.expired(); });
  // A delegate may add another while it is told; that one hears from the next report on.
  const auto listed = delegates;
  for (const auto& held : listed) {
    // The lock keeps the delegate alive during its call. One removed during the round is still in
    // the copied list, so it is told this time if it still exists.
    if (auto delegate = held.lock()) visit(*delegate);
  }
}

// Delegates stay registered. A load still running from before the wipe is no longer among the
// requested addresses, so its answer is not counted unless the address is noted again.
void ZVWebViewProtocol::wipeOutCounter() {
  auto& state = counters.get();
  state.requestCount = 0;
  state.requested.clear();
  state.finished.clear();
}

void ZVWebViewProtocol::noteFinished(const platform::NSURLConnection& connection) {
  auto& state = counters.get();
  const auto& started = connection.originalRequest();
  // The first callback for an address counts as its finish, normally the response and not the end
  // of the data. With three addresses requested, the first response reports 1 of 3; the data and
  // end callbacks that follow fail the insert and report nothing.
  if (!state.requested.contains(started.url) || !state.finished.insert(started.url).second) return;
  accessDelegates([&](WebViewProtocolDelegate& delegate) {
    delegate.webViewProtocolDidFinishedForRequest(*this, started, sizeOf(state.finished), sizeOf(state.requested));
  });
}

void ZVWebViewProtocol::connectionDidReceiveResponse(platform::NSURLConnection& connection,
                                                     const platform::NSURLResponse& response) {
  // Counted before forwarding, so the delegates hear of the answer before the client does.
  noteFinished(connection);
  if (auto listener = client()) {
    listener->URLProtocolDidReceiveResponse(*this, response, platform::NSURLCacheStoragePolicy::Allowed);
  }
}

void ZVWebViewProtocol::connectionDidReceiveData(platform::NSURLConnection& connection, const std::string& data) {
  noteFinished(connection);
  if (auto listener = client()) listener->URLProtocolDidLoadData(*this, data);
}

void ZVWebViewProtocol::connectionDidFinishLoading(platform::NSURLConnection& connection) {
  noteFinished(connection);
  if (auto listener = client()) listener->URLProtocolDidFinishLoading(*this);
}

void ZVWebViewProtocol::connectionDidFailWithError(platform::NSURLConnection& connection,
                                                   const platform::NSError& error) {
  auto& state = counters.get();
  // A failed address leaves the total: of five requested, one failure leaves four. The erase
  // result guards the count, so an address already gone, after a wipe for instance, does not lower
  // it. Delegates are not told here and see the new total with the next report.
  if (state.requested.erase(connection.originalRequest().url) > 0) --state.requestCount;
  if (auto listener = client()) listener->URLProtocolDidFailWithError(*this, error);
}

}  // namespace zelvo
