// zelvo_art_generator <resources folder> <icon font file> <art folder>
//
// Renders every picture of <resources>/art.json into the art folder the app reads
// (artDirectory()): application images into images/, the theme's into ThemeDefault.bundle/, the
// mode bundles' into ThemeDay.bundle/ and ThemeNight.bundle/, as "<name>.png" at 1x and
// "<name>@2x.png" at 2x. The folder is made anew; any picture it cannot
// draw fails the run, so a wrong glyph name fails the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/foundation/file_locations.h"
#include "platform/graphics/cairo_context.h"
#include "platform/graphics/image_data.h"
#include "tools/art/art_painter.h"
#include "tools/art/art_table.h"
#include "tools/art/icon_font.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json readJson(const fs::path& path) {
  auto text = zelvo::platform::readFile(path);
  return text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
}

// Build output, made anew on every run: no need to sync to disk.
bool writeFile(const fs::path& path, const std::string& bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

int fail(const std::string& message) {
  std::fprintf(stderr, "zelvo_art_generator: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return fail("usage: zelvo_art_generator <resources folder> <icon font file> <art folder>");
  const fs::path resources = argv[1], fontFile = argv[2], out = argv[3];

  const json table = readJson(resources / "art.json");
  if (table.is_discarded()) return fail("cannot read " + (resources / "art.json").string());
  std::string error;
  auto pictures = zelvo::tools::readArtTable(table, error);
  if (!pictures) return fail("art.json: " + error);
  const zelvo::tools::Palette palette(readJson(resources / "ThemeDefault.bundle" / "theme_config.json"),
                                      table.value("colours", json::object()));
  const zelvo::tools::IconFont icons(fontFile);
  if (!icons.isValid()) return fail("cannot read the icon font " + fontFile.string());

  zelvo::platform::installGraphicsBackend();
  const zelvo::tools::ArtPainter painter(palette, icons);
  std::error_code ignored;
  fs::remove_all(out, ignored);
  for (const auto& picture : *pictures) {
    const fs::path folder = out / picture.folder;
    for (const auto& file : picture.files) {
      auto image = painter.paint(picture, file.scale, error);
      if (!image) return fail(error);
      auto png = zelvo::platform::UIImagePNGRepresentation(*image);
      if (!png || !writeFile(folder / file.name, *png)) return fail("cannot write " + (folder / file.name).string());
    }
  }
  if (!writeFile(out / "art.stamp", std::to_string(pictures->size()) + " pictures\n")) {
    return fail("cannot write " + (out / "art.stamp").string());
  }
  return 0;
}
