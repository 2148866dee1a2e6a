#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/image.h"

namespace zelvo::platform {

// PNG or JPEG bytes (told apart by their signature) as an image of that scale; nothing for
// anything else or for damaged data.
std::shared_ptr<const UIImage> imageWithData(std::string_view data, double scale = 1);

// PNG bytes with alpha; nothing for an image without pixels.
std::optional<std::string> UIImagePNGRepresentation(const UIImage& image);
// JPEG bytes at a quality from 0 (smallest) to 1 (best); transparent parts come out black.
std::optional<std::string> UIImageJPEGRepresentation(const UIImage& image, double quality);

}  // namespace zelvo::platform
