#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/bitmap.h"

// PNG through cairo, JPEG through libjpeg-turbo.
namespace zelvo::platform::image_codec {

// PNG or JPEG, told apart by the signature.
std::shared_ptr<const Bitmap> decode(std::string_view data);
std::optional<std::string> encodePng(const Bitmap& bitmap);
// `quality` 0...1, as libjpeg's 0...100.
std::optional<std::string> encodeJpeg(const Bitmap& bitmap, double quality);

}  // namespace zelvo::platform::image_codec
