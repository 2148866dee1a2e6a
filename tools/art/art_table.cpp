/*
 * Turns the parsed art table into a flat list of pictures to render, and resolves colour names to
 * colours. readArtTable expands an entry's variants by patching copies of it, checks each result,
 * translates icons into drawing steps and works out file names. Only then does addModeBundles run,
 * because it copies finished pictures into the mode bundles. The first bad entry stops the reading
 * and leaves its reason in the caller's error text. Palette stands apart: it gathers its names
 * once and follows them to a hex value at each lookup.
 */
#include "tools/art/art_table.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace zelvo::tools {

namespace {

using nlohmann::json;

// With eight digits the alpha byte comes first; with six, alpha is 1. "#80FF0000" gives alpha
// 128/255 and full red.
std::optional<platform::UIColor> parseHex(const std::string& text) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  // stoul would accept a sign or leading blanks and stop quietly at a bad character, so the digits
  // are checked before it runs. At most eight of them also keep the value within an unsigned long.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  const unsigned long v = std::stoul(text.substr(1), nullptr, 16);
  const double a = text.size() == 9 ? double((v >> 24) & 0xFF) / 255 : 1;
  return platform::UIColor::colorWithRGBA(double((v >> 16) & 0xFF) / 255, double((v >> 8) & 0xFF) / 255,
                                          double(v & 0xFF) / 255, a);
}

// A single number n means a square of n by n. Zero, negative numbers and arrays of another length
// give nothing, which readArtTable reports as an entry without a size.
std::optional<platform::CGSize> sizeOf(const json& value) {
  if (value.is_number() && value.get<double>() > 0) return platform::CGSize{value.get<double>(), value.get<double>()};
  if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number() &&
      value[0].get<double>() > 0 && value[1].get<double>() > 0) {
    return platform::CGSize{value[0].get<double>(), value[1].get<double>()};
  }
  return std::nullopt;
}

// "name@3x.png" (or "name@2x~ipad.png") is that one file at its scale; "name.png" and "name"
// are "name.png" at 1x and "name@2x.png" at 2x.
void placeFiles(ArtPicture& picture) {
  std::string stem = picture.name;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
  // Looks for exactly one digit between the last "@" and an "x". "back@2x~ipad.png" has the stem
  // "back@2x~ipad", so it becomes one file at scale 2 and keeps "~ipad" in its name.
  if (auto at = stem.rfind('@'); at != std::string::npos && at + 2 < stem.size() && stem[at + 2] == 'x' &&
                                 std::isdigit(static_cast<unsigned char>(stem[at + 1]))) {
    picture.files = {{stem[at + 1] - '0', stem + ".png"}};
    return;
  }
  picture.files = {{1, stem + ".png"}, {2, stem + "@2x.png"}};
}

// The drawing steps of an icon: its glyph filling the picture, or inside a background shape.
json iconSteps(const json& icon, platform::CGSize size) {
  json steps = json::array();
  const double side = std::min(size.width, size.height);
  double scale = 1;
  // The background step goes in ahead of the glyph step, so that the glyph lies over it.
  if (icon.contains("background")) {
    const bool rounded = icon.value("shape", "circle") == "rounded";
    if (rounded) {
      steps.push_back({{"rect", {0, 0, size.width, size.height}}, {"radius", side * 0.22}, {"colour", icon["background"]}});
    } else {
      steps.push_back({{"circle", {size.width / 2, size.height / 2, side / 2}}, {"colour", icon["background"]}});
    }
    scale = 0.6;
  }
  // The entry's own scale wins over both defaults, 1 without a background and 0.6 with one. By
  // default a 40 by 40 icon on a disc gets a 24 by 24 glyph rectangle at (8, 8).
  scale = icon.value("scale", scale);
  const double w = size.width * scale, h = size.height * scale;
  steps.push_back({{"glyph", icon["glyph"]},
                   {"rect", {(size.width - w) / 2, (size.height - h) / 2, w, h}},
                   {"colour", icon["colour"]},
                   {"fit", icon.value("fit", "em")}});
  return steps;
}

