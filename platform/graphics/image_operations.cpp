/*
 * Makes scaled, rotated and cropped copies of an image. Scaling and rotation draw the source into
 * a fresh CairoContext and take its image, so they resample; cropping copies pixel rows straight
 * from the bitmap.
 */
#include "platform/graphics/image_operations.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/cairo_context.h"

namespace zelvo::platform {

std::shared_ptr<const UIImage> imageScaledToSize(const UIImage& image, CGSize size, double scale) {
  CairoContext drawing(size, false, scale);
  if (!drawing.isValid()) return nullptr;
  drawing.drawImage(CGRect{{0, 0}, size}, image);
  return drawing.takeImage();
}

std::shared_ptr<const UIImage> imageRotatedByDegrees(const UIImage& image, double degrees,
                                                     double scale) {
  const CGSize s = image.size();
  CairoContext drawing(s, false, scale);
  if (!drawing.isValid()) return nullptr;
  // The origin moves to the centre before the turn, and the image is then drawn half its size up
  // and left of it, so it turns about its own middle.
  drawing.translateCTM(s.width / 2, s.height / 2);
  drawing.rotateCTM(degrees * M_PI / 180);
  drawing.drawImage(CGRect::make(-s.width / 2, -s.height / 2, s.width, s.height), image);
  return drawing.takeImage();
}

std::shared_ptr<const UIImage> imageCroppedToRect(const UIImage& image, const CGRect& rect) {
  const auto bitmap = bitmapOfImage(image);
  if (!bitmap || rect.isEmpty()) return nullptr;
  // Whole pixels only: a crop copies pixels, it does not resample.
  const double scale = image.scale();
  // Rounded outwards, so partly covered pixels are kept: at scale 2, x from 1.2 to 2.3 is 2.4 to
  // 4.6 in pixels, giving columns 2 up to but not including 5.
  const int x0 = std::max(0, static_cast<int>(std::floor(rect.minX() * scale)));
  const int y0 = std::max(0, static_cast<int>(std::floor(rect.minY() * scale)));
  const int x1 = std::min(bitmap->width(), static_cast<int>(std::ceil(rect.maxX() * scale)));
  const int y1 = std::min(bitmap->height(), static_cast<int>(std::ceil(rect.maxY() * scale)));
  // The rectangle lies outside the image. Returning here also keeps the sizes below positive.
  if (x1 <= x0 || y1 <= y0) return nullptr;
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* row = bitmap->pixels() + static_cast<std::size_t>(y) * bitmap->width();
    out.insert(out.end(), row + x0, row + x1);
  }
  return imageWithBitmap(Bitmap::make(x1 - x0, y1 - y0, std::move(out)), scale);
}

}  // namespace zelvo::platform
