#include "src/curriculum/screens/subline_layer.h"

#include "platform/graphics/recording_context.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

namespace {
constexpr std::uint32_t kDotColor = 0xFFE6E6E6;
constexpr double kDotSize = 5;
constexpr double kDotSpacing = 10;
}  // namespace

void SublineLayer::display() {
  const auto size = bounds().size;
  // An empty tree gives the layer no height, and so nothing to paint.
  if (size.width <= 0 || size.height <= 0) {
    setContents(nullptr);
    return;
  }
  platform::UIGraphicsBeginImageContextWithOptions(size, false, 0);
  auto& context = *platform::UIGraphicsGetCurrentContext();
  const auto grey = ColorTool::colorFromHex(kDotColor);
  context.setStrokeColor(grey);
  context.setFillColor(grey);
  context.setLineWidth(kDotSize);
  // Dashes of no length with round caps are round dots.
  context.setLineCap(platform::CGLineCap::Round);
  context.setLineDash(0, {0, kDotSpacing});
  context.beginPath();
  context.moveToPoint({kDotSize / 2, 0});
  context.addLineToPoint({kDotSize / 2, drawHeight_});
  context.strokePath();
  setContents(platform::UIGraphicsGetImageFromCurrentImageContext());
  platform::UIGraphicsEndImageContext();
}

}  // namespace zelvo
