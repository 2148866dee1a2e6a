/*
 * Holds the process's shared cache and keeps responses in a map by address, with a running count
 * of their bytes. Storing and clearing must change the map and the count together.
 */
#include "platform/web/url_cache.h"

#include "platform/foundation/shared_instance.h"
#include "platform/web/web_engine.h"

namespace zelvo::platform {

namespace {
struct InstalledCache {
  // A plain cache is in place from the start, before an app installs its own.
  std::shared_ptr<NSURLCache> cache = std::make_shared<NSURLCache>();
};
SharedInstance<InstalledCache> installed;
}  // namespace

std::shared_ptr<NSURLCache> NSURLCache::sharedURLCache() { return installed.get().cache; }

void NSURLCache::setSharedURLCache(std::shared_ptr<NSURLCache> cache) { installed.get().cache = std::move(cache); }

NSURLCache::NSURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath)
    : memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity), diskPath_(std::move(diskPath)) {}

std::shared_ptr<NSCachedURLResponse> NSURLCache::cachedResponseForRequest(const HttpRequest& request) {
  // Only the address is compared, not the request's other parts.
  auto found = stored_.find(request.url);
  return found == stored_.end() ? nullptr : found->second;
}

void NSURLCache::storeCachedResponse(std::shared_ptr<NSCachedURLResponse> response, const HttpRequest& request) {
  if (!response || response->storagePolicy == NSURLCacheStoragePolicy::NotAllowed) return;
  auto& slot = stored_[request.url];
  // A replaced response's bytes come off first: 30 bytes stored over 100 leave 100 - 100 + 30 =
  // 30.
  if (slot) memoryUsage_ -= slot->data.size();
  memoryUsage_ += response->data.size();
  slot = std::move(response);
}

void NSURLCache::removeAllCachedResponses() {
  stored_.clear();
  memoryUsage_ = 0;
  WebEngine::shared().clearCache();
}

}  // namespace zelvo::platform
