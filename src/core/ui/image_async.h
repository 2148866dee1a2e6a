#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/web_image_manager.h"
#include "src/core/net/async_api.h"

namespace zelvo {

// The app's one entry to remote pictures: image views filled from addresses and pictures
// downloaded through the image loader (whose disk cache it limits to 16 MiB), and a picture
// uploaded to the own server as the JPEG part of a multipart form. Main thread only; every
// completion and handler runs on it.
//   ImageAsync::defaultImageLoader().setImage(cell->avatar(), record["avatar_url"]);
class ImageAsync {
 public:
  using ImagePtr = std::shared_ptr<const platform::UIImage>;
  using ViewPtr = std::shared_ptr<platform::UIImageView>;
  using Completion = platform::WebImageManager::ViewCompletion;
  using DownloadCompletion = platform::WebImageManager::Completion;
  using Progress = platform::WebImageManager::Progress;

  static constexpr std::uint64_t kDiskCacheLimit = 16 * 1024 * 1024;

  // Uploads refused before anything is sent.
  static constexpr const char* kUploadErrorDomain = "ImageAsyncUpload";
  enum UploadErrorCode : std::int64_t { NoJPEGData = 1, NoFileName = 2, NoFieldName = 3 };

  static ImageAsync& defaultImageLoader();

  ImageAsync();

  void setImage(const ViewPtr& view, const std::string& url);
  // Shows the placeholder, re-scaled when it is wider than the view, until the picture arrives.
  void setImage(const ViewPtr& view, const std::string& url, ImagePtr placeholder);
  void setImage(const ViewPtr& view, const std::string& url, std::nullptr_t) {
    setImage(view, url, ImagePtr());
  }
  void setImage(const ViewPtr& view, const std::string& url, Completion completion);
  void setImage(const ViewPtr& view, const std::string& url, ImagePtr placeholder, Completion completion);

  // With a cached copy: that copy at once, and again the picture only when the server sends
  // another one.
  void downloadImage(const std::string& url, DownloadCompletion completion);
  void downloadImage(const std::string& url, unsigned options, Progress progress,
                     DownloadCompletion completion);

  // POSTs the picture as JPEG at quality 0.0 in a multipart form: the parameters other than
  // "image" and "image_param_name" as fields, then the file part named by "image_param_name"
  // with the file name "image". The reply goes to the handler as for AsyncAPI; a picture that
  // makes no JPEG, or parameters without either name, send nothing and fail with status 0,
  // on a later turn of the main loop as a sent upload would.
  void uploadImage(const ImagePtr& image, const std::string& url, const nlohmann::json& params,
                   const AsyncAPI::Handler& handler);
};

// The placeholder as a view of that width shows it: one wider than the view is re-made from its
// pixels at the scale factor (view width) / (placeholder width in points); others unchanged.
ImageAsync::ImagePtr placeholderForViewWidth(const ImageAsync::ImagePtr& placeholder, double viewWidth);

}  // namespace zelvo
