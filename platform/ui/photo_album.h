#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/foundation/error.h"
#include "platform/graphics/image.h"

namespace zelvo::platform {

// What an object that saves images to the album is told when a save has ended, as the
// completion "image:didFinishSavingWithError:contextInfo:": no error when the image is saved.
class UIImageSavingTarget {
 public:
  virtual ~UIImageSavingTarget() = default;
  virtual void image(const std::shared_ptr<const UIImage>& image, const std::optional<NSError>& error,
                     void* contextInfo) = 0;
};

// The album: a folder "Album" of the data root, made when missing.
std::filesystem::path photoAlbumDirectory();

// Saves the image into the album as the next "IMG_<number>.png" and tells the target on a later
// turn of the run loop, when it is still alive. An image without pixels, or a file that cannot
// be written, ends with an error.
void UIImageWriteToSavedPhotosAlbum(const std::shared_ptr<const UIImage>& image,
                                    std::weak_ptr<UIImageSavingTarget> target, void* contextInfo);

}  // namespace zelvo::platform
