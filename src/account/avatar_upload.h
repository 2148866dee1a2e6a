#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/image.h"

namespace zelvo {

// How an avatar upload ended.
struct AvatarUpload {
  enum Result { Saved, Refused, NetworkFailure };
  Result result = NetworkFailure;
  std::optional<std::string> head;  // the address of the stored picture, when saved
};

// Uploads the picture as the user's avatar ("/users/upload_head", its JPEG in the form field
// "head" under the file name); `done` runs once, on the main thread.
void uploadAvatar(const std::shared_ptr<const platform::UIImage>& image, const std::string& fileName,
                  std::function<void(const AvatarUpload& upload)> done);

}  // namespace zelvo
