/*
 * Answers requests for the app's own hosts out of files in the web bundle and leaves other
 * requests to NSURLCache. cachedResponseForRequest trims the held answers, looks the address up
 * among them, then reads the bundle file and keeps the answer it built. The map of answers and the
 * running byte total describe the same entries, so code that changes one must change the other.
 */
#include "src/web/zelvo_url_cache.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "src/core/net/host_provider.h"
#include "src/web/web_bundle_resource.h"

namespace zelvo {

ZelvoURLCache::ZelvoURLCache() : NSURLCache(kMemoryCapacity, kDiskCapacity, "ZVUrlCache") {}

// A plain suffix test without the dot, case-sensitive, where the first matching row wins: "a.jpeg"
// fails on "jpg" and matches "jpeg", giving "image/jpg".
std::optional<std::string> ZelvoURLCache::mimeTypeForResource(std::string_view resource) {
  static const std::pair<const char*, const char*> kinds[] = {
      {"css", "text/css"},  {"js", "text/plain"}, {"otf", "font/opentype"}, {"png", "image/png"},
      {"jpg", "image/jpg"}, {"jpeg", "image/jpg"}, {"gif", "image/gif"}};
  for (const auto& [ending, type] : kinds) {
    if (resource.ends_with(ending)) return type;
  }
  return std::nullopt;
}

// "/api/v1" is searched for in the whole address, so a match in the query also keeps a request
// away from the bundle.
bool ZelvoURLCache::shouldLoadFromLocal(std::string_view url) {
  return HostProvider::containsRemoteHost(url) && url.find("/api/v1") == std::string_view::npos;
}

std::shared_ptr<platform::NSCachedURLResponse> ZelvoURLCache::cachedResponseForRequest(
    const platform::HttpRequest& request) {
  // Entries go in map order, the smallest address first, not the oldest. The empty check ends the
  // loop even if the usage reported by the base stays above the limit.
  while (currentMemoryUsage() > kMemoryCapacity && !cachedResponses_.empty()) {
    auto first = cachedResponses_.begin();
    cacheContentLength_ -= first->second->response.expectedContentLength;
    cachedResponses_.erase(first);
  }
  const auto& url = request.url;
  if (!shouldLoadFromLocal(url)) return NSURLCache::cachedResponseForRequest(request);
  if (auto held = cachedResponses_.find(url); held != cachedResponses_.end()) return held->second;
  auto resource = webBundleResourceForURL(url);
  if (!resource) return NSURLCache::cachedResponseForRequest(request);
  std::ifstream in(*resource, std::ios::binary);
  std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return NSURLCache::cachedResponseForRequest(request);
  auto cached = std::make_shared<platform::NSCachedURLResponse>();
  cached->response.URL = url;
  cached->response.MIMEType = mimeTypeForResource(url).value_or("");
  // The size has to be read here, before data is moved into the answer below.
  cached->response.expectedContentLength = static_cast<std::int64_t>(data.size());
  cached->response.textEncodingName = "utf-8";
  cached->data = std::move(data);
  // Keyed by the full address, so the same file asked for with another query is held again. The
  // amount added to the total is the one the trimming loop takes off.
  cachedResponses_[url] = cached;
  cacheContentLength_ += cached->response.expectedContentLength;
  return cached;
}

void ZelvoURLCache::cleanUpCache() {
  cachedResponses_.clear();
  cacheContentLength_ = 0;
}

}  // namespace zelvo
