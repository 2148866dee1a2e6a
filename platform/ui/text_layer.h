/*
 * Declares a layer whose text settings are mostly thin accessors over keyed layer values, so reads
 * and writes meet in the layer's value store. The attributed text is kept beside that store, and
 * the two text setters keep it in step with the "string" value.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/attributed_string.h"
#include "platform/ui/layer.h"

namespace zelvo::platform {

// Alignment modes are stored and compared as strings, by content, so an equal string made
// elsewhere works as well.
inline constexpr const char* kCAAlignmentNatural = "natural";
inline constexpr const char* kCAAlignmentLeft = "left";
inline constexpr const char* kCAAlignmentRight = "right";
inline constexpr const char* kCAAlignmentCenter = "center";
inline constexpr const char* kCAAlignmentJustified = "justified";

// A layer that shows a text (plain, or attributed) from its top, in a font and colour.
class CATextLayer : public CALayer {
 public:
  CATextLayer();
  static std::shared_ptr<CATextLayer> layer() { return std::make_shared<CATextLayer>(); }

  std::string string() const;
  void setString(std::string text);
  const std::optional<NSAttributedString>& attributedString() const { return attributed_; }
  void setAttributedString(std::optional<NSAttributedString> text);
  std::string fontName() const;
  void setFontName(std::string name) { setValueForKey("fontName", std::move(name)); }
  double fontSize() const { return doubleForKey("fontSize"); }
  void setFontSize(double size) { setValueForKey("fontSize", size); }
  std::optional<UIColor> foregroundColor() const { return layerColor(valueForKey("foregroundColor")); }
  void setForegroundColor(std::optional<UIColor> color);
  std::string alignmentMode() const;
  void setAlignmentMode(std::string mode) { setValueForKey("alignmentMode", std::move(mode)); }
  bool isWrapped() const { return layerBool(valueForKey("wrapped")); }
  void setWrapped(bool wrapped) { setValueForKey("wrapped", wrapped); }

 protected:
  void renderOwnContent(CGContext& context, const LayerProperties& shown) const override;

 private:
  // Wins over the "string" value when drawing. setString empties it; writing the "string" key
  // alone would leave it unchanged, so text changes belong in the two setters.
  std::optional<NSAttributedString> attributed_;
};

}  // namespace zelvo::platform
