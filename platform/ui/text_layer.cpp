/*
 * Draws a string as layer content, with its font, colour, alignment and wrapping held as keyed
 * layer values. The setters write those values, and renderOwnContent reads them back from the
 * property set it is handed rather than from the layer. The attributed text is the exception: it
 * lives in a member, and its plain characters are mirrored under the "string" key.
 */
#include "platform/ui/text_layer.h"

namespace zelvo::platform {

namespace {
// A missing value, or one of another type, yields the fallback.
std::string stringOr(const LayerValue& v, const char* fallback) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return fallback;
}
}  // namespace

CATextLayer::CATextLayer() {
  initValueForKey("fontName", std::string("Helvetica"));
  initValueForKey("fontSize", 36.0);
  initValueForKey("foregroundColor", UIColor::whiteColor());
  initValueForKey("alignmentMode", std::string(kCAAlignmentNatural));
  initValueForKey("wrapped", false);
}

std::string CATextLayer::string() const { return stringOr(valueForKey("string"), ""); }

void CATextLayer::setString(std::string text) {
  // An attributed text left in place would win over the new plain one when drawing.
  attributed_.reset();
  setValueForKey("string", std::move(text));
}

void CATextLayer::setAttributedString(std::optional<NSAttributedString> text) {
  attributed_ = std::move(text);
  // renderOwnContent returns early when this plain copy is empty, so it must be set for the
  // attributed text to appear; passing nothing stores "" and the layer draws nothing.
  setValueForKey("string", attributed_ ? attributed_->string() : std::string());
}

std::string CATextLayer::fontName() const { return stringOr(valueForKey("fontName"), "Helvetica"); }

void CATextLayer::setForegroundColor(std::optional<UIColor> color) {
  setValueForKey("foregroundColor", color ? LayerValue(*color) : LayerValue{});
}

std::string CATextLayer::alignmentMode() const { return stringOr(valueForKey("alignmentMode"), kCAAlignmentNatural); }

void CATextLayer::renderOwnContent(CGContext& context, const LayerProperties& shown) const {
  std::string text = stringOr(shown.value("string"), "");
  if (text.empty()) return;
  UIFont font = UIFont::fontWithName(stringOr(shown.value("fontName"), "Helvetica"), layerDouble(shown.value("fontSize")));
  // A layer without a foreground colour draws its plain text in the clear colour, not in the
  // constructor's white.
  UIColor color = layerColor(shown.value("foregroundColor")).value_or(UIColor::clearColor());
  TextDrawingOptions options;
  std::string mode = stringOr(shown.value("alignmentMode"), kCAAlignmentNatural);
  // Natural, left and unknown mode strings all end up as Left.
  options.alignment = mode == kCAAlignmentCenter      ? NSTextAlignment::Center
                      : mode == kCAAlignmentRight     ? NSTextAlignment::Right
                      : mode == kCAAlignmentJustified ? NSTextAlignment::Justified
                                                      : NSTextAlignment::Left;
  bool wrapped = layerBool(shown.value("wrapped"));
  options.numberOfLines = wrapped ? 0 : 1;
  options.lineBreakMode = wrapped ? NSLineBreakMode::ByWordWrapping : NSLineBreakMode::ByClipping;
  options.defaultFont = font;
  options.defaultColor = color;
  NSAttributedString shownText =
      attributed_ ? *attributed_ : NSAttributedString(text, TextAttributes{}.withFont(font).withForegroundColor(color));
  context.drawText(shownText, shown.bounds, options);
}

}  // namespace zelvo::platform
