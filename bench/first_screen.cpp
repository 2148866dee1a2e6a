// The baseline of launch_bench: the least work the app's first screen needs. It draws, with cairo
// and Pango alone (no views, no layout pass, no theme, no database), the texts and pictures the
// app wrote down for its first frame (zelvo --first-frame --describe FILE): the same texts in the
// same font, sizes and places, the same picture files in the same frames, onto a surface of the
// screen's pixels, then says so as the app does.
//   first_screen DESCRIPTION
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/large_page_heap.h"

namespace {

using nlohmann::json;

// The font the app pins: every text is drawn in it.
constexpr const char* kFamily = "WenQuanYi Micro Hei";

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};

// Four numbers of a description's array (a frame or a colour); false when it is not one.
bool readFour(const json& value, double (&out)[4]) {
  if (!value.is_array() || value.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<double>();
  }
  return true;
}

bool readFrame(const json& value, Rect& frame) {
  double numbers[4];
  if (!readFour(value, numbers)) return false;
  frame = {numbers[0], numbers[1], numbers[2], numbers[3]};
  return frame.width > 0 && frame.height > 0;
}

double numberOr(const json& object, const char* key, double fallback) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<double>() : fallback;
}

// The Pango context the app draws with: the pinned configuration, one unit a point, unhinted.
PangoContext* makeTextContext(const std::string& configurationFile) {
  FcConfig* config = FcConfigCreate();
  FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configurationFile.c_str()), FcTrue);
  FcConfigBuildFonts(config);
  FcConfigSetCurrent(config);
  PangoFontMap* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
  FcConfigDestroy(config);
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72);
  PangoContext* context = pango_font_map_create_context(fontMap);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  pango_context_set_language(context, pango_language_from_string("zh-cn"));
  return context;
}

// One text wrapped within its frame's width and ended with an ellipsis where it passes its
// height, as a label shows it.
void drawText(cairo_t* cr, PangoContext* context, const json& text) {
  Rect frame;
  const auto content = text.find("text");
  if (!text.is_object() || content == text.end() || !content->is_string() || !readFrame(text.value("frame", json()), frame)) return;
  const std::string& characters = content->get_ref<const std::string&>();
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family_static(font, kFamily);
  pango_font_description_set_absolute_size(font, numberOr(text, "size", 17) * PANGO_SCALE);
  const auto bold = text.find("bold");
  pango_font_description_set_weight(font, bold != text.end() && bold->is_boolean() && bold->get<bool>()
                                              ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font);
  // The frame holds the laid-out lines exactly; half a point more keeps them from wrapping anew.
  pango_layout_set_width(layout, static_cast<int>(std::ceil((frame.width + 0.5) * PANGO_SCALE)));
  pango_layout_set_height(layout, static_cast<int>(std::ceil((frame.height + 0.5) * PANGO_SCALE)));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  const double align = numberOr(text, "align", 0);
  pango_layout_set_alignment(layout, align >= 1 ? PANGO_ALIGN_RIGHT : align > 0 ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
  pango_layout_set_text(layout, characters.data(), static_cast<int>(characters.size()));
  double color[4] = {0, 0, 0, 1};
  readFour(text.value("color", json()), color);
  cairo_set_source_rgba(cr, color[0], color[1], color[2], color[3]);
  cairo_move_to(cr, frame.x, frame.y);
  pango_cairo_show_layout(cr, layout);
  cairo_new_path(cr);
  g_object_unref(layout);
  pango_font_description_free(font);
}

// Each picture file decoded once, however many frames show it; nullptr for one that cannot be.
cairo_surface_t* decoded(std::map<std::string, cairo_surface_t*>& pictures, const std::string& file) {
  auto [at, added] = pictures.try_emplace(file, nullptr);
  if (added) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      at->second = surface;
    } else {
      cairo_surface_destroy(surface);
    }
  }
  return at->second;
}

// One picture scaled into its frame, or its shape filled with the tint of a template picture.
void drawPicture(cairo_t* cr, std::map<std::string, cairo_surface_t*>& pictures, const json& picture) {
  Rect frame;
  const auto file = picture.find("file");
  if (!picture.is_object() || file == picture.end() || !file->is_string() || !readFrame(picture.value("frame", json()), frame)) return;
  cairo_surface_t* surface = decoded(pictures, file->get_ref<const std::string&>());
  if (!surface) return;
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  if (width <= 0 || height <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, frame.x, frame.y);
  cairo_scale(cr, frame.width / width, frame.height / height);
  double tint[4];
  if (readFour(picture.value("tint", json()), tint)) {
    cairo_set_source_rgba(cr, tint[0], tint[1], tint[2], tint[3]);
    cairo_mask_surface(cr, surface, 0, 0);
  } else {
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

}  // namespace

int main(int argc, char** argv) {
  // Starts as the app does: the heap in large pages.
  zelvo::platform::reserveHeapInLargePages(8 << 20);
  if (argc != 2) {
    std::fputs("usage: first_screen DESCRIPTION\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const json description = json::parse(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), nullptr, false);
  const auto fonts = description.is_object() ? description.find("fonts") : description.end();
  if (fonts == description.end() || !fonts->is_string()) {
    std::fprintf(stderr, "first_screen: %s is not a frame's description\n", argv[1]);
    return 1;
  }
  const json size = description.value("size", json());
  const double scale = numberOr(description, "scale", 1);
  if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number() || scale <= 0) return 1;
  const int width = static_cast<int>(std::lround(size[0].get<double>() * scale));
  const int height = static_cast<int>(std::lround(size[1].get<double>() * scale));

  PangoContext* context = makeTextContext(fonts->get_ref<const std::string&>());
  cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(screen);
  cairo_scale(cr, scale, scale);
  pango_cairo_update_context(cr, context);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  std::map<std::string, cairo_surface_t*> pictures;
  // The app draws the pictures and texts interleaved; the order changes nothing of the work.
  for (const auto& picture : description.value("pictures", json::array())) drawPicture(cr, pictures, picture);
  for (const auto& text : description.value("texts", json::array())) drawText(cr, context, text);
  cairo_surface_flush(screen);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  if (drawn) {
    // The moment launch_bench times, as the app's --first-frame says it.
    std::fputs("first frame\n", stdout);
    std::fflush(stdout);
  }
  return drawn ? 0 : 1;
}
