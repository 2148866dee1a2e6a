#pragma once

#include <memory>

namespace zelvo::platform {

// The process's shared URL cache. The app's own HTTP clients keep no responses, so the cached
// responses are the ones the browser keeps for the app's pages: emptying the cache empties
// those. An app may install a cache class of its own.
class NSURLCache {
 public:
  static std::shared_ptr<NSURLCache> sharedURLCache();
  static void setSharedURLCache(std::shared_ptr<NSURLCache> cache);

  virtual ~NSURLCache() = default;
  // Empties the browser's HTTP cache; nothing waits for it, and nothing starts a browser for it.
  virtual void removeAllCachedResponses();
};

}  // namespace zelvo::platform
