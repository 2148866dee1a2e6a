/*
 * Draws into cairo what a drawing context is asked for: paths, clips, gradients, images, text,
 * shadows and groups. The drawing state lives in gstate(), and prepare() carries its matrix and
 * blend mode into cairo before a drawing call, so a method that draws in user coordinates has to
 * begin with it and give up when it returns false. A shadow is made by drawing into a group,
 * blurring the group's coverage into a bitmap and painting that beneath the shape. The context
 * either owns a pixel buffer or borrows a caller's cairo context and hands it back at its old save
 * depth.
 */
#include "platform/graphics/cairo_context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/graphics/cairo_support.h"
#include "platform/graphics/font_system.h"
#include "platform/graphics/image_operations.h"
#include "platform/graphics/pango_text_measurer.h"
#include "platform/graphics/screen_metrics.h"
#include "platform/graphics/text_layout.h"

namespace zelvo::platform {

namespace {

using cairo_support::appendRect;
using cairo_support::setSourceColor;

cairo_operator_t cairoOperator(CGBlendMode mode) {
  switch (mode) {
    case CGBlendMode::Normal:
      return CAIRO_OPERATOR_OVER;
    case CGBlendMode::Multiply:
      return CAIRO_OPERATOR_MULTIPLY;
    case CGBlendMode::Screen:
      return CAIRO_OPERATOR_SCREEN;
    case CGBlendMode::Overlay:
      return CAIRO_OPERATOR_OVERLAY;
    case CGBlendMode::Darken:
      return CAIRO_OPERATOR_DARKEN;
    case CGBlendMode::Lighten:
      return CAIRO_OPERATOR_LIGHTEN;
    case CGBlendMode::ColorDodge:
      return CAIRO_OPERATOR_COLOR_DODGE;
    case CGBlendMode::ColorBurn:
      return CAIRO_OPERATOR_COLOR_BURN;
    case CGBlendMode::SoftLight:
      return CAIRO_OPERATOR_SOFT_LIGHT;
    case CGBlendMode::HardLight:
      return CAIRO_OPERATOR_HARD_LIGHT;
    case CGBlendMode::Difference:
      return CAIRO_OPERATOR_DIFFERENCE;
    case CGBlendMode::Exclusion:
      return CAIRO_OPERATOR_EXCLUSION;
    case CGBlendMode::Hue:
      return CAIRO_OPERATOR_HSL_HUE;
    case CGBlendMode::Saturation:
      return CAIRO_OPERATOR_HSL_SATURATION;
    case CGBlendMode::Color:
      return CAIRO_OPERATOR_HSL_COLOR;
    case CGBlendMode::Luminosity:
      return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case CGBlendMode::Clear:
      return CAIRO_OPERATOR_CLEAR;
    case CGBlendMode::Copy:
      return CAIRO_OPERATOR_SOURCE;
    case CGBlendMode::SourceIn:
      return CAIRO_OPERATOR_IN;
    case CGBlendMode::SourceOut:
      return CAIRO_OPERATOR_OUT;
    case CGBlendMode::SourceAtop:
      return CAIRO_OPERATOR_ATOP;
    case CGBlendMode::DestinationOver:
      return CAIRO_OPERATOR_DEST_OVER;
    case CGBlendMode::DestinationIn:
      return CAIRO_OPERATOR_DEST_IN;
    case CGBlendMode::DestinationOut:
      return CAIRO_OPERATOR_DEST_OUT;
    case CGBlendMode::DestinationAtop:
      return CAIRO_OPERATOR_DEST_ATOP;
    case CGBlendMode::XOR:
      return CAIRO_OPERATOR_XOR;
    // cairo has no plus-darker; multiply is the nearest darkening it has.
    case CGBlendMode::PlusDarker:
      return CAIRO_OPERATOR_MULTIPLY;
    case CGBlendMode::PlusLighter:
      return CAIRO_OPERATOR_ADD;
  }
  // Reached by a value outside the enumeration, which is drawn as Normal.
  return CAIRO_OPERATOR_OVER;
}

// cairo lets these act outside the shape too; painting inside a clip of the shape keeps them
// in.
bool actsOutsideShape(cairo_operator_t op) {
  // Source and Clear are not listed, because cairo keeps those two within the filled shape by
  // itself.
  return op == CAIRO_OPERATOR_IN || op == CAIRO_OPERATOR_OUT || op == CAIRO_OPERATOR_DEST_IN ||
         op == CAIRO_OPERATOR_DEST_ATOP;
}

// Whether the image's pixels map one to one onto device pixels, only shifted.
bool pixelForPixel(const cairo_matrix_t& m) {
  constexpr double kSlack = 1e-6;
  // The shift is left out of the test, since drawImage rounds it to whole pixels. A mirrored image
  // has a factor of -1 and fails.
  return std::abs(m.xx - 1) < kSlack && std::abs(m.yy - 1) < kSlack && std::abs(m.xy) < kSlack &&
         std::abs(m.yx) < kSlack;
}

cairo_pattern_t* newImagePattern(cairo_surface_t* surface) {
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  // Edge pixels stretch outwards, so a scaled image keeps sharp, opaque borders.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  return pattern;
}

void addStops(cairo_pattern_t* pattern, const CGGradient& gradient, double alpha) {
  const std::size_t count = gradient.colors.size();
  // When the locations do not match the colours in number, the colours are spaced evenly: three
  // land at 0, 0.5 and 1. A single colour goes to 0, which avoids dividing by zero.
  const bool spread = gradient.locations.size() != count;
  for (std::size_t i = 0; i < count; ++i) {
    const double offset =
        spread ? (count == 1 ? 0 : double(i) / double(count - 1)) : gradient.locations[i];
    const UIColor& c = gradient.colors[i];
    cairo_pattern_add_color_stop_rgba(pattern, std::clamp(offset, 0.0, 1.0), c.red(), c.green(),
                                      c.blue(), c.alpha() * alpha);
  }
}

// False for a blank image, so drawImage can skip it rather than paint a transparent bitmap.
bool hasPixels(const UIImage& image) {
  return image.backing() || image.filePath() || image.recording();
}

}  // namespace

CairoContext::CairoContext(CGSize size, bool opaque, double scale)
    : opaque_(opaque), scale_(scale > 0 ? scale : mainScreenScale()) {
  pixelWidth_ = cairo_support::pixelsFor(size.width, scale_);
  pixelHeight_ = cairo_support::pixelsFor(size.height, scale_);
  valid_ = pixelWidth_ > 0 && pixelHeight_ > 0;
  if (valid_) {
    // All zero: transparent, or black once the unused top byte of RGB24 is ignored.
    pixels_.assign(static_cast<std::size_t>(pixelWidth_) * pixelHeight_, 0);
    // cairo draws straight into pixels_, so the vector must not be resized or moved while the
    // surface is in use. Four bytes per pixel and no padding give the row layout that Bitmap
    // expects.
    surface_ =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()),
                                            opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                            pixelWidth_, pixelHeight_, pixelWidth_ * 4);
  } else {
    // A surface in an error state: everything drawn on it is ignored.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1);
  }
  cr_ = cairo_create(surface_);
  // The scale sits in the base matrix, apart from the state's own transform, so prepare() can set
  // the whole matrix anew each time and shadows can be sized by the scale alone.
  baseMatrix_[0] = baseMatrix_[3] = scale_;
  cairo_set_line_width(cr_, 1);
}

