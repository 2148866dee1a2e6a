/*
 * Draws a filled rectangle whose offset is a keyed layer property, which lets Core Animation
 * animate it. A change of offset gets its slide from actionForKey, needsDisplayForKey makes the
 * layer redraw as the offset changes, and drawInContext paints the value for that moment.
 */
#include "src/controls/scroll_rect_layer.h"

#include "src/core/model/color_tool.h"

namespace zelvo {

ScrollRectLayer::ScrollRectLayer() {
  initValueForKey(kRectOffset, 0.0);
  initValueForKey(kRectWidth, 0.0);
}

bool ScrollRectLayer::needsDisplayForKey(const std::string& key) const {
  return key == kRectOffset || CALayer::needsDisplayForKey(key);
}

std::shared_ptr<platform::CAAnimation> ScrollRectLayer::actionForKey(const std::string& key) {
  if (key != kRectOffset) return CALayer::actionForKey(key);
  // No start value: it slides from where the rectangle shows now.
  auto slide = platform::CABasicAnimation::animationWithKeyPath(kRectOffset);
  slide->duration = 0.3;
  slide->timingFunction =
      platform::CAMediaTimingFunction::functionWithName(platform::CAMediaTimingFunction::Name::EaseOut);
  slide->toValue = rectOffset();
  return slide;
}

void ScrollRectLayer::drawInContext(platform::CGContext& context) {
  // The presentation values are the ones moving during a slide; reading rectOffset() here would
  // paint the rectangle at its end position at once.
  auto shown = presentationProperties();
  context.setFillColor(bottomBarColor_ ? *bottomBarColor_ : ColorTool::colorFromHex(0x99FE));
  context.fillRect(platform::CGRect::make(platform::layerDouble(shown.value(kRectOffset)), 0,
                                          platform::layerDouble(shown.value(kRectWidth)), frame().height()));
}

}  // namespace zelvo
