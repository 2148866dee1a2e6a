#pragma once

#include <pango/pango.h>

#include <filesystem>

#include "platform/graphics/font.h"

namespace zelvo::platform {

// Pango over the private font configuration: one font map and one context, shared by all
// measurement and drawing so the two always agree. Main thread only, as all drawing is.
class FontSystem {
 public:
  FontSystem();
  ~FontSystem();
  FontSystem(const FontSystem&) = delete;
  FontSystem& operator=(const FontSystem&) = delete;

  static constexpr const char* kFamily = "WenQuanYi Micro Hei";

  static FontSystem& shared();
  // fonts/fonts.conf of the resources, which FONTCONFIG_FILE names for the whole process.
  static std::filesystem::path configurationFile();

  PangoContext* context() const { return context_; }
  // A new description of the font; the caller frees it.
  PangoFontDescription* newDescription(const UIFont& font) const;
  // Pango finds the face for a font on a thread of its own, and the first text laid out in the
  // font waits for it. Asked for here, the face is found while other work goes on.
  void prepare(const UIFont& font) const;

 private:
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
};

}  // namespace zelvo::platform
