#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/graphics/text_measurer.h"

namespace zelvo::platform {

// Measures with the same Pango layout that draws (TextLayout), in the one pinned font. Sizes
// are kept for the texts measured lately, since views measure the same labels again on every
// layout pass; a size depends on nothing but the text and the options. Main thread only.
class PangoTextMeasurer : public TextMeasurer {
 public:
  CGSize measure(const NSAttributedString& text, const TextLayoutOptions& options) const override;
  // The height of one line of text in the font.
  double lineHeight(const UIFont& font) const override;
  void prepareFont(const UIFont& font) const override;

 private:
  static constexpr std::size_t kKeptSizes = 4096;

  // Two generations: a hit in the older one moves up; when the newer fills, the older goes.
  mutable std::unordered_map<std::string, CGSize> recent_;
  mutable std::unordered_map<std::string, CGSize> older_;
  mutable std::map<std::pair<double, bool>, double> lineHeights_;
  mutable std::set<std::pair<double, bool>> preparedFonts_;
};

}  // namespace zelvo::platform
