#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/graphics/color.h"
#include "platform/foundation/geometry.h"

namespace zelvo::tools {

// One picture to render: the file name it is found under, where it goes, its size in points,
// the scales it is drawn at, and its drawing steps (icons become a glyph step, over a disc or a
// rounded square when they have a background).
struct ArtPicture {
  struct File {
    int scale;
    std::string name;
  };
  std::string name;  // as the app asks for it
  // Its folder in the art folder: "images" for an application image, else a bundle's folder
  // ("ThemeDefault.bundle", and the mode bundles "ThemeDay.bundle" and "ThemeNight.bundle").
  std::string folder = "images";
  platform::CGSize size;
  std::vector<File> files;
  nlohmann::json steps = nlohmann::json::array();
};

// Colours by name: the theme's ("main", "tint", "color0" ... "color10") and the table's own.
class Palette {
 public:
  Palette(const nlohmann::json& themeConfig, const nlohmann::json& tableColours);
  // A "#RRGGBB" or "#AARRGGBB" text or a name; nothing for anything else.
  std::optional<platform::UIColor> colour(const nlohmann::json& value) const;

 private:
  std::map<std::string, std::string> names_;
};

// The pictures of the table with every variant spelled out, in table order, then those of the
// mode bundles: each bundle holds its variant ("_day", "_night") of every picture it names under
// the bare name. Sets `error` and answers nothing for a table it cannot read.
std::optional<std::vector<ArtPicture>> readArtTable(const nlohmann::json& table, std::string& error);

}  // namespace zelvo::tools
