/*
 * Hands the picture to the shared image loader and boils the server's judged reply down to one of
 * three results for the caller.
 */
#include "src/account/avatar_upload.h"

#include "platform/foundation/json_values.h"
#include "src/core/net/zv_url.h"
#include "src/core/ui/image_async.h"

namespace zelvo {

namespace {
constexpr const char* kAvatarUploadPath = "/users/upload_head";
}  // namespace

void uploadAvatar(const std::shared_ptr<const platform::UIImage>& image, const std::string& fileName,
                  std::function<void(const AvatarUpload& upload)> done) {
  ImageAsync::defaultImageLoader().uploadImage(
      image, ZVUrl::api(kAvatarUploadPath)->url(), {{"image", fileName}, {"image_param_name", "head"}},
      ZelvoAsyncJsonHandler::judged([done = std::move(done)](const ServerReply& reply) {
        // Starts as NetworkFailure, so that outcome needs no branch below; any other reply that
        // was not accepted becomes Refused, and head is filled only with Saved.
        AvatarUpload upload;
        if (reply.accepted()) {
          upload.result = AvatarUpload::Saved;
          upload.head = platform::stringValue(reply.field("head"));
        } else if (reply.outcome() != ReplyOutcome::NetworkFailure) {
          upload.result = AvatarUpload::Refused;
        }
        // An empty callback is allowed; the upload still runs.
        if (done) done(upload);
      }));
}

}  // namespace zelvo
