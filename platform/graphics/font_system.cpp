#include "platform/graphics/font_system.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdlib>
#include <system_error>

#include "platform/foundation/app_info.h"

namespace zelvo::platform {

std::filesystem::path FontSystem::configurationFile() {
  // A resources folder named for a deployment or a test may leave the fonts out; the build's
  // own then serves.
  const auto file = resourcesDirectory() / "fonts" / "fonts.conf";
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) return file;
  return builtResourcesDirectory() / "fonts" / "fonts.conf";
}

FontSystem::FontSystem() {
  // Named for the whole process too, so nothing else here reads the machine's own fonts.
  const std::string file = configurationFile().string();
  setenv("FONTCONFIG_FILE", file.c_str(), 1);
  FcConfig* config = FcConfigCreate();
  FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue);
  FcConfigBuildFonts(config);
  // fontconfig's default too: Pango's font map starts by loading the default on a thread of its
  // own, and one made here first spares it reading the machine's whole configuration (and the
  // font map waiting for that).
  FcConfigSetCurrent(config);

  fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config);
  FcConfigDestroy(config);
  // One unit a point, whatever the display.
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap_), 72);

  context_ = pango_font_map_create_context(fontMap_);
  // Unhinted outlines and unrounded positions: metrics then do not depend on the scale text is
  // drawn at, and a measured label fits its drawing at 1x, 2x and 3x alike.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context_, FALSE);
  // The text is Chinese; a fixed language keeps line breaking off the machine's locale.
  pango_context_set_language(context_, pango_language_from_string("zh-cn"));
  pango_context_set_base_dir(context_, PANGO_DIRECTION_LTR);
}

FontSystem::~FontSystem() {
  g_object_unref(context_);
  g_object_unref(fontMap_);
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps the pointers inside its patterns as offsets (so its caches can be mapped
// from disk), which the leak checker cannot follow: every pattern alive at exit would be
// reported. Sanitizer builds only.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

FontSystem& FontSystem::shared() {
  // Made once and kept for the life of the process, not dropped between tests like the shared
  // objects: it holds nothing a test could see, and Pango matches fonts on threads of its own
  // that must not outlive the font map.
  static FontSystem* const fonts = new FontSystem();
  return *fonts;
}

PangoFontDescription* FontSystem::newDescription(const UIFont& font) const {
  PangoFontDescription* description = pango_font_description_new();
  // Every name is the pinned face; only the size and the weight tell fonts apart.
  pango_font_description_set_family_static(description, kFamily);
  const double size = font.pointSize() > 0 ? font.pointSize() : UIFont::labelFontSize();
  pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
  pango_font_description_set_weight(description,
                                    font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return description;
}

void FontSystem::prepare(const UIFont& font) const {
  PangoFontDescription* description = newDescription(font);
  // The font map keeps the set, and with it the finding under way, for the layouts to come.
  PangoFontset* fontset = pango_font_map_load_fontset(fontMap_, context_, description, pango_context_get_language(context_));
  if (fontset) g_object_unref(fontset);
  pango_font_description_free(description);
}

}  // namespace zelvo::platform
