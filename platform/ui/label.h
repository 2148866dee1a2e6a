#pragma once

#include <optional>
#include <string>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

// Text in a view, measured and drawn through the text measurer and the drawing context.
class UILabel : public UIView {
 public:
  UILabel() : UILabel(CGRect{}) {}
  explicit UILabel(const CGRect& frame);

  // nil and "" both show nothing; an attributed text, when set, wins over the plain one.
  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text);
  const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
  void setAttributedText(std::optional<NSAttributedString> text);
  const UIFont& font() const { return font_; }
  void setFont(const UIFont& font);
  const UIColor& textColor() const { return textColor_; }
  void setTextColor(const UIColor& color);
  const std::optional<UIColor>& highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<UIColor> color);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment alignment);
  // 0 for as many lines as the text needs.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(NSLineBreakMode mode);
  double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
  void setPreferredMaxLayoutWidth(double width);
  // A one-line plain text wider than the label is drawn in a smaller font, down to the minimum
  // scale of the font's size (0: no lower limit).
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double scale);
  // The font the text is drawn in now: the font, or the shrunk one.
  UIFont fittingFont() const;

  // The text as it is drawn: the attributed text, or the plain text in the font and colour.
  NSAttributedString displayedText() const;
  // The size the text takes within the width (0: unlimited), rounded up to whole points.
  CGSize sizeThatFits(CGSize size) const override;
  // Where the text is drawn: vertically centred in the rectangle.
  CGRect textRectForBounds(const CGRect& bounds) const;
  void drawRect(const CGRect& rect) override;
  // Where the text's lines lie, with room for glyphs that reach past them.
  std::optional<CGRect> drawnPart() const override;

 private:
  NSAttributedString displayedTextInFont(const UIFont& font) const;
  // The size of the text laid out within the rectangle.
  CGSize measuredText(const CGRect& bounds) const;

  std::optional<std::string> text_;
  std::optional<NSAttributedString> attributedText_;
  UIFont font_ = UIFont::systemFontOfSize(17);
  UIColor textColor_ = UIColor::blackColor();
  std::optional<UIColor> highlightedTextColor_;
  bool highlighted_ = false;
  bool enabled_ = true;
  NSTextAlignment alignment_ = NSTextAlignment::Natural;
  int numberOfLines_ = 1;
  NSLineBreakMode lineBreakMode_ = NSLineBreakMode::ByTruncatingTail;
  double preferredMaxLayoutWidth_ = 0;
  bool adjustsFontSizeToFitWidth_ = false;
  double minimumScaleFactor_ = 0;
};

}  // namespace zelvo::platform
