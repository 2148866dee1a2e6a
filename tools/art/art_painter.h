#pragma once

#include <memory>
#include <string>

#include "platform/graphics/image.h"
#include "tools/art/art_table.h"
#include "tools/art/icon_font.h"

namespace zelvo::tools {

// Draws a picture's steps at one scale, shapes and text through the app's own drawing context
// (and so its pinned font), glyphs from the icon font. Steps, in points:
//   {"fill": c}                                   the whole picture
//   {"gradient": [c1, c2], "from": [x, y], "to": [x, y]}   top to bottom unless told
//   {"circle": [cx, cy, r], "colour": c}
//   {"rect": [x, y, w, h], "colour": c, "radius": r}
//   {"glyph": name, "rect": [x, y, w, h], "colour": c, "fit": "em" | "ink"}
//   {"text": t, "rect": [x, y, w, h], "font": size, "bold": b, "colour": c}   centred across
//   {"grid": step, "colour": c, "line": width}
class ArtPainter {
 public:
  ArtPainter(const Palette& palette, const IconFont& icons) : palette_(palette), icons_(icons) {}

  // Nothing, with `error` set, for a step it cannot draw.
  std::shared_ptr<const platform::UIImage> paint(const ArtPicture& picture, int scale, std::string& error) const;

 private:
  const Palette& palette_;
  const IconFont& icons_;
};

}  // namespace zelvo::tools
