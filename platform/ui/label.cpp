/*
 * Measures and draws a label's text, which is either plain, in the label's font and colour, or
 * attributed, with runs that may bring their own. The setters store a value and ask for a redraw;
 * nothing laid out is kept, so measuring and drawing each build the text again through
 * displayedTextInFont. sizeThatFits works at the full font size, while drawing uses fittingFont,
 * which may shrink a single line to the current width. drawRect and drawnPart both place the text
 * by textRectForBounds, which keeps the reported area in step with what is drawn.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"

namespace zelvo::platform {

UILabel::UILabel(const CGRect& frame) : UIView(frame) {
  textMeasurer().prepareFont(font_);
  setUserInteractionEnabled(false);
  setOpaque(false);
  setContentMode(UIViewContentMode::Redraw);
  setNeedsDisplay();
}

void UILabel::setText(std::optional<std::string> text) {
  text_ = std::move(text);
  // Attributed text wins in displayedTextInFont, so leaving it set would hide the new plain text.
  attributedText_.reset();
  setNeedsDisplay();
}

void UILabel::setAttributedText(std::optional<NSAttributedString> text) {
  if (text) {
    // Runs can carry fonts that setFont never saw, so each is prepared before the text is measured
    // or drawn.
    for (const auto& run : text->runs()) {
      if (run.attributes.font) textMeasurer().prepareFont(*run.attributes.font);
    }
  }
  attributedText_ = std::move(text);
  // Keeps the plain string in step with the attributed one; passing nothing clears both.
  text_ = attributedText_ ? std::optional<std::string>(attributedText_->string()) : std::nullopt;
  setNeedsDisplay();
}

void UILabel::setFont(const UIFont& font) {
  textMeasurer().prepareFont(font);
  font_ = font;
  setNeedsDisplay();
}

void UILabel::setTextColor(const UIColor& color) {
  textColor_ = color;
  setNeedsDisplay();
}

void UILabel::setHighlightedTextColor(std::optional<UIColor> color) {
  highlightedTextColor_ = std::move(color);
  setNeedsDisplay();
}

void UILabel::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}

void UILabel::setEnabled(bool enabled) {
  enabled_ = enabled;
  setNeedsDisplay();
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void UILabel::setNumberOfLines(int lines) {
  numberOfLines_ = lines < 0 ? 0 : lines;
  setNeedsDisplay();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
  lineBreakMode_ = mode;
  setNeedsDisplay();
}

void UILabel::setPreferredMaxLayoutWidth(double width) {
  preferredMaxLayoutWidth_ = width;
  setNeedsDisplay();
}

void UILabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
  adjustsFontSizeToFitWidth_ = adjusts;
  setNeedsDisplay();
}

void UILabel::setMinimumScaleFactor(double scale) {
  minimumScaleFactor_ = scale < 0 ? 0 : scale;
  setNeedsDisplay();
}

UIFont UILabel::fittingFont() const {
  // Shrinking applies only to plain, non-empty text on a single line; anything else keeps the full
  // size.
  if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || attributedText_ || !text_ || text_->empty()) return font_;
  double available = bounds().width();
  double wanted = measureText(*text_, font_).width;
  if (wanted <= available || wanted <= 0) return font_;
  // Text 160 wide in a 100 wide label scales by 0.625, taking 17 points to 10.625. With a minimum
  // of 0.8 it stops at 13.6 points and is still too wide.
  double scale = std::max(available / wanted, minimumScaleFactor_);
  return font_.fontWithSize(font_.pointSize() * scale);
}

NSAttributedString UILabel::displayedText() const { return displayedTextInFont(font_); }

NSAttributedString UILabel::displayedTextInFont(const UIFont& font) const {
  UIColor color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
  if (!enabled_) color = color.colorWithAlphaComponent(color.alpha() * 0.5);
  if (attributedText_) {
    // Runs without a font or colour of their own take the label's.
    NSAttributedString out;
    for (auto& run : attributedText_->runs()) {
      TextAttributes a = run.attributes;
      // Using font_ here matches the font passed in, because fittingFont never shrinks attributed
      // text.
      if (!a.font) a.font = font_;
      // A highlight colour overrides even the runs that have a colour of their own.
      if (!a.foregroundColor || (highlighted_ && highlightedTextColor_)) a.foregroundColor = color;
      out.append(attributedText_->substring(run), a);
    }
    return out;
  }
  return NSAttributedString(text_.value_or(""), TextAttributes{}.withFont(font).withForegroundColor(color));
}

CGSize UILabel::sizeThatFits(CGSize size) const {
  auto text = displayedText();
  if (text.length() == 0) return {0, 0};
  TextLayoutOptions options;
  options.defaultFont = font_;
  options.numberOfLines = numberOfLines_;
  // Clipping makes a single line report its full width rather than that of a shortened text.
  options.lineBreakMode = numberOfLines_ == 1 ? NSLineBreakMode::ByClipping : NSLineBreakMode::ByWordWrapping;
  double width = size.width > 0 ? size.width : TextLayoutOptions::kUnlimited;
  // The offered width comes first, and the preferred one counts only when none is offered. A
  // single line ignores both, so its result can be wider than the size passed in.
  if (numberOfLines_ != 1 && size.width <= 0 && preferredMaxLayoutWidth_ > 0) width = preferredMaxLayoutWidth_;
  if (numberOfLines_ == 1) width = TextLayoutOptions::kUnlimited;
  options.constraint = {width, TextLayoutOptions::kUnlimited};
  CGSize measured = textMeasurer().measure(text, options);
  // Rounded up, 41.2 to 42, since a frame even slightly narrower than the text would force it to
  // wrap or be cut.
  return {std::ceil(measured.width), std::ceil(measured.height)};
}

// The limits come from the bounds passed in, but the font is fitted to the view's own current
// width.
CGSize UILabel::measuredText(const CGRect& bounds) const {
  auto font = fittingFont();
  TextLayoutOptions options;
  options.defaultFont = font;
  options.numberOfLines = numberOfLines_;
  options.lineBreakMode = numberOfLines_ == 1 ? lineBreakMode_ : NSLineBreakMode::ByWordWrapping;
  options.constraint = {bounds.width(), bounds.height()};
  return textMeasurer().measure(displayedTextInFont(font), options);
}

CGRect UILabel::textRectForBounds(const CGRect& bounds) const {
  // Centres the text vertically: a measured height of 20.3 in a 44 high label becomes 21 and
  // starts 11.5 down. Text taller than the bounds is held to their height.
  double h = std::min(bounds.height(), std::ceil(measuredText(bounds).height));
  return CGRect::make(bounds.minX(), bounds.minY() + (bounds.height() - h) / 2, bounds.width(), h);
}

std::optional<CGRect> UILabel::drawnPart() const {
  // Text is often far lower and narrower than its label: only the part its lines reach holds
  // pixels. Each line is aligned on its own, so the widest one's place holds them all; lines
  // of right-to-left script turn their alignment round and justified ones fill the width.
  constexpr double kInkRoom = 2;
  const CGRect b = bounds();
  CGRect part = textRectForBounds(b);
  const NSAttributedString text = displayedText();
  auto alignment = text.attributesAtIndex(0).alignment.value_or(alignment_);
  if (alignment == NSTextAlignment::Natural) alignment = NSTextAlignment::Left;
  if (alignment != NSTextAlignment::Justified && !hasRightToLeftText(text.string())) {
    const double width = std::min(b.width(), std::ceil(measuredText(b).width));
    // The spare width is shared out by the factor: at 0.5, text 60 wide in a label 100 wide starts
    // at 20.
    part = CGRect::make(b.minX() + (b.width() - width) * alignmentFactor(alignment), part.minY(), width, part.height());
  }
  // A negative inset grows the area on all sides, to take in strokes that reach a little past the
  // measured box.
  return part.insetBy(-kInkRoom, -kInkRoom);
}

void UILabel::drawRect(const CGRect& rect) {
  auto* context = UIGraphicsGetCurrentContext();
  auto font = fittingFont();
  auto text = displayedTextInFont(font);
  if (!context || text.length() == 0) return;
  TextDrawingOptions options;
  // Natural is treated as left, as in drawnPart; if the two differed, the ink could fall outside
  // the part reported there.
  options.alignment = alignment_ == NSTextAlignment::Natural ? NSTextAlignment::Left : alignment_;
  options.lineBreakMode = lineBreakMode_;
  options.numberOfLines = numberOfLines_;
  options.defaultFont = font;
  options.defaultColor = textColor_;
  // Lays the text out in the full bounds rather than in rect, so its position does not depend on
  // which area is being redrawn.
  context->drawText(text, textRectForBounds(bounds()), options);
}

}  // namespace zelvo::platform
