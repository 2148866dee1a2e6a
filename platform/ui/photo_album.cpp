/*
 * Saves an image as a numbered PNG in the album folder and reports the outcome through the main
 * run loop. Encoding and writing happen inside the call itself; only the report to the target is
 * queued.
 */
#include "platform/ui/photo_album.h"

#include <cstdio>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/run_loop.h"
#include "platform/graphics/image_data.h"

namespace zelvo::platform {

namespace {

// NSFileWriteUnknownError.
constexpr std::int64_t kWriteFailed = 512;

// The first "IMG_<n>.png" not taken yet.
std::filesystem::path nextPhotoPath(const std::filesystem::path& album) {
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.png", n);
    std::error_code ec;
    // A failed lookup also makes exists return false, so the error is checked with it. An error
    // ends the search with an empty path, which the caller treats as a failed save.
    if (!std::filesystem::exists(album / name, ec) && !ec) return album / name;
    if (ec) return {};
  }
}

}  // namespace

std::filesystem::path photoAlbumDirectory() {
  auto album = FileLocations::dataRoot() / "Album";
  std::error_code ec;
  std::filesystem::create_directories(album, ec);
  return album;
}

void UIImageWriteToSavedPhotosAlbum(const std::shared_ptr<const UIImage>& image,
                                    std::weak_ptr<UIImageSavingTarget> target, void* contextInfo) {
  std::optional<NSError> error;
  const auto png = image ? UIImagePNGRepresentation(*image) : std::nullopt;
  const auto path = png ? nextPhotoPath(photoAlbumDirectory()) : std::filesystem::path();
  if (!png || path.empty() || !writeFileAtomically(path, *png)) {
    error = NSError{NSCocoaErrorDomain, kWriteFailed, "The image could not be saved to the album."};
  }
  // The target stays weak while the report waits, so a pending save does not keep it alive.
  RunLoop::main().dispatchAsync([image, target = std::move(target), error, contextInfo] {
    if (auto receiver = target.lock()) receiver->image(image, error, contextInfo);
  });
}

}  // namespace zelvo::platform
