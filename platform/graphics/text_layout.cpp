/*
 * Lays attributed text out with Pango in the constructor and keeps the layout for drawing, so
 * size, line count and truncation are settled before draw runs. Fonts, colours and attachments
 * become Pango attributes over byte ranges; then width, wrapping and alignment are set, and after
 * that the lines are counted and cut to the limits, since wrapping decides how many there are.
 * Drawing hands the whole layout to Pango and hides what the constructor left out with a clip.
 * Attachments take their room through shape attributes and are drawn last, by the caller's
 * function.
 */
#include "platform/graphics/text_layout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/graphics/cairo_support.h"
#include "platform/foundation/utf16_text.h"
#include "platform/graphics/font_system.h"

namespace zelvo::platform {

namespace {

// Beyond this a width or height is no limit at all (and would overflow Pango's units).
constexpr double kUnlimited = 1e6;

double limitOrZero(double value) { return value > 0 && value < kUnlimited ? value : 0; }
double points(int pangoUnits) { return double(pangoUnits) / PANGO_SCALE; }
int pangoUnits(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }
// Channels are clamped first, as the cast to 16 bits would wrap values out of range: 0.5 gives
// 32768, 1.2 gives 65535.
guint16 channel16(double c) {
  return static_cast<guint16>(std::lround(std::clamp(c, 0.0, 1.0) * 65535));
}

bool isTruncating(NSLineBreakMode mode) {
  return mode == NSLineBreakMode::ByTruncatingHead || mode == NSLineBreakMode::ByTruncatingTail ||
         mode == NSLineBreakMode::ByTruncatingMiddle;
}

PangoEllipsizeMode ellipsizeMode(NSLineBreakMode mode) {
  switch (mode) {
    case NSLineBreakMode::ByTruncatingHead:
      return PANGO_ELLIPSIZE_START;
    case NSLineBreakMode::ByTruncatingMiddle:
      return PANGO_ELLIPSIZE_MIDDLE;
    case NSLineBreakMode::ByTruncatingTail:
      return PANGO_ELLIPSIZE_END;
    default:
      return PANGO_ELLIPSIZE_NONE;
  }
}

// A byte range of the text.
struct Range {
  std::size_t start;
  std::size_t end;
};

// The range must be set before the insert, because Pango sorts the list by start index. The list
// takes ownership of the attribute, so callers don't free it.
void insertRange(PangoAttrList* list, PangoAttribute* attribute, Range range) {
  attribute->start_index = static_cast<guint>(range.start);
  attribute->end_index = static_cast<guint>(range.end);
  pango_attr_list_insert(list, attribute);
}

void insertColor(PangoAttrList* list, const UIColor& c, bool background, Range range) {
  const guint16 r = channel16(c.red()), g = channel16(c.green()), b = channel16(c.blue());
  const guint16 a = channel16(c.alpha());
  insertRange(list,
              background ? pango_attr_background_new(r, g, b) : pango_attr_foreground_new(r, g, b),
              range);
  insertRange(list,
              background ? pango_attr_background_alpha_new(a) : pango_attr_foreground_alpha_new(a),
              range);
}

// The byte range of a run, whose range counts UTF-16 units; a boundary inside a character goes
// to that character's start (Pango would read past the text there).
Range byteRange(const NSAttributedString& text, const NSAttributedString::Run& run) {
  return {utf8OffsetOfUTF16(text.string(), run.location), utf8OffsetOfUTF16(text.string(), run.location + run.length)};
}

void applyAttributes(PangoLayout* layout, const NSAttributedString& text) {
  PangoAttrList* list = nullptr;
  for (const auto& run : text.runs()) {
    const TextAttributes& a = run.attributes;
    if (!a.font && !a.foregroundColor && !a.backgroundColor && !a.attachment) continue;
    const Range range = byteRange(text, run);
    // A run over just the first unit of a surrogate pair has both ends moved to the character's
    // start, which leaves nothing to mark.
    if (range.start >= range.end) continue;
    if (!list) list = pango_attr_list_new();
    if (a.font) {
      PangoFontDescription* description = FontSystem::shared().newDescription(*a.font);
      insertRange(list, pango_attr_font_desc_new(description), range);
      pango_font_description_free(description);
    }
    if (a.foregroundColor) insertColor(list, *a.foregroundColor, false, range);
    if (a.backgroundColor) insertColor(list, *a.backgroundColor, true, range);
    if (a.attachment) {
      // The image's box stands in for the character's glyph; Pango's y grows downwards.
      const CGRect box = a.attachment->displayBounds();
      // A box from y -4 to 16 gives a rectangle that starts 16 points above the baseline and is 20
      // high, so 4 points hang below it. drawAttachments must use the same geometry, or the image
      // misses its gap.
      PangoRectangle logical{pangoUnits(box.minX()), -pangoUnits(box.maxY()), pangoUnits(box.width()),
                             pangoUnits(box.height())};
      insertRange(list, pango_attr_shape_new(&logical, &logical), range);
    }
  }
  if (list) {
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
  }
}

// Whether words broken at a line's end get a hyphen, over the whole text.
void setHyphens(PangoLayout* layout, bool insert) {
  // The list returned belongs to the layout, so a copy is changed and set back. This has to run
  // after applyAttributes, whose list would replace this one. The new attribute keeps its default
  // range, the whole text.
  PangoAttrList* existing = pango_layout_get_attributes(layout);
  PangoAttrList* list = existing ? pango_attr_list_copy(existing) : pango_attr_list_new();
  pango_attr_list_insert(list, pango_attr_insert_hyphens_new(insert));
  pango_layout_set_attributes(layout, list);
  pango_attr_list_unref(list);
}

// The logical extents of the first `count` lines: the widest line and the bottom of the last.
struct LineExtents {
  int width = 0;
  int bottom = 0;
};

LineExtents extentsOfLines(PangoLayout* layout, int count) {
  LineExtents extents;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  for (int index = 0; index < count; ++index) {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    extents.width = std::max(extents.width, logical.width);
    extents.bottom = logical.y + logical.height;
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
  return extents;
}

int linesFittingHeight(PangoLayout* layout, double height) {
  const int limit = pangoUnits(height) + PANGO_SCALE / 100;
  int fitting = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    if (logical.y + logical.height > limit) break;
    ++fitting;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return std::max(fitting, 1);
}

}  // namespace

TextLayout::TextLayout(const NSAttributedString& text, const TextLayoutOptions& options,
                       NSTextAlignment alignment, TextTruncation truncation)
    : alignment_(alignment) {
  FontSystem& fonts = FontSystem::shared();
  layout_ = pango_layout_new(fonts.context());
  PangoFontDescription* description = fonts.newDescription(options.defaultFont);
  pango_layout_set_font_description(layout_, description);
  pango_font_description_free(description);
  const std::string& s = text.string();
  pango_layout_set_text(layout_, s.data(), static_cast<int>(s.size()));
  // Size and line count stay at zero, which draw relies on to return at once.
  if (s.empty()) return;  // nothing to show: no lines, no size
  applyAttributes(layout_, text);
  for (const auto& run : text.runs()) {
    if (!run.attributes.attachment) continue;
    const Range range = byteRange(text, run);
    // Byte offsets are kept because Pango's iterator reports its place in bytes; the shared
    // pointer keeps the attachment alive for draw.
    attachments_.push_back({range.start, range.end, run.attributes.attachment});
  }

  // Paragraph settings come from the start of the text, as a paragraph style would.
  const TextAttributes first = text.attributesAtIndex(0);
  if (first.alignment) alignment_ = *first.alignment;
  if (first.lineSpacing)
    pango_layout_set_spacing(layout_, pangoUnits(std::max(0.0, *first.lineSpacing)));
  // Pango's negative indent is a hanging one: the first line keeps the full width.
  if (first.headIndent) pango_layout_set_indent(layout_, -pangoUnits(std::max(0.0, *first.headIndent)));
  if (first.hyphenationFactor) setHyphens(layout_, *first.hyphenationFactor > 0);

  width_ = limitOrZero(options.constraint.width);
  const double height = limitOrZero(options.constraint.height);
  const NSLineBreakMode mode = options.lineBreakMode;
  const int maxLines = std::max(0, options.numberOfLines);
  const bool truncating = isTruncating(mode);
  // With a width of 200 and a tail-truncating mode, a limit of three lines wraps, and a limit of
  // one does not. Without a limit, LastLine wraps but EachParagraph keeps one line per paragraph.
  const bool wraps = width_ > 0 && maxLines != 1 && mode != NSLineBreakMode::ByClipping &&
                     (!truncating || maxLines > 1 || truncation == TextTruncation::LastLine);
  // With clipping, or a single line in a wrapping mode, Pango gets no width: lines keep their
  // natural length, and draw does the aligning and cutting.
  pangoHasWidth_ = width_ > 0 && (wraps || truncating);
  if (pangoHasWidth_) pango_layout_set_width(layout_, pangoUnits(width_));
  if (wraps) {
    pango_layout_set_wrap(
        layout_, mode == NSLineBreakMode::ByCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
  }
  if (truncating && pangoHasWidth_ && !wraps) {
    // Pango keeps every paragraph to its first line, ellipsized.
    pango_layout_set_ellipsize(layout_, ellipsizeMode(mode));
  }
  switch (alignment_) {
    case NSTextAlignment::Center:
      pango_layout_set_alignment(layout_, PANGO_ALIGN_CENTER);
      break;
    case NSTextAlignment::Right:
      pango_layout_set_alignment(layout_, PANGO_ALIGN_RIGHT);
      break;
    case NSTextAlignment::Justified:
      pango_layout_set_justify(layout_, TRUE);
      break;
    default:
      break;
  }

  int total = pango_layout_get_line_count(layout_);
  int limit = maxLines > 0 ? maxLines : INT_MAX;
  if (height > 0) limit = std::min(limit, linesFittingHeight(layout_, height));
  if (truncating && wraps && limit < total) {
    // Pango keeps `limit` lines and puts the ellipsis into the last of them.
    pango_layout_set_ellipsize(layout_, ellipsizeMode(mode));
    pango_layout_set_height(layout_, -limit);
    total = pango_layout_get_line_count(layout_);
  }
  lineCount_ = std::min(total, limit);
  const LineExtents extents = extentsOfLines(layout_, lineCount_);
  clipsWidth_ = width_ > 0 && points(extents.width) > width_;
  size_ = {clipsWidth_ ? width_ : points(extents.width), points(extents.bottom)};
  truncated_ = pango_layout_is_ellipsized(layout_) || lineCount_ < total || clipsWidth_;
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

void TextLayout::draw(cairo_t* cr, CGPoint origin, const UIColor& color, double alpha,
                      const AttachmentDrawer& drawAttachment) const {
  if (lineCount_ == 0) return;
  const int total = pango_layout_get_line_count(layout_);
  cairo_save(cr);
  double x = origin.x;
  if (!pangoHasWidth_ && width_ > 0) {
    // Without a layout width Pango aligns lines to the widest; place that within the width.
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    // Lines wider than width_ make the slack negative: 140 points in 100 give -40, of which
    // alignmentFactor takes its share, and the clip below cuts off what lies outside.
    x += (width_ - points(logical.width)) * alignmentFactor(alignment_);
  }
  // Pango draws the whole layout, including lines past lineCount_, so the clip ends at the bottom
  // of the last line shown. It starts at origin.x rather than x, since it bounds the constraint
  // and not the shifted text.
  if (lineCount_ < total || clipsWidth_) {
    cairo_new_path(cr);
    cairo_rectangle(cr, origin.x, origin.y, width_ > 0 ? width_ : size_.width, size_.height);
    cairo_clip(cr);
  }
  const bool faded = alpha < 1;
  // The whole text is drawn into a group and painted once with `alpha`, so overlapping glyphs and
  // backgrounds do not show through one another.
  if (faded) cairo_push_group(cr);
  cairo_support::setSourceColor(cr, color);
  cairo_move_to(cr, x, origin.y);
  pango_cairo_show_layout(cr, layout_);
  // The path is not part of what cairo_restore brings back, so the current point set above is
  // cleared by hand.
  cairo_new_path(cr);
  if (faded) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  if (drawAttachment && !attachments_.empty()) drawAttachments({x, origin.y}, drawAttachment);
  cairo_restore(cr);
}

// Walks the layout character by character and matches the byte index against the spans, whose end
// is exclusive. It takes the shifted x as its origin, so images follow the alignment of their
// text.
void TextLayout::drawAttachments(CGPoint origin, const AttachmentDrawer& drawAttachment) const {
  PangoLayoutIter* iter = pango_layout_get_iter(layout_);
  do {
    if (pango_layout_iter_get_line_readonly(iter) == nullptr) break;
    const auto index = static_cast<std::size_t>(pango_layout_iter_get_index(iter));
    for (const auto& span : attachments_) {
      if (index < span.start || index >= span.end) continue;
      // Where the character starts, on its line's baseline.
      PangoRectangle logical;
      pango_layout_iter_get_char_extents(iter, &logical);
      const double baseline = points(pango_layout_iter_get_baseline(iter));
      const CGRect box = span.attachment->displayBounds();
      drawAttachment(*span.attachment, CGRect::make(origin.x + points(logical.x) + box.minX(),
                                                    origin.y + baseline - box.maxY(), box.width(), box.height()));
    }
  } while (pango_layout_iter_next_char(iter));
  pango_layout_iter_free(iter);
}

}  // namespace zelvo::platform
