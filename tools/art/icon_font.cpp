/*
 * Loads one font file into a private Pango context and draws single icons from it by laying out
 * their names as text. The constructor builds the context, which stays null if the file cannot be
 * added, and draw then refuses to work. Each draw shapes the name at a fixed large size, checks
 * that one glyph came out, measures it and scales it into the rectangle. All draws share and
 * update that one context, so calls on the same font must not overlap.
 */
#include "tools/art/icon_font.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <memory>

namespace zelvo::tools {

namespace {

// Laid out large so the extents are exact; drawing scales it to the rectangle.
constexpr double kLayoutSize = 240;

// Lets draw leave early at any check without leaking the layout.
struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};

}  // namespace

IconFont::IconFont(const std::filesystem::path& file) {
  // A newly created configuration is empty, so the added file is the only font that Pango can
  // choose from.
  FcConfig* config = FcConfigCreate();
  const auto* name = reinterpret_cast<const FcChar8*>(file.c_str());
  if (!FcConfigAppFontAddFile(config, name)) {
    FcConfigDestroy(config);
    return;
  }
  if (FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication); fonts && fonts->nfont > 0) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &family) == FcResultMatch) {
      // The family text belongs to the font pattern, so it is copied to outlive it.
      family_ = reinterpret_cast<const char*>(family);
    }
  }
  PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
  // The font map holds its own reference to the configuration, as the context does to the map, so
  // the local references can be dropped.
  FcConfigDestroy(config);
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
  context_ = pango_font_map_create_context(map);
  g_object_unref(map);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting and rounding would snap outlines and advances to whole units, and the measured box
  // would no longer match the glyph once scaled.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context_, FALSE);
}

IconFont::~IconFont() {
  if (context_) g_object_unref(context_);
}

bool IconFont::draw(cairo_t* cr, const std::string& name, const platform::CGRect& rect,
                    const platform::UIColor& colour, Fit fit) const {
  // A rectangle without area would give a scale of 0, which puts a cairo context into an error
  // state.
  if (!context_ || name.empty() || rect.width() <= 0 || rect.height() <= 0) return false;
  std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_layout_new(context_));
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, family_.c_str());
  pango_font_description_set_absolute_size(description, kLayoutSize * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  pango_layout_set_text(layout.get(), name.c_str(), static_cast<int>(name.size()));

  // The ligature turns the whole name into one known glyph; anything else is a name the font
  // does not have.
  if (pango_layout_get_unknown_glyphs_count(layout.get()) != 0 || pango_layout_get_line_count(layout.get()) != 1) {
    return false;
  }
  int glyphs = 0;
  for (GSList* run = pango_layout_get_line_readonly(layout.get(), 0)->runs; run; run = run->next) {
    glyphs += static_cast<PangoGlyphItem*>(run->data)->glyphs->num_glyphs;
  }
  // A name without a ligature keeps its letters: "home" would count four glyphs.
  if (glyphs != 1) return false;

  PangoRectangle ink, logical;
  pango_layout_get_extents(layout.get(), &ink, &logical);
  const PangoRectangle& box = fit == Fit::Ink ? ink : logical;
  const double x = double(box.x) / PANGO_SCALE, y = double(box.y) / PANGO_SCALE;
  const double w = double(box.width) / PANGO_SCALE, h = double(box.height) / PANGO_SCALE;
  if (w <= 0 || h <= 0) return false;
  // The em square is as high as the font's line; its side fits the shorter side.
  const double side = fit == Fit::Ink ? 0 : h;
  const double boxW = fit == Fit::Ink ? w : side, boxH = fit == Fit::Ink ? h : side;
  // The smaller ratio fits both sides without distortion. An ink box of 120 by 200 in a 40 by 40
  // rectangle gets 0.2 and is drawn 24 by 40, with 8 left free on either side.
  const double s = std::min(rect.width() / boxW, rect.height() / boxH);
  const double originX = fit == Fit::Ink ? x : x + (w - side) / 2;

  cairo_save(cr);
  cairo_translate(cr, rect.minX() + (rect.width() - boxW * s) / 2, rect.minY() + (rect.height() - boxH * s) / 2);
  // Cairo applies the latest transform to the points first: the box's corner moves to the origin,
  // is scaled, then goes to its centred place.
  cairo_scale(cr, s, s);
  cairo_translate(cr, -originX, -y);
  cairo_set_source_rgba(cr, colour.red(), colour.green(), colour.blue(), colour.alpha());
  // Must follow the transforms, since it takes the current matrix into the Pango context; the
  // layout is then told to drop what it worked out before.
  pango_cairo_update_context(cr, context_);
  pango_layout_context_changed(layout.get());
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
  return true;
}

}  // namespace zelvo::tools
