/*
 * Pictures are answered from memory, then disk, then the network, and disk or network results are
 * put back into the caches. downloadImage does the lookups and hands misses and refreshes to
 * fetch, whose reply goes to finish. The optional cached copy travels with the load and tells
 * finish that the caller already has a picture, so errors and unchanged replies stay silent.
 * setImage builds on downloadImage and gives each request a token, which keeps a late picture out
 * of a view that has moved on.
 */
#include "platform/ui/web_image_manager.h"

#include <utility>

#include "platform/foundation/http_client.h"
#include "platform/foundation/shared_instance.h"
#include "platform/graphics/image_data.h"
#include "platform/ui/image_view.h"

namespace zelvo::platform {

namespace {

constexpr auto kDownloadTimeout = std::chrono::seconds(15);

CachedImageData validatorsOf(const HttpResponse& response, std::string data) {
  return CachedImageData{std::move(data), response.header("ETag").value_or(""),
                         response.header("Last-Modified").value_or("")};
}

}  // namespace

WebImageManager& WebImageManager::sharedManager() {
  static SharedInstance<WebImageManager> shared;
  return shared.get();
}

void WebImageManager::downloadImage(const std::string& url, unsigned options, Progress progress,
                                    Completion completion) {
  // Captures by reference, so it may run only inside this call and before completion is moved into
  // fetch at the end.
  auto done = [&](std::shared_ptr<const UIImage> image, const std::optional<NSError>& error,
                  ImageCacheType type) {
    if (completion) completion(std::move(image), error, type, true, url);
  };
  if (url.empty()) {
    done(nullptr, NSError{NSURLErrorDomain, NSURLErrorBadURL, "The picture has no address."},
         ImageCacheType::None);
    return;
  }
  auto& cache = imageCache();
  auto type = ImageCacheType::Memory;
  auto image = cache.imageFromMemoryCache(url);
  std::optional<CachedImageData> stored;
  if (!image) {
    type = ImageCacheType::Disk;
    stored = cache.dataFromDiskCache(url);
    if (stored) image = imageWithData(stored->data);
    if (image) {
      // A disk hit is promoted, so the next load of this address can be answered from memory.
      cache.storeImageInMemory(url, image);
    } else if (stored) {
      // Bytes that no longer decode are worth nothing, their validators included.
      cache.removeImage(url);
      // Without the reset, fetch would send the old validators and a 304 would leave the caller
      // with neither picture nor error.
      stored.reset();
    }
  }
  bool refresh = (options & WebImageRefreshCached) != 0;
  if (image) {
    done(image, std::nullopt, type);
    if (!refresh) return;
    // A memory hit skipped the disk, so the validators and bytes for the comparison are read now.
    if (!stored) stored = cache.dataFromDiskCache(url);
    // A picture held only in memory still counts as a copy the refetch must beat.
    if (!stored) stored = CachedImageData{};
  }
  fetch(url, std::move(stored), std::move(progress), std::move(completion));
}

void WebImageManager::fetch(const std::string& url, std::optional<CachedImageData> cached, Progress progress,
                            Completion completion) {
  HttpRequest request;
  request.url = url;
  request.timeout = kDownloadTimeout;
  request.headers.emplace_back("Accept", "image/*,*/*;q=0.8");
  if (cached && !cached->eTag.empty()) request.headers.emplace_back("If-None-Match", cached->eTag);
  if (cached && !cached->lastModified.empty())
    request.headers.emplace_back("If-Modified-Since", cached->lastModified);

  Fetch load{url, std::move(cached), std::move(progress), std::move(completion)};
  HttpClient::shared().send(
      std::move(request),
      [this, life = life_.token(), load = std::move(load)](const HttpResponse& response) {
        // The callback holds a bare this, so the life token has to be tested before any member is
        // touched.
        if (!life.expired()) finish(load, response);
      });
}

void WebImageManager::finish(const Fetch& load, const HttpResponse& response) {
  auto& cache = imageCache();
  const auto& url = load.url;
  const auto& cached = load.cached;
  // With a cached copy already handed out, only another picture is worth a second call.
  auto fail = [&](const NSError& error) {
    // Tests whether a copy exists, not whether it has bytes: the empty CachedImageData of a
    // memory-only picture silences errors too.
    if (!cached && load.completion) load.completion(nullptr, error, ImageCacheType::None, true, url);
  };
  if (response.error) return fail(*response.error);
  // A 304 without a cached copy falls through to the status check below and fails as a bad
  // response.
  if (response.statusCode == 304 && cached) {
    // A "not modified" reply may leave out validators that still hold.
    auto validators = validatorsOf(response, "");
    if (validators.eTag.empty()) validators.eTag = cached->eTag;
    if (validators.lastModified.empty()) validators.lastModified = cached->lastModified;
    cache.updateValidators(url, validators);
    return;
  }
  if (response.statusCode < 200 || response.statusCode > 299) {
    return fail(NSError{NSURLErrorDomain, NSURLErrorBadServerResponse,
                        "The server answered with status " + std::to_string(response.statusCode) + "."});
  }
  auto size = static_cast<std::int64_t>(response.body.size());
  if (load.progress) load.progress(size, size);
  // Identical bytes refresh only the validators, with no decoding and no second completion. A copy
  // without bytes cannot be compared, so a picture arriving for it is always handed out again.
  if (cached && !cached->data.empty() && cached->data == response.body) {
    cache.updateValidators(url, validatorsOf(response, ""));
    return;
  }
  auto image = imageWithData(response.body);
  if (!image) {
    return fail(NSError{NSURLErrorDomain, NSURLErrorCannotDecodeContentData,
                        "The downloaded data is not a picture."});
  }
  cache.storeImage(url, image, validatorsOf(response, response.body));
  if (load.completion) load.completion(image, std::nullopt, ImageCacheType::None, true, url);
}

void WebImageManager::setImage(const std::shared_ptr<UIImageView>& view, const std::string& url,
                               std::shared_ptr<const UIImage> placeholder, unsigned options,
                               ViewCompletion completion) {
  if (!view) return;
  // Entries are keyed by view address, which a new view may reuse, so those of freed views are
  // dropped.
  std::erase_if(bindings_, [](const auto& entry) { return entry.second.view.expired(); });
  auto token = nextToken_++;
  // Must precede downloadImage, which may call back at once. If a view asks for A with token 7 and
  // then B with token 8, A's late reply finds 8 and does nothing.
  bindings_[view.get()] = Binding{view, token};
  // Set before the load starts; a cached picture arrives during downloadImage and would otherwise
  // be covered by the placeholder.
  view->setImage(std::move(placeholder));
  downloadImage(url, options, nullptr,
                [this, life = life_.token(), weakView = std::weak_ptr<UIImageView>(view), token,
                 completion = std::move(completion)](
                    std::shared_ptr<const UIImage> image, const std::optional<NSError>& error,
                    ImageCacheType type, bool, const std::string& imageURL) {
                  if (life.expired()) return;
                  auto view = weakView.lock();
                  if (!view) return;
                  auto it = bindings_.find(view.get());
                  if (it == bindings_.end() || it->second.token != token) return;
                  if (image) view->setImage(image);
                  if (completion) completion(image, error, type, imageURL);
                });
}

}  // namespace zelvo::platform
