#include "platform/graphics/pango_text_measurer.h"

#include "platform/graphics/text_layout.h"

namespace zelvo::platform {

CGSize PangoTextMeasurer::measure(const NSAttributedString& text,
                                  const TextLayoutOptions& options) const {
  return TextLayout(text, options).size();
}

double PangoTextMeasurer::lineHeight(const UIFont& font) const {
  const auto key = std::make_pair(font.pointSize(), font.isBold());
  if (auto found = lineHeights_.find(key); found != lineHeights_.end()) return found->second;
  TextLayoutOptions options;
  options.defaultFont = font;
  const double height = TextLayout(NSAttributedString("中"), options).size().height;
  lineHeights_[key] = height;
  return height;
}

}  // namespace zelvo::platform