// Takes a reference of its own to the caller's context. The matrix found there becomes the base,
// so drawing lands where the caller's transform puts it. There is no surface_ in this case, which
// is how makeImage, takeImage and takeBitmap tell a borrowed context from an owned one.
CairoContext::CairoContext(cairo_t* cr) : valid_(true), cr_(cairo_reference(cr)) {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  baseMatrix_[0] = m.xx;
  baseMatrix_[1] = m.yx;
  baseMatrix_[2] = m.xy;
  baseMatrix_[3] = m.yy;
  baseMatrix_[4] = m.x0;
  baseMatrix_[5] = m.y0;
}

CairoContext::~CairoContext() {
  // A borrowed cairo context goes back at the depth it came in with.
  for (; depth_ > 0; --depth_) cairo_restore(cr_);
  cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Clears cairo's path and sets its matrix and operator from the current state; transforms and
// blend modes changed since the last drawing take effect here. False means the transform flattens
// everything to a line or point. Such a matrix must not reach cairo, which would put the context
// into a lasting error state.
bool CairoContext::prepare() {
  cairo_new_path(cr_);
  const CGAffineTransform& t = gstate().ctm;
  if (!t.isInvertible()) return false;
  cairo_matrix_t ctm, base, both;
  cairo_matrix_init(&ctm, t.a, t.b, t.c, t.d, t.tx, t.ty);
  cairo_matrix_init(&base, baseMatrix_[0], baseMatrix_[1], baseMatrix_[2], baseMatrix_[3],
                    baseMatrix_[4], baseMatrix_[5]);
  // The state's transform acts first, the base second: with a shift of (10, 0) and a scale of 2,
  // the point (1, 1) goes to (11, 1) and then to (22, 2).
  cairo_matrix_multiply(&both, &ctm, &base);
  cairo_set_matrix(cr_, &both);
  cairo_set_operator(cr_, cairoOperator(gstate().blendMode));
  return true;
}

// Adds to cairo's current path without clearing it or painting. The points are transformed by the
// matrix in force now, so prepare() has to come first.
void CairoContext::appendPath(const CGPath& path) {
  for (const auto& element : path.elements()) {
    std::visit(
        [this](const auto& e) {
          using E = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<E, CGPath::MoveTo>) {
            cairo_move_to(cr_, e.point.x, e.point.y);
          } else if constexpr (std::is_same_v<E, CGPath::LineTo>) {
            cairo_line_to(cr_, e.point.x, e.point.y);
          } else if constexpr (std::is_same_v<E, CGPath::QuadCurveTo>) {
            double x0 = e.control.x, y0 = e.control.y;
            // cairo has cubic curves only, so the quadratic is raised to one with control points
            // two thirds of the way from either end to the control. From (0, 0) by (3, 3) to (6,
            // 0) they are (2, 2) and (4, 2). Without a current point the curve starts at its
            // control point.
            if (cairo_has_current_point(cr_)) cairo_get_current_point(cr_, &x0, &y0);
            cairo_curve_to(cr_, x0 + 2.0 / 3 * (e.control.x - x0),
                           y0 + 2.0 / 3 * (e.control.y - y0),
                           e.point.x + 2.0 / 3 * (e.control.x - e.point.x),
                           e.point.y + 2.0 / 3 * (e.control.y - e.point.y), e.point.x, e.point.y);
          } else if constexpr (std::is_same_v<E, CGPath::CurveTo>) {
            cairo_curve_to(cr_, e.control1.x, e.control1.y, e.control2.x, e.control2.y, e.point.x,
                           e.point.y);
          } else if constexpr (std::is_same_v<E, CGPath::Arc>) {
            // cairo joins the arc to the current point with a line, and moves the end angle by
            // full turns until it lies in the given direction: from 0 to -π/2 by increasing angles
            // sweeps 3π/2.
            if (e.direction == ArcDirection::IncreasingAngle) {
              cairo_arc(cr_, e.center.x, e.center.y, e.radius, e.startAngle, e.endAngle);
            } else {
              cairo_arc_negative(cr_, e.center.x, e.center.y, e.radius, e.startAngle, e.endAngle);
            }
          } else {
            cairo_close_path(cr_);
          }
        },
        element);
  }
}

