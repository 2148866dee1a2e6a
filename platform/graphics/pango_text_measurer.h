#pragma once

#include <map>
#include <utility>

#include "platform/graphics/text_measurer.h"

namespace zelvo::platform {

// Measures with the same Pango layout that draws (TextLayout), in the one pinned font.
class PangoTextMeasurer : public TextMeasurer {
 public:
  CGSize measure(const NSAttributedString& text, const TextLayoutOptions& options) const override;
  // The height of one line of text in the font.
  double lineHeight(const UIFont& font) const override;

 private:
  mutable std::map<std::pair<double, bool>, double> lineHeights_;
};

}  // namespace zelvo::platform