// {"bundles": {"ThemeDay": "_day", ...}, "pictures": ["navigation_back_button", ...]}: each
// bundle gets a copy of the picture of that name and suffix, under the bare name.
bool addModeBundles(const json& modeBundles, std::vector<ArtPicture>& pictures, std::string& error) {
  const json bundles = modeBundles.is_object() ? modeBundles.value("bundles", json::object()) : json::object();
  const json names = modeBundles.is_object() ? modeBundles.value("pictures", json::array()) : json::array();
  if (!bundles.is_object() || !names.is_array()) {
    error = "mode_bundles needs an object of bundles and a list of pictures";
    return false;
  }
  // Copies wait in a list of their own, so an error halfway leaves pictures as it was.
  std::vector<ArtPicture> copies;
  for (const auto& [bundle, suffix] : bundles.items()) {
    for (const auto& name : names) {
      if (!suffix.is_string() || !name.is_string()) {
        error = "mode_bundles: bundle suffixes and picture names are texts";
        return false;
      }
      // For the bundle "ThemeDay" with "_day", the name "navigation_back_button" looks for the
      // picture "navigation_back_button_day". Only application images match, not a theme picture
      // of the same name.
      const std::string variant = name.get<std::string>() + suffix.get<std::string>();
      auto found = std::find_if(pictures.begin(), pictures.end(), [&](const ArtPicture& picture) {
        return picture.name == variant && picture.folder == "images";
      });
      if (found == pictures.end()) {
        error = "mode_bundles: " + bundle + " names " + variant + ", which the table has no picture of";
        return false;
      }
      ArtPicture copy = *found;
      copy.name = name.get<std::string>();
      copy.folder = bundle + ".bundle";
      // The copied file names still carry the suffix, so they are made again from the bare name.
      placeFiles(copy);
      copies.push_back(std::move(copy));
    }
  }
  pictures.insert(pictures.end(), std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
  return true;
}

}  // namespace

Palette::Palette(const json& themeConfig, const json& tableColours) {
  // A value that is not a text is stored as an empty one, which parseHex turns down, so the
  // mistake shows at lookup and not here.
  auto text = [](const json& v) { return v.is_string() ? v.get<std::string>() : std::string(); };
  if (themeConfig.is_object()) {
    names_["main"] = text(themeConfig.value("main_color", json()));
    names_["tint"] = text(themeConfig.value("main_tint_background_color", json()));
    if (auto it = themeConfig.find("colors"); it != themeConfig.end() && it->is_array()) {
      for (std::size_t i = 0; i < it->size(); ++i) names_["color" + std::to_string(i)] = text((*it)[i]);
    }
  }
  // Written after the theme's names, so a table colour replaces a theme colour of the same name.
  if (tableColours.is_object()) {
    for (auto& [name, value] : tableColours.items()) names_[name] = text(value);
  }
}

std::optional<platform::UIColor> Palette::colour(const json& value) const {
  if (!value.is_string()) return std::nullopt;
  std::string text = value.get<std::string>();
  // A name may name another name; a short chain ends every loop.
  for (int hops = 0; hops < 8; ++hops) {
    // Parsing comes before the lookup, so eight passes can follow seven names. "accent" naming
    // "main", which holds "#336699", is answered on the third pass.
    if (auto hex = parseHex(text)) return hex;
    auto it = names_.find(text);
    if (it == names_.end()) return std::nullopt;
    text = it->second;
  }
  return std::nullopt;
}

std::optional<std::vector<ArtPicture>> readArtTable(const json& table, std::string& error) {
  if (!table.is_object()) {
    error = "the table is not a JSON object";
    return std::nullopt;
  }
  std::vector<ArtPicture> pictures;
  auto add = [&](const json& entry, bool icon) -> bool {
    const std::string name = entry.value("name", "");
    auto size = sizeOf(entry.value("size", json()));
    if (name.empty() || !size) {
      error = "an entry needs a name and a size: " + entry.dump();
      return false;
    }
    if (icon ? !entry.contains("glyph") : !entry.value("draw", json()).is_array()) {
      error = name + (icon ? ": an icon needs a glyph" : ": a picture needs drawing steps");
      return false;
    }
    ArtPicture picture;
    picture.name = name;
    picture.size = *size;
    if (entry.value("bundle", "") == "theme") picture.folder = "ThemeDefault.bundle";
    picture.steps = icon ? iconSteps(entry, *size) : entry["draw"];
    placeFiles(picture);
    pictures.push_back(std::move(picture));
    return true;
  };
  // Icons are added before pictures, whatever their order in the JSON.
  for (const char* section : {"icons", "pictures"}) {
    const bool icon = std::string(section) == "icons";
    for (const auto& entry : table.value(section, json::array())) {
      auto variants = entry.value("variants", json());
      // An entry without a variants object stands for itself. With one, only its variants are
      // added and never the bare entry, so an empty object yields no picture.
      if (!variants.is_object()) {
        if (!add(entry, icon)) return std::nullopt;
        continue;
      }
      for (auto& [suffix, changes] : variants.items()) {
        json variant = entry;
        variant.erase("variants");
        // A merge patch replaces arrays whole and removes keys set to null, so a variant's "draw"
        // must list all its steps.
        variant.merge_patch(changes);
        // Set after the patch, so a "name" among the changes has no effect: "back" with the
        // variant "_day" is "back_day".
        variant["name"] = entry.value("name", "") + suffix;
        if (!add(variant, icon)) return std::nullopt;
      }
    }
  }
  if (!addModeBundles(table.value("mode_bundles", json::object()), pictures, error)) return std::nullopt;
  return pictures;
}

}  // namespace zelvo::tools