// Paints with the source and operator already set on cr_, and uses up the path in both branches.
void CairoContext::paintInsidePath(bool evenOdd) {
  cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  if (actsOutsideShape(cairo_get_operator(cr_))) {
    cairo_save(cr_);
    cairo_clip(cr_);
    cairo_paint(cr_);
    cairo_restore(cr_);
  } else {
    cairo_fill(cr_);
  }
  // Back to cairo's default, for fills that set no rule themselves, such as the one in clearRect.
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void CairoContext::renderPath(const CGPath& path, CGPathDrawingMode mode) {
  if (!prepare()) return;
  const CGGState& s = gstate();
  const bool fills = mode != CGPathDrawingMode::Stroke;
  const bool evenOdd = mode == CGPathDrawingMode::EOFill || mode == CGPathDrawingMode::EOFillStroke;
  const bool strokes = mode == CGPathDrawingMode::Stroke || mode == CGPathDrawingMode::FillStroke ||
                       mode == CGPathDrawingMode::EOFillStroke;
  // Room for the widest stroke ends and joins.
  const double reach = strokes ? 2 * s.lineWidth + 1 : 1;
  // The box limits the group a shadow is made from and is unused without a shadow. A stroke
  // reaches outside the path's own box: at a width of 4 the box grows by 9 on every side.
  drawWithShadow(path.boundingBox().insetBy(-reach, -reach), [&] {
    if (fills && s.fillColor) {
      appendPath(path);
      setSourceColor(cr_, *s.fillColor, s.alpha);
      paintInsidePath(evenOdd);
    }
    if (strokes && s.strokeColor) {
      // The fill used up the path, so the stroke needs it added again.
      appendPath(path);
      cairo_set_line_width(cr_, s.lineWidth);
      cairo_set_line_cap(cr_, s.lineCap == CGLineCap::Round    ? CAIRO_LINE_CAP_ROUND
                              : s.lineCap == CGLineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                               : CAIRO_LINE_CAP_BUTT);
      cairo_set_line_join(cr_, s.lineJoin == CGLineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                               : s.lineJoin == CGLineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                 : CAIRO_LINE_JOIN_MITER);
      // Set for every stroke, so dashes from an earlier one do not linger; an empty list gives a
      // solid line.
      cairo_set_dash(cr_, s.lineDashLengths.data(), static_cast<int>(s.lineDashLengths.size()), s.lineDashPhase);
      setSourceColor(cr_, *s.strokeColor, s.alpha);
      cairo_stroke(cr_);
    }
  });
}

// Paints the shadow and not the path itself. The state must have a shadow, as it is read without a
// test.
void CairoContext::renderShadowOfPath(const CGPath& path) {
  if (!prepare()) return;
  const CGShadow shadow = *gstate().shadow;
  cairo_save(cr_);
  appendRect(cr_, path.boundingBox().insetBy(-1, -1));
  // cairo makes a group as large as the current clip, so a tight clip keeps the surface small.
  cairo_clip(cr_);
  cairo_push_group(cr_);
  appendPath(path);
  // The colour does not matter, because paintShadow reads nothing but the alpha.
  cairo_set_source_rgba(cr_, 0, 0, 0, gstate().alpha);
  cairo_fill(cr_);
  cairo_support::PatternPtr group(cairo_pop_group(cr_));
  // The clip has to go before the shadow is painted, or it would cut off whatever falls outside
  // the shape's box.
  cairo_restore(cr_);
  paintShadow(group.get(), shadow, 1, gstate().blendMode);
}

// Runs `draw` directly when the state has no shadow. Otherwise the drawing is caught in a group,
// so that everything in it casts one shadow together. Without bounds the group takes the size of
// the current clip.
void CairoContext::drawWithShadow(const std::optional<CGRect>& bounds, const std::function<void()>& draw) {
  if (!gstate().shadow) return draw();
  const CGShadow shadow = *gstate().shadow;
  cairo_save(cr_);
  if (bounds) {
    appendRect(cr_, *bounds);
    cairo_clip(cr_);
  }
  cairo_push_group(cr_);
  draw();
  cairo_support::PatternPtr group(cairo_pop_group(cr_));
  cairo_restore(cr_);
  // The blend mode acted inside the group; the shape and its shadow go down over what is there.
  paintShadow(group.get(), shadow, 1, CGBlendMode::Normal);
  cairo_save(cr_);
  cairo_set_source(cr_, group.get());
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

// The length of the base matrix's x axis, which stays right when the base is rotated. The state's
// own transform is left out, so it does not enlarge a shadow's blur or offset.
double CairoContext::baseScale() const { return std::hypot(baseMatrix_[0], baseMatrix_[1]); }

// Reads the group's alpha, fills a bitmap with the shadow's colour in that strength, blurs it and
// paints it shifted by the offset. The group itself is left for the caller to paint on top
// afterwards.
void CairoContext::paintShadow(cairo_pattern_t* group, const CGShadow& shadow, double alpha, CGBlendMode mode) {
  cairo_surface_t* surface = nullptr;
  if (cairo_pattern_get_surface(group, &surface) != CAIRO_STATUS_SUCCESS || !surface) return;
  cairo_surface_flush(surface);
  cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride); };
  // The pixels the group covers.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  // If there is no data or the format is another one, x1 stays at -1 and the test below ends the
  // work as it does for an empty group.
  if (data && cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if ((row(y)[x] >> 24) == 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  const double scale = baseScale();
  // Three box blurs of radius r spread like a normal curve of variance r(r + 1).
  const double sigma = shadow.blur / 2 * scale;
  // Solves r(r + 1) = sigma² for r and rounds. A blur of 8 at scale 2 gives a sigma of 8, r = 7.52
  // and so a radius of 8.
  const int radius = sigma > 0 ? static_cast<int>(std::lround((std::sqrt(1 + 4 * sigma * sigma) - 1) / 2)) : 0;
  // Each of the three passes spreads the pixels by the radius, and one clear pixel is added at the
  // rim: a radius of 8 needs 25.
  const int margin = 3 * radius + 1;
  const int bw = x1 - x0 + 1 + 2 * margin, bh = y1 - y0 + 1 + 2 * margin;
  // Nothing covered, or a result too large for a Bitmap: no shadow is drawn. The surface has to be
  // unmapped on this way out too.
  if (x1 < 0 || bw > Bitmap::kMaxSide || bh > Bitmap::kMaxSide) {
    cairo_surface_unmap_image(surface, image);
    return;
  }
  // The shadow's colour, premultiplied, as strong as the coverage of each pixel.
  const double strength = std::clamp(shadow.color.alpha() * alpha, 0.0, 1.0);
  auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bw) * bh, 0);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double a = double(row(y)[x] >> 24) / 255 * strength;
      if (a <= 0) continue;
      // A pixel with alpha 128 under a red shadow of strength 0.5 becomes 0x40400000: alpha 64,
      // and red 64 because the colour is premultiplied.
      pixels[static_cast<std::size_t>(y - y0 + margin) * bw + (x - x0 + margin)] =
          channel(a) << 24 | channel(shadow.color.red() * a) << 16 | channel(shadow.color.green() * a) << 8 |
          channel(shadow.color.blue() * a);
    }
  }
  // The rows point into the mapped image, so this has to wait until the last pixel is read.
  cairo_surface_unmap_image(surface, image);
  auto bitmap = Bitmap::make(bw, bh, std::move(pixels));
  if (bitmap && radius > 0) {
    // At scale 1 the image measures the same in points as in pixels, which keeps the radius a
    // count of device pixels.
    auto blurred = blurredImageWithRadius(*imageWithBitmap(bitmap, 1), radius, 3, UIColor::clearColor());
    bitmap = blurred ? bitmapOfImage(*blurred) : nullptr;
  }
  if (!bitmap) return;
  auto shadowSurface = cairo_support::surfaceForBitmap(*bitmap);
  // The group's pixel (x, y) lies at device (x - dx, y - dy).
  double dx = 0, dy = 0;
  cairo_surface_get_device_offset(surface, &dx, &dy);
  cairo_save(cr_);
  // The place is worked out in device pixels, so no transform may act on it. With x0 = 5, a margin
  // of 25, dx = -100 and an offset of 3 at scale 2, the bitmap goes to 5 - 25 + 100 + 6 = 86.
  cairo_identity_matrix(cr_);
  cairo_set_operator(cr_, cairoOperator(mode));
  cairo_set_source_surface(cr_, shadowSurface.get(), x0 - margin - dx + shadow.offset.width * scale,
                           y0 - margin - dy + shadow.offset.height * scale);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

