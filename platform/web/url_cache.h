#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/http_client.h"
#include "platform/foundation/url_response.h"

namespace zelvo::platform {

// The process's shared URL cache. The app's own HTTP clients keep no responses, so the cached
// responses are the ones the browser keeps for the app's pages (emptying the cache empties
// those) and the ones stored in it by hand, kept in memory by address. An app may install a
// cache class of its own, which may answer requests itself.
class NSURLCache {
 public:
  static std::shared_ptr<NSURLCache> sharedURLCache();
  static void setSharedURLCache(std::shared_ptr<NSURLCache> cache);

  NSURLCache() = default;
  NSURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath);
  virtual ~NSURLCache() = default;

  std::uint64_t memoryCapacity() const { return memoryCapacity_; }
  std::uint64_t diskCapacity() const { return diskCapacity_; }
  const std::string& diskPath() const { return diskPath_; }

  // The response stored for the request's address; nullptr when there is none.
  virtual std::shared_ptr<NSCachedURLResponse> cachedResponseForRequest(const HttpRequest& request);
  // Keeps the response under the request's address, in place of one kept before; a response
  // whose policy does not allow storing is not kept.
  void storeCachedResponse(std::shared_ptr<NSCachedURLResponse> response, const HttpRequest& request);
  // The bytes of data of the responses stored.
  std::uint64_t currentMemoryUsage() const { return memoryUsage_; }

  // Drops the stored responses and empties the browser's HTTP cache; nothing waits for the
  // browser, and nothing starts one for it.
  virtual void removeAllCachedResponses();

 private:
  std::uint64_t memoryCapacity_ = 0;
  std::uint64_t diskCapacity_ = 0;
  std::string diskPath_;
  std::map<std::string, std::shared_ptr<NSCachedURLResponse>> stored_;
  std::uint64_t memoryUsage_ = 0;
};

}  // namespace zelvo::platform
