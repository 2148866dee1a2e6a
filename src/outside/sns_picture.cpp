/*
 * Fits pictures to a platform's limits by encoding and measuring. jpegWithin lowers the quality
 * before it gives up pixels, and each attempt goes through encode, so an encoder set by setEncoder
 * serves those too. Scaling is left to CGTool, with null meaning no scaled picture.
 */
#include "src/outside/sns_picture.h"

#include <algorithm>

#include "platform/graphics/image_data.h"
#include "src/core/model/cg_tool.h"

namespace zelvo {

namespace {

SnsPicture::Encoder& encoder() {
  static SnsPicture::Encoder shared;
  return shared;
}

}  // namespace

std::optional<std::string> SnsPicture::encode(const platform::UIImage& image, double quality) {
  if (encoder()) return encoder()(image, quality);
  return platform::UIImageJPEGRepresentation(image, quality);
}

void SnsPicture::setEncoder(Encoder next) { encoder() = std::move(next); }

std::optional<SnsPicture::Jpeg> SnsPicture::jpegWithin(const Image& image, std::size_t limit) {
  if (!image) return std::nullopt;
  // Whole tenths, so the steps end at 0 exactly.
  int tenths = 10;
  auto data = encode(*image, 1.0);
  if (!data) return std::nullopt;
  // A picture that first fits at 0.6 takes three encodes and reports 0.6. The check on tenths ends
  // the loop at 0 even when the data never fits.
  while (data->size() > limit && tenths > 0) {
    tenths -= 2;
    data = encode(*image, tenths / 10.0);
    if (!data) return std::nullopt;
  }
  Jpeg jpeg{std::move(*data), image, tenths / 10.0};
  if (jpeg.data.size() <= limit) return jpeg;
  const auto size = image->size();
  // Reached only at quality 0: 800 by 600 becomes 400 by 300. If scaling or encoding fails, the
  // full-size result is returned instead.
  auto halved = CGTool::imageWithImage(image, {size.width / 2, size.height / 2});
  if (!halved) return jpeg;
  auto smaller = encode(*halved, jpeg.quality);
  if (!smaller) return jpeg;
  return Jpeg{std::move(*smaller), halved, jpeg.quality};
}

SnsPicture::Image SnsPicture::thumbnail(const Image& image, double side) {
  if (!image) return nullptr;
  const auto size = image->size();
  const double longer = std::max(size.width, size.height);
  if (longer <= side || longer <= 0) return nullptr;
  return CGTool::imageWithImage(image, {size.width * side / longer, size.height * side / longer});
}

SnsPicture::Image SnsPicture::scaledToWidth(const Image& image, double width) {
  // The width is a divisor below, so zero is turned away. Narrow pictures are enlarged: 100 by 50
  // at width 300 becomes 300 by 150.
  if (!image || image->size().width <= 0) return nullptr;
  const auto size = image->size();
  return CGTool::imageWithImage(image, {width, width * size.height / size.width});
}

nlohmann::json SnsPicture::describe(const Jpeg& jpeg) {
  // Without an image this is JSON null, which the assignments below turn into an object of just
  // bytes and quality.
  auto picture = describe(jpeg.image);
  picture["bytes"] = jpeg.data.size();
  picture["quality"] = jpeg.quality;
  return picture;
}

nlohmann::json SnsPicture::describe(const Image& image) {
  if (!image) return nullptr;
  return {{"width", image->size().width}, {"height", image->size().height}};
}

}  // namespace zelvo
