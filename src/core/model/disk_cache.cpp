/*
 * Passes text straight to the shared object cache, with keys unprefixed and no state of its own.
 */
#include "src/core/model/disk_cache.h"

#include "platform/foundation/object_cache.h"

namespace zelvo {

using platform::ObjectCache;

void DiskCache::init() {}

// Unlike DBProxy, this has no check of its own; a missing key or value is handed on to the cache.
void DiskCache::putString(std::optional<std::string_view> key, std::optional<std::string_view> value) {
  ObjectCache::defaultCache().setObject(key, value);
}

std::optional<std::string> DiskCache::getString(std::optional<std::string_view> key) {
  return ObjectCache::defaultCache().objectForKey(key);
}

bool DiskCache::hasKey(std::optional<std::string_view> key) {
  return ObjectCache::defaultCache().containsObjectForKey(key);
}

void DiskCache::clearCache() { ObjectCache::defaultCache().removeAllObjects(); }

}  // namespace zelvo
