#pragma once

#include <filesystem>
#include <string>

#include "platform/graphics/color.h"
#include "platform/foundation/geometry.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

namespace zelvo::tools {

// A ligature icon font read from its file alone (not through the app's pinned font
// configuration): the name of an icon, laid out in it, becomes that icon's one glyph.
class IconFont {
 public:
  explicit IconFont(const std::filesystem::path& file);
  ~IconFont();
  IconFont(const IconFont&) = delete;
  IconFont& operator=(const IconFont&) = delete;

  // Whether the file held a font.
  bool isValid() const { return context_ != nullptr; }

  // How a glyph is fitted into its rectangle: its em square centred in it (the icons' own
  // margins kept), or its drawn outline stretched evenly to touch the rectangle.
  enum class Fit { Em, Ink };

  // Draws the icon of the name into the rectangle (in the cairo context's user space). False,
  // drawing nothing, when the font has no single glyph for the name.
  bool draw(cairo_t* cr, const std::string& name, const platform::CGRect& rect, const platform::UIColor& colour,
            Fit fit) const;

 private:
  PangoContext* context_ = nullptr;
  std::string family_;
};

}  // namespace zelvo::tools
