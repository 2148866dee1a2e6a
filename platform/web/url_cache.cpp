#include "platform/web/url_cache.h"

#include "platform/foundation/shared_instance.h"
#include "platform/web/web_engine.h"

namespace zelvo::platform {

namespace {
struct InstalledCache {
  std::shared_ptr<NSURLCache> cache = std::make_shared<NSURLCache>();
};
SharedInstance<InstalledCache> installed;
}  // namespace

std::shared_ptr<NSURLCache> NSURLCache::sharedURLCache() { return installed.get().cache; }

void NSURLCache::setSharedURLCache(std::shared_ptr<NSURLCache> cache) { installed.get().cache = std::move(cache); }

void NSURLCache::removeAllCachedResponses() { WebEngine::shared().clearCache(); }

}  // namespace zelvo::platform
