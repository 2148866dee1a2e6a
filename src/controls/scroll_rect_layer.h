#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/layer.h"

namespace zelvo {

// A coloured indicator rectangle as high as the layer at an animatable horizontal offset; a new
// offset slides it there over 0.3 s, ease out.
class ScrollRectLayer : public platform::CALayer {
 public:
  static constexpr const char* kRectOffset = "rectOffset";
  static constexpr const char* kRectWidth = "rectWidth";

  ScrollRectLayer();
  static std::shared_ptr<ScrollRectLayer> layer() { return std::make_shared<ScrollRectLayer>(); }

  double rectOffset() const { return doubleForKey(kRectOffset); }
  void setRectOffset(double offset) { setValueForKey(kRectOffset, offset); }
  // Shows at the next redraw.
  double rectWidth() const { return doubleForKey(kRectWidth); }
  void setRectWidth(double width) { setValueForKey(kRectWidth, width); }
  // None: the app's blue 0x0099FE.
  const std::optional<platform::UIColor>& bottomBarColor() const { return bottomBarColor_; }
  void setBottomBarColor(std::optional<platform::UIColor> color) { bottomBarColor_ = std::move(color); }

  bool needsDisplayForKey(const std::string& key) const override;
  std::shared_ptr<platform::CAAnimation> actionForKey(const std::string& key) override;
  void drawInContext(platform::CGContext& context) override;

 private:
  std::optional<platform::UIColor> bottomBarColor_;
};

}  // namespace zelvo
