/*
 * Strokes one straight line from the view's origin, across its width or down its height. The
 * setters store a value and ask for a redraw, so a change shows when drawRect next reads the
 * direction and the packed colour.
 */
#include "src/controls/single_line_view.h"

#include "platform/graphics/recording_context.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

std::shared_ptr<SingleLineView> SingleLineView::separator(const platform::CGRect& frame, bool horizontal,
                                                          std::uint32_t argb) {
  auto line = std::make_shared<SingleLineView>(frame);
  line->setDirection(horizontal);
  line->setColor(static_cast<std::int32_t>(argb));
  line->setBackgroundColor(platform::UIColor::clearColor());
  return line;
}

void SingleLineView::setDirection(bool horizontal) {
  direction_ = horizontal;
  setNeedsDisplay();
}

void SingleLineView::setColor(std::int32_t argb) {
  color_ = argb;
  setNeedsDisplay();
}

void SingleLineView::setUIColor(const platform::UIColor& color) {
  // Going through setColor keeps the packed integer as the one form of the colour and brings the
  // redraw with it.
  setColor(static_cast<std::int32_t>(ColorTool::colorToInt(color)));
}

void SingleLineView::drawRect(const platform::CGRect&) {
  auto* context = platform::UIGraphicsGetCurrentContext();
  // Outside a drawing pass there is no current context.
  if (!context) return;
  auto size = frame().size;
  context->setStrokeColor(ColorTool::colorFromHex(static_cast<std::uint32_t>(color_)));
  context->setLineWidth(1);
  context->beginPath();
  context->moveToPoint({0, 0});
  context->addLineToPoint(direction_ ? platform::CGPoint{size.width, 0} : platform::CGPoint{0, size.height});
  context->strokePath();
}

}  // namespace zelvo
