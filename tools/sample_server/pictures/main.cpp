// zelvo_sample_pictures_generator <table> <theme config> <icon font file> <pictures folder>
//
// Draws every picture of the table (resources/art.json's "pictures" format) at 2x, the phone's
// scale, into the folder as "<name>.png", the name the sample server hands out. The folder is
// made anew; a picture it cannot draw fails the run, and so the build.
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

constexpr int kScale = 2;

json readTable(const fs::path& path) {
  auto text = zelvo::platform::readFile(path);
  return text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
}

// Build output, made anew on every run: no need to sync to disk.
bool writePicture(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

int fail(const std::string& message) {
  std::fprintf(stderr, "zelvo_sample_pictures_generator: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return fail("usage: zelvo_sample_pictures_generator <table> <theme config> <icon font file> <folder>");
  const fs::path tableFile = argv[1], themeFile = argv[2], fontFile = argv[3], out = argv[4];

  const json table = readTable(tableFile);
  if (table.is_discarded()) return fail("cannot read " + tableFile.string());
  std::string error;
  auto pictures = zelvo::tools::readArtTable(table, error);
  if (!pictures) return fail(tableFile.filename().string() + ": " + error);
  const json theme = readTable(themeFile);
  const zelvo::tools::Palette palette(theme, table.is_object() && table.contains("colours") ? table["colours"] : json());
  const zelvo::tools::IconFont icons(fontFile);
  if (!icons.isValid()) return fail("cannot read the icon font " + fontFile.string());

  zelvo::platform::installGraphicsBackend();
  const zelvo::tools::ArtPainter painter(palette, icons);
  std::error_code ignored;
  fs::remove_all(out, ignored);
  fs::create_directories(out, ignored);
  for (const auto& picture : *pictures) {
    auto image = painter.paint(picture, kScale, error);
    if (!image) return fail(error);
    auto png = zelvo::platform::UIImagePNGRepresentation(*image);
    std::string name = picture.name;
    if (!name.ends_with(".png")) name += ".png";
    if (!png || !writePicture(out / name, *png)) return fail("cannot write " + (out / name).string());
  }
  if (!writePicture(out / "pictures.stamp", std::to_string(pictures->size()) + " pictures\n")) {
    return fail("cannot write " + (out / "pictures.stamp").string());
  }
  return 0;
}