// cairo intersects the path with the clip already there, so a clip can only get smaller until
// didRestoreGState brings the earlier one back.
void CairoContext::applyClip(const CGPath& path, bool evenOdd) {
  if (!prepare()) {
    // A flattened clip holds nothing.
    cairo_reset_clip(cr_);
    cairo_rectangle(cr_, 0, 0, 0, 0);
    cairo_clip(cr_);
    return;
  }
  appendPath(path);
  cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void CairoContext::didSaveGState() {
  // Carries the clip along with the saved state, since cairo alone holds it.
  cairo_save(cr_);
  ++depth_;
}

void CairoContext::didRestoreGState() {
  // A restore without a save of this context's is ignored: it would put an owned cairo context
  // into an error state, or undo a save that belongs to the caller of a borrowed one.
  if (depth_ == 0) return;
  cairo_restore(cr_);
  --depth_;
}

// Sends drawing to a transparent surface until endGroup. cairo saves its state here and restores
// it on popping, so saves made inside the group must be undone before it ends.
bool CairoContext::beginGroup() {
  cairo_push_group(cr_);
  return true;
}

void CairoContext::endGroup(double alpha, CGBlendMode mode, const std::optional<CGShadow>& shadow) {
  cairo_support::PatternPtr group(cairo_pop_group(cr_));
  // The shadow goes down first, so the group covers it. It takes the same alpha and blend mode as
  // the group.
  if (shadow) paintShadow(group.get(), *shadow, alpha, mode);
  cairo_set_source(cr_, group.get());
  cairo_set_operator(cr_, cairoOperator(mode));
  cairo_paint_with_alpha(cr_, alpha);
  cairo_set_source_rgb(cr_, 0, 0, 0);  // lets the group's surface go
}

void CairoContext::clearRect(const CGRect& rect) {
  if (!prepare()) return;
  // Replaces the state's blend mode for this one fill; the next prepare() sets it again. The
  // state's shadow and alpha play no part.
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  appendRect(cr_, rect);
  cairo_fill(cr_);
}

void CairoContext::drawLinearGradient(const CGGradient& gradient, CGPoint start, CGPoint end,
                                      unsigned options) {
  if (gradient.colors.empty() || !prepare()) return;
  drawWithShadow(std::nullopt, [&] {
    cairo_support::PatternPtr pattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
    addStops(pattern.get(), gradient, gstate().alpha);
    const bool before = options & kCGGradientDrawsBeforeStartLocation;
    const bool after = options & kCGGradientDrawsAfterEndLocation;
    // cairo pads both ends or neither. When one side alone is asked for, both are padded and the
    // clip below cuts the other off.
    cairo_pattern_set_extend(pattern.get(), before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr_);
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double length = std::hypot(dx, dy);
    // With start and end at the same point there is no direction to cut along, so no clip is made.
    if (before != after && length > 0) {
      // Padding on one side only: keep the half-plane up to the end that is not padded.
      const CGPoint edge = before ? end : start;
      double x1, y1, x2, y2;
      cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
      // The clip's diagonal plus the distance from the edge to its corner, and 1 more, so that the
      // four-sided area reaches past everything visible. For a clip of 30 × 40 and an edge at its
      // top left corner this is 50 + 0 + 1 = 51.
      const double far = std::hypot(x2 - x1, y2 - y1) + std::hypot(edge.x - x1, edge.y - y1) + 1;
      const double sign = before ? -1 : 1;
      // (ux, uy) points to the side that is kept, against the gradient when it is padded before
      // the start; (nx, ny) runs along the cut.
      const double ux = dx / length * far * sign, uy = dy / length * far * sign;
      const double nx = -dy / length * far, ny = dx / length * far;
      cairo_move_to(cr_, edge.x + nx, edge.y + ny);
      cairo_line_to(cr_, edge.x - nx, edge.y - ny);
      cairo_line_to(cr_, edge.x - nx + ux, edge.y - ny + uy);
      cairo_line_to(cr_, edge.x + nx + ux, edge.y + ny + uy);
      cairo_close_path(cr_);
      cairo_clip(cr_);
    }
    cairo_set_source(cr_, pattern.get());
    cairo_paint(cr_);
    cairo_restore(cr_);
  });
}

void CairoContext::drawRadialGradient(const CGGradient& gradient, CGPoint startCenter,
                                      double startRadius, CGPoint endCenter, double endRadius,
                                      unsigned options) {
  if (gradient.colors.empty() || !prepare()) return;
  drawWithShadow(std::nullopt, [&] {
    cairo_support::PatternPtr pattern(cairo_pattern_create_radial(
        startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius));
    addStops(pattern.get(), gradient, gstate().alpha);
    const bool before = options & kCGGradientDrawsBeforeStartLocation;
    const bool after = options & kCGGradientDrawsAfterEndLocation;
    cairo_pattern_set_extend(pattern.get(), before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr_);
    if (before && !after) {
      // Inside the end circle only.
      cairo_arc(cr_, endCenter.x, endCenter.y, endRadius, 0, 2 * M_PI);
      cairo_clip(cr_);
    } else if (after && !before) {
      // Outside the start circle only.
      double x1, y1, x2, y2;
      cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
      cairo_rectangle(cr_, x1, y1, x2 - x1, y2 - y1);
      // Without a new sub-path, cairo would draw a line from the rectangle to the start of the
      // circle.
      cairo_new_sub_path(cr_);
      cairo_arc(cr_, startCenter.x, startCenter.y, startRadius, 0, 2 * M_PI);
      // The circle lies over the rectangle, so even-odd counting turns it into a hole. The restore
      // below brings back the previous rule along with the clip.
      cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_clip(cr_);
    }
    cairo_set_source(cr_, pattern.get());
    cairo_paint(cr_);
    cairo_restore(cr_);
  });
}

void CairoContext::drawImage(const CGRect& rect, const UIImage& image) {
  if (rect.isEmpty() || !hasPixels(image) || !prepare()) return;
  // This may decode a file or replay a recorded drawing, so the cheap tests come first.
  const auto bitmap = bitmapOfImage(image);
  if (!bitmap) return;
  drawWithShadow(rect, [&] {
    auto surface = cairo_support::surfaceForBitmap(*bitmap);
    cairo_save(cr_);
    // A template image without a tint colour is drawn in its own colours.
    const bool tinted =
        image.renderingMode() == UIImageRenderingMode::AlwaysTemplate && image.tintColor();
    // cairo_mask takes no alpha, so the state's alpha goes into the tint.
    if (tinted) setSourceColor(cr_, *image.tintColor(), gstate().alpha);
    cairo_matrix_t placed;
    cairo_get_matrix(cr_, &placed);
    cairo_matrix_translate(&placed, rect.minX(), rect.minY());
    // Maps bitmap pixels to device pixels. A bitmap 40 pixels wide in a rectangle 20 points wide
    // gets 0.5, which a base scale of 2 turns into exactly 1.
    cairo_matrix_scale(&placed, rect.width() / bitmap->width(), rect.height() / bitmap->height());
    if (pixelForPixel(placed)) {
      // Laid on whole device pixels, the image is copied rather than resampled, and its clip
      // needs no mask.
      cairo_matrix_init_translate(&placed, std::round(placed.x0), std::round(placed.y0));
      cairo_set_matrix(cr_, &placed);
      cairo_rectangle(cr_, 0, 0, bitmap->width(), bitmap->height());
      cairo_clip(cr_);
    } else {
      appendRect(cr_, rect);
      cairo_clip(cr_);
      cairo_translate(cr_, rect.minX(), rect.minY());
      cairo_scale(cr_, rect.width() / bitmap->width(), rect.height() / bitmap->height());
    }
    cairo_support::PatternPtr pattern(newImagePattern(surface.get()));
    if (tinted) {
      // A template keeps only its alpha: every pixel takes the tint.
      cairo_mask(cr_, pattern.get());
    } else {
      cairo_set_source(cr_, pattern.get());
      cairo_paint_with_alpha(cr_, gstate().alpha);
    }
    cairo_restore(cr_);
  });
}

void CairoContext::drawText(const NSAttributedString& text, const CGRect& rect,
                            const TextDrawingOptions& options) {
  // An empty text is left out before any layout is made.
  if (text.length() == 0 || !prepare()) return;
  drawWithShadow(std::nullopt, [&] {
    TextLayoutOptions layoutOptions;
    layoutOptions.constraint = rect.size;
    layoutOptions.numberOfLines = options.numberOfLines;
    layoutOptions.lineBreakMode = options.lineBreakMode;
    layoutOptions.defaultFont = options.defaultFont;
    // Text drawn in a rectangle is a label's: truncating modes wrap and end the last line that
    // fits with the ellipsis.
    TextLayout(text, layoutOptions, options.alignment, TextTruncation::LastLine)
        .draw(cr_, rect.origin, options.defaultColor, gstate().alpha,
              [this](const NSTextAttachment& attachment, const CGRect& box) {
                // drawImage calls prepare() on the same cr_, which clears the path and sets matrix
                // and operator anew while the layout is drawing.
                if (attachment.image) drawImage(box, *attachment.image);
              });
  });
}

// Copies the pixels, so drawing can go on afterwards without changing the image.
std::shared_ptr<const UIImage> CairoContext::makeImage() {
  if (!valid_) return nullptr;
  // A borrowed context gives its whole target surface, at scale 1.
  if (!surface_) return imageWithBitmap(cairo_support::bitmapFromSurface(cairo_get_target(cr_)), 1);
  // Makes cairo finish pending drawing, so that it is in pixels_ before the copy.
  cairo_surface_flush(surface_);
  auto pixels = pixels_;
  if (opaque_) {
    // The top byte of RGB24 is undefined, while a Bitmap reads it as alpha; set to 255, it makes
    // every pixel opaque.
    for (auto& p : pixels) p |= 0xFF000000u;
  }
  return imageWithBitmap(Bitmap::make(pixelWidth_, pixelHeight_, std::move(pixels)), scale_);
}

// For an owned context this ends the drawing and spares the copy; a borrowed one is copied by
// makeImage and stays usable.
std::shared_ptr<const UIImage> CairoContext::takeImage() {
  if (!surface_) return makeImage();
  auto bitmap = takeBitmap();
  return bitmap ? imageWithBitmap(bitmap, scale_) : nullptr;
}

// Hands over the pixel buffer itself, so it works once: valid_ turns false, and later calls for an
// image return nothing. A borrowed context has no buffer to give.
std::shared_ptr<const Bitmap> CairoContext::takeBitmap() {
  if (!valid_ || !surface_) return nullptr;
  // cairo has to let go of the buffer before the vector is moved away. Drawing after this has no
  // effect on the bitmap.
  cairo_surface_finish(surface_);
  valid_ = false;
  if (opaque_) {
    for (auto& p : pixels_) p |= 0xFF000000u;
  }
  return Bitmap::make(pixelWidth_, pixelHeight_, std::move(pixels_));
}

void installGraphicsBackend() {
  // The font configuration goes into the environment here, at start-up, before other threads
  // could be reading it.
  FontSystem::shared();
  setTextMeasurer(std::make_shared<PangoTextMeasurer>());
  // From here on, image contexts made through the factory are CairoContexts that own their pixels.
  setImageContextFactory(
      [](CGSize size, bool opaque, double scale) -> std::unique_ptr<ImageContext> {
        return std::make_unique<CairoContext>(size, opaque, scale);
      });
}

}  // namespace zelvo::platform
