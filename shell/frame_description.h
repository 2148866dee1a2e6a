#pragma once

#include <filesystem>

namespace zelvo::shell {

// Writes what the screen shows now as JSON, for a bare program to draw the same without the
// view tree (launch_bench's baseline): the screen's size and scale, the font configuration,
// every text with its font and frame (the labels on show and what is drawn as text), and every
// image view's picture file with its frame.
//   {"size": [w, h], "scale": s, "fonts": "…/fonts.conf",
//    "texts": [{"text": "…", "size": 15, "bold": false, "frame": [x, y, w, h], "color": [r, g, b, a],
//               "align": 0.5}],
//    "pictures": [{"file": "…png", "frame": [x, y, w, h], "tint": [r, g, b, a]}]}
// Frames are in screen points; "align" is the share of a line's free width before it (0 left, 0.5
// centred, 1 right); "tint" only for a template picture drawn in one colour. False when
// the file could not be written.
bool writeFrameDescription(const std::filesystem::path& path);

}  // namespace zelvo::shell
