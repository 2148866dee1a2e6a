/*
 * Joins the codec to UIImage: encoded bytes become an image at a given scale, and an image's
 * bitmap becomes PNG or JPEG bytes.
 */
#include "platform/graphics/image_data.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_codec.h"

namespace zelvo::platform {

std::shared_ptr<const UIImage> imageWithData(std::string_view data, double scale) {
  // Written as a negation so that NaN is turned away along with zero and negative scales.
  if (!(scale > 0)) return nullptr;
  return imageWithBitmap(image_codec::decode(data), scale);
}

std::optional<std::string> UIImagePNGRepresentation(const UIImage& image) {
  const auto bitmap = bitmapOfImage(image);
  if (!bitmap) return std::nullopt;
  return image_codec::encodePng(*bitmap);
}

std::optional<std::string> UIImageJPEGRepresentation(const UIImage& image, double quality) {
  const auto bitmap = bitmapOfImage(image);
  if (!bitmap) return std::nullopt;
  return image_codec::encodeJpeg(*bitmap, quality);
}

}  // namespace zelvo::platform
