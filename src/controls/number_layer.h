#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/layer.h"
#include "platform/ui/text_layer.h"

namespace zelvo {

// A number shown as centred text ("%f"). A change of number counts from what is on screen to the
// new value over 0.3 s, ease out; the text follows on every frame.
class NumberLayer : public platform::CALayer {
 public:
  static constexpr const char* kNumber = "number";

  NumberLayer();
  static std::shared_ptr<NumberLayer> layer() { return std::make_shared<NumberLayer>(); }

  double number() const { return doubleForKey(kNumber); }
  void setNumber(double number) { setValueForKey(kNumber, number); }
  const std::string& fontString() const { return fontString_; }
  void setFontString(std::string font) { fontString_ = std::move(font); }
  double fontSize() const { return fontSize_; }
  void setFontSize(double size) { fontSize_ = size; }
  const std::optional<platform::UIColor>& color() const { return color_; }
  void setColor(std::optional<platform::UIColor> color) { color_ = std::move(color); }
  const std::shared_ptr<platform::CATextLayer>& textLayer() const { return textLayer_; }

  void setFrame(const platform::CGRect& frame) override;
  bool needsDisplayForKey(const std::string& key) const override;
  std::shared_ptr<platform::CAAnimation> actionForKey(const std::string& key) override;
  void drawInContext(platform::CGContext& context) override;

 private:
  static std::shared_ptr<platform::CATextLayer> makeTextLayer();

  std::string fontString_;
  double fontSize_ = 0;
  std::optional<platform::UIColor> color_;
  std::shared_ptr<platform::CATextLayer> textLayer_;
};

}  // namespace zelvo
