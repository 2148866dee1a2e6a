#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/url_cache.h"

namespace zelvo {

// A URL cache that answers requests for the app's own hosts (but their API) from the web
// bundle's files, holding each answer it made. Nothing installs it.
class ZelvoURLCache : public platform::NSURLCache {
 public:
  static constexpr std::uint64_t kMemoryCapacity = 0x2000000;  // 32 MiB
  static constexpr std::uint64_t kDiskCapacity = 0x9600000;    // 150 MiB

  ZelvoURLCache();

  // By the ending: "css", "js", "otf", "png", "jpg" or "jpeg", "gif"; nothing for another.
  static std::optional<std::string> mimeTypeForResource(std::string_view resource);
  static bool shouldLoadFromLocal(std::string_view url);

  std::shared_ptr<platform::NSCachedURLResponse> cachedResponseForRequest(const platform::HttpRequest& request) override;
  void cleanUpCache();

  const std::map<std::string, std::shared_ptr<platform::NSCachedURLResponse>>& cachedResponses() const {
    return cachedResponses_;
  }
  std::int64_t cacheContentLength() const { return cacheContentLength_; }

 private:
  std::map<std::string, std::shared_ptr<platform::NSCachedURLResponse>> cachedResponses_;
  std::int64_t cacheContentLength_ = 0;
};

}  // namespace zelvo
