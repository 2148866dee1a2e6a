#pragma once

#include <limits>
#include <memory>
#include <string>

#include "platform/foundation/geometry.h"
#include "platform/graphics/attributed_string.h"

namespace zelvo::platform {

// How a text is laid out for measuring and drawing.
struct TextLayoutOptions {
  static constexpr double kUnlimited = std::numeric_limits<double>::max();
  // The largest width and height the text may take.
  CGSize constraint{kUnlimited, kUnlimited};
  // The most lines to lay out; 0 for no limit.
  int numberOfLines = 0;
  NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;
  // The font of text that carries none.
  UIFont defaultFont = UIFont::fontWithName("Helvetica", 12);
};

// Measures laid-out text. The drawing issue's Pango measurer replaces the stand-in below, so
// measured sizes then match what is drawn.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The size of the laid-out text; fractions are kept (callers round up where they need to).
  virtual CGSize measure(const NSAttributedString& text, const TextLayoutOptions& options) const = 0;
  virtual double lineHeight(const UIFont& font) const = 0;
  // Starts finding the face text in the font is set in, where that takes a while, so that text
  // laid out in it later need not wait for it.
  virtual void prepareFont(const UIFont& font) const {}
};

// A deterministic measurer for when no text engine is installed: a character below U+1100 is
// half an em wide, any other one em; a line is 1.2 em high. Lines break at spaces, around
// wide characters and, for a word longer than the line, inside the word.
class StandInTextMeasurer : public TextMeasurer {
 public:
  CGSize measure(const NSAttributedString& text, const TextLayoutOptions& options) const override;
  double lineHeight(const UIFont& font) const override { return font.pointSize() * 1.2; }
};

// The process's measurer: the stand-in unless another was installed.
const TextMeasurer& textMeasurer();
// Installs a measurer; nullptr brings back the stand-in.
void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);

// Whether the text holds letters of a right-to-left script: their paragraphs run, and are
// aligned, from the right.
bool hasRightToLeftText(const std::string& text);

// The size of a text in one font, as NSString's sizeWithAttributes / boundingRectWithSize give it.
CGSize measureText(const std::string& text, const UIFont& font,
                   CGSize constraint = {TextLayoutOptions::kUnlimited, TextLayoutOptions::kUnlimited},
                   int numberOfLines = 0,
                   NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping);

}  // namespace zelvo::platform
