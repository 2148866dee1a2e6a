/*
 * Moves pixels between Bitmap and cairo image surfaces, either by sharing memory or by copying
 * rows. Both conversions to a Bitmap accept only healthy ARGB32 or RGB24 image surfaces and return
 * null for others; the one that takes ownership falls back to the copying one when rows are
 * padded.
 */
#include "platform/graphics/cairo_support.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace zelvo::platform::cairo_support {

int pixelsFor(double points, double scale) {
  const double pixels = points * scale;
  // Written as a negated test so that NaN also gives 0; the upper bound is checked before the cast
  // to int.
  if (!(pixels > 0) || pixels > Bitmap::kMaxSide) return 0;
  // At scale 2, 10.2 points make 20.4 pixels and give 21, while a product of 20.0000005 stays 20.
  return static_cast<int>(std::ceil(pixels - 1e-6));
}

SurfacePtr surfaceForBitmap(const Bitmap& bitmap) {
  // cairo takes a writable pointer but never writes to a source surface.
  auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bitmap.pixels()));
  return SurfacePtr(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, bitmap.width(),
                                                        bitmap.height(), bitmap.width() * 4));
}

std::shared_ptr<const Bitmap> bitmapFromSurface(cairo_surface_t* surface) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
    return nullptr;
  }
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return nullptr;
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (width < 1 || height < 1 || !data) return nullptr;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // Rows go one at a time because the stride may exceed the pixel bytes: at width 3 and stride 16,
  // each row copies 12 bytes and skips 4.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&pixels[static_cast<std::size_t>(y) * width],
                data + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(width) * 4);
  }
  if (format == CAIRO_FORMAT_RGB24) {
    // The top byte of an RGB24 pixel is unused, not opaque.
    for (auto& p : pixels) p |= 0xFF000000u;
  }
  return Bitmap::make(width, height, std::move(pixels));
}

std::shared_ptr<const Bitmap> bitmapTakingSurface(SurfacePtr surface) {
  cairo_surface_t* taken = surface.get();
  if (!taken || cairo_surface_status(taken) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(taken) != CAIRO_SURFACE_TYPE_IMAGE) {
    return nullptr;
  }
  const cairo_format_t format = cairo_image_surface_get_format(taken);
  const int width = cairo_image_surface_get_width(taken);
  if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) ||
      cairo_image_surface_get_stride(taken) != width * 4) {
    return bitmapFromSurface(taken);
  }
  cairo_surface_flush(taken);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(taken));
  const int height = cairo_image_surface_get_height(taken);
  if (width < 1 || height < 1 || !data) return nullptr;
  if (format == CAIRO_FORMAT_RGB24) {
    // The top byte of an RGB24 pixel is unused, not opaque.
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) data[i] |= 0xFF000000u;
  }
  // Ownership is released only after the checks, so the early returns still destroy the surface.
  // From here the deleter drops that reference when the last holder of owner goes, since data
  // points into the surface's memory.
  std::shared_ptr<const void> owner(surface.release(), [](const void* held) {
    cairo_surface_destroy(static_cast<cairo_surface_t*>(const_cast<void*>(held)));
  });
  return Bitmap::adopt(width, height, data, std::move(owner));
}

}  // namespace zelvo::platform::cairo_support
