#pragma once

#include <cairo.h>

#include <memory>

#include "platform/foundation/geometry.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/color.h"

// Glue between the graphics types and cairo, for this library's own sources.
namespace zelvo::platform::cairo_support {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// A surface over the bitmap's own pixels (no copy), valid while the bitmap lives. cairo only
// reads it.
SurfacePtr surfaceForBitmap(const Bitmap& bitmap);

// A copy of an ARGB32 or RGB24 image surface's pixels.
std::shared_ptr<const Bitmap> bitmapFromSurface(cairo_surface_t* surface);
// The same pixels without a copy: the bitmap keeps the surface, which nobody may draw on again.
std::shared_ptr<const Bitmap> bitmapTakingSurface(SurfacePtr surface);

// Pixels for a side of `points` at `scale`, rounded up (a hair over a whole number is not worth
// another row); 0 when there are none or too many.
int pixelsFor(double points, double scale);

inline void setSourceColor(cairo_t* cr, const UIColor& color, double alpha = 1) {
  cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), color.alpha() * alpha);
}

inline void appendRect(cairo_t* cr, const CGRect& r) {
  cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
}

}  // namespace zelvo::platform::cairo_support
