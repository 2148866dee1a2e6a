#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/http_client.h"
#include "platform/foundation/life_token.h"
#include "platform/graphics/image.h"
#include "platform/ui/image_cache.h"

namespace zelvo::platform {

class UIImageView;

// Options of a picture load, a bit set.
enum WebImageOptions : unsigned {
  // A cached copy is handed out at once and the picture is fetched again, with the cached
  // copy's validators; the completion runs again only when the server sends another picture.
  WebImageRefreshCached = 1u << 4,
};

// The image loader: pictures by address from the memory cache, the disk cache or the network
// (stored in both caches once they arrive), and image views filled from addresses. Call on the
// main thread; progress and completions run on it too, at once for a picture in the memory or
// disk cache.
class WebImageManager {
 public:
  using Progress = std::function<void(std::int64_t receivedSize, std::int64_t expectedSize)>;
  // The picture (nullptr on failure), the error (none on success), where the picture came from,
  // whether this is the last call for the load, and the address.
  using Completion =
      std::function<void(std::shared_ptr<const UIImage> image, const std::optional<NSError>& error,
                         ImageCacheType cacheType, bool finished, const std::string& imageURL)>;
  using ViewCompletion =
      std::function<void(std::shared_ptr<const UIImage> image, const std::optional<NSError>& error,
                         ImageCacheType cacheType, const std::string& imageURL)>;

  static WebImageManager& sharedManager();

  ImageCache& imageCache() { return ImageCache::sharedImageCache(); }

  // Loads the picture at the address. The progress is told the body's size once it is in.
  void downloadImage(const std::string& url, unsigned options, Progress progress, Completion completion);

  // Shows the placeholder (nullptr empties the view) and then the picture once it arrives; a
  // failed load leaves the placeholder. A view given another address, or freed, before its
  // picture arrives is left alone and its completion never runs.
  void setImage(const std::shared_ptr<UIImageView>& view, const std::string& url,
                std::shared_ptr<const UIImage> placeholder, unsigned options, ViewCompletion completion);

 private:
  struct Binding {
    std::weak_ptr<UIImageView> view;
    std::uint64_t token = 0;
  };

  // One network load; `cached` is the copy already handed out, when there is one.
  struct Fetch {
    std::string url;
    std::optional<CachedImageData> cached;
    Progress progress;
    Completion completion;
  };

  void fetch(const std::string& url, std::optional<CachedImageData> cached, Progress progress,
             Completion completion);
  void finish(const Fetch& load, const HttpResponse& response);

  std::map<const UIImageView*, Binding> bindings_;
  std::uint64_t nextToken_ = 1;
  LifeToken life_;
};

}  // namespace zelvo::platform
