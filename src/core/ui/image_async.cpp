/*
 * Fills image views and downloads pictures through the shared web image manager, and uploads a
 * picture as a multipart form through the API client's session manager. The setImage forms differ
 * in what they pass on; those with a placeholder first fit it to the view's width. uploadImage
 * checks its input, then builds the form and sends it, and both a refusal and a judged reply end
 * in the same handler.
 */
#include "src/core/ui/image_async.h"

#include <optional>
#include <utility>

#include "platform/foundation/ascii_text.h"
#include "platform/foundation/http_form.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_data.h"
#include "platform/ui/image_view.h"

namespace zelvo {

using platform::WebImageManager;

namespace {

// The lowest quality of the JPEG scale, which gives the strongest compression and the smallest
// upload.
constexpr double kUploadJPEGQuality = 0.0;

// The text of a parameter that names something: a non-empty text, else nothing.
std::optional<std::string> nameParameter(const nlohmann::json& params, const char* key) {
  const auto& value = platform::fieldOf(params, key);
  auto text = value.is_string() ? platform::stringValue(value) : std::nullopt;
  return text && !text->empty() ? text : std::nullopt;
}

}  // namespace

ImageAsync& ImageAsync::defaultImageLoader() {
  static platform::SharedInstance<ImageAsync> shared;
  return shared.get();
}

// The limit is set on the shared manager's cache, so it takes effect once the first ImageAsync is
// made and holds for other users of that manager too.
ImageAsync::ImageAsync() { WebImageManager::sharedManager().imageCache().setMaxCacheSize(kDiskCacheLimit); }

// Only shrinks, never enlarges: a placeholder 300 points wide in a view of 100 is remade at 100 /
// 300, about 0.33, while one of 80 is returned as it is. If the pixels cannot be read or the new
// image cannot be made, the original is used, so a given placeholder is never lost.
ImageAsync::ImagePtr placeholderForViewWidth(const ImageAsync::ImagePtr& placeholder, double viewWidth) {
  // A view without width has no factor to scale by.
  if (!placeholder || !(viewWidth > 0) || placeholder->size().width <= viewWidth) return placeholder;
  auto bitmap = platform::bitmapOfImage(*placeholder);
  if (!bitmap) return placeholder;
  auto remade = platform::imageWithBitmap(std::move(bitmap), viewWidth / placeholder->size().width);
  return remade ? remade : placeholder;
}

void ImageAsync::setImage(const ViewPtr& view, const std::string& url) {
  WebImageManager::sharedManager().setImage(view, url, nullptr, 0, nullptr);
}

void ImageAsync::setImage(const ViewPtr& view, const std::string& url, ImagePtr placeholder) {
  // The empty Completion is spelled out to select the four-argument form, where the scaling
  // happens.
  setImage(view, url, std::move(placeholder), Completion());
}

void ImageAsync::setImage(const ViewPtr& view, const std::string& url, Completion completion) {
  WebImageManager::sharedManager().setImage(view, url, nullptr, 0, std::move(completion));
}

void ImageAsync::setImage(const ViewPtr& view, const std::string& url, ImagePtr placeholder,
                          Completion completion) {
  // The view's frame is read below, so a null view ends here, without a load and without a call of
  // the completion. The width is the one at this moment; a later resize does not scale the
  // placeholder again.
  if (!view) return;
  WebImageManager::sharedManager().setImage(
      view, url, placeholderForViewWidth(placeholder, view->frame().size.width), 0, std::move(completion));
}

void ImageAsync::downloadImage(const std::string& url, DownloadCompletion completion) {
  downloadImage(url, platform::WebImageRefreshCached, nullptr, std::move(completion));
}

void ImageAsync::downloadImage(const std::string& url, unsigned options, Progress progress,
                               DownloadCompletion completion) {
  WebImageManager::sharedManager().downloadImage(url, options, std::move(progress), std::move(completion));
}

void ImageAsync::uploadImage(const ImagePtr& image, const std::string& url, const nlohmann::json& params,
                             const AsyncAPI::Handler& handler) {
  auto manager = AsyncAPI::getManager();
  // Built before the checks because a refusal also hands the handler an operation, which carries
  // this request.
  auto request = manager->requestWithMethod(platform::HttpMethod::Post, url, nullptr);
  // Refused uploads still end in the handler, later on the main queue as a sent one would, so a
  // caller's progress overlay always comes down.
  auto refuse = [&](UploadErrorCode code, std::string text) {
    // The queued closure owns copies of the handler and the request, since this function has
    // returned by the time it runs. The empty response is what gives the refusal its status 0.
    platform::RunLoop::main().dispatchAsync(
        [handler, request, error = NSError{kUploadErrorDomain, code, std::move(text)}] {
          if (handler) handler->onFailure(HTTPRequestOperation{request, {}, nullptr}, error);
        });
  };
  // The two names are checked before the picture is encoded, so a call lacking one costs no JPEG
  // work. When several things are missing, the first check decides the error code.
  auto fileName = nameParameter(params, "image");
  if (!fileName) return refuse(NoFileName, "The upload names no file (\"image\").");
  auto fieldName = nameParameter(params, "image_param_name");
  if (!fieldName) return refuse(NoFieldName, "The upload names no form field (\"image_param_name\").");
  std::optional<std::string> jpeg;
  // A null image leaves the data empty and is refused in the same way as one that cannot be
  // encoded.
  if (image) jpeg = platform::UIImageJPEGRepresentation(*image, kUploadJPEGQuality);
  if (!jpeg) return refuse(NoJPEGData, "The picture could not be made into JPEG data.");

  platform::MultipartFormData form;
  for (auto& [key, value] : params.items()) {
    // The two names steer the file part and are kept out of the form's fields.
    if (key != "image" && key != "image_param_name") form.appendField(key, platform::formValueText(value));
  }
  form.appendFile(*fieldName, *fileName, "image/jpeg", *jpeg);
  // Header names are compared without regard to case, so "content-type" is removed too. Otherwise
  // the request could carry two types, and the server needs the one whose boundary matches this
  // body.
  std::erase_if(request.headers, [](const auto& header) {
    return platform::equalsIgnoringCase(header.first, "Content-Type");
  });
  request.headers.emplace_back("Content-Type", form.contentType());
  // Type and body are taken from the same form once every part is in it, so the boundary named in
  // the header is the one that separates the parts.
  request.body = form.body();
  sendForServerReply(*manager, std::move(request),
                     [handler](const HTTPRequestOperation& operation, const ServerReply& reply) {
                       if (handler) handler->onReply(operation, reply);
                     });
}

}  // namespace zelvo
