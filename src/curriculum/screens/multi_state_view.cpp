/*
 * Paints one of three small round marks, chosen by a stored integer. The constructor and the
 * setter both store the state and ask for a redraw, and drawRect later turns that state and the
 * given rect into circles through the file-local helpers.
 */
#include "src/curriculum/screens/multi_state_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/recording_context.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGContext;
using platform::CGPoint;

namespace {
constexpr std::uint32_t kMultiStateDotColor = 0xFFE6E6E6;
constexpr std::uint32_t kBlue = 0x0099FE;

// Starts a path of its own, so nothing traced earlier is painted along with this circle.
void addCircle(CGContext& context, CGPoint centre, double radius) {
  context.beginPath();
  context.addArc(centre, radius, 0, 2 * std::numbers::pi, 0);
  context.closePath();
}

void fillCircle(CGContext& context, CGPoint centre, double radius, std::uint32_t argb) {
  context.setFillColor(ColorTool::colorFromHex(argb));
  addCircle(context, centre, radius);
  context.fillPath();
}

void strokeCircle(CGContext& context, CGPoint centre, double radius, double width, const platform::UIColor& color) {
  context.setStrokeColor(color);
  context.setLineWidth(width);
  addCircle(context, centre, radius);
  context.strokePath();
}
}  // namespace

MultiStateView::MultiStateView(std::int64_t state, const platform::CGRect& frame)
    : UIView(frame), currentState_(state) {
  setBackgroundColor(platform::UIColor::clearColor());
  setNeedsDisplay();
}

void MultiStateView::setCurrentState(std::int64_t state) {
  currentState_ = state;
  setNeedsDisplay();
}

void MultiStateView::drawRect(const platform::CGRect& rect) {
  auto* context = platform::UIGraphicsGetCurrentContext();
  // There is a current context only while a drawing pass is under way.
  if (!context) return;
  // Whole points, so the disc sits on the pixel grid.
  const double r = std::trunc(std::trunc(std::min(rect.width(), rect.height())) * 0.5);
  const CGPoint centre{std::trunc(rect.width() * 0.5), std::trunc(rect.height() * 0.5)};
  switch (currentState_) {
    case 0:
      fillCircle(*context, centre, r * 0.6, kMultiStateDotColor);
      break;
    case 1:
      // A stroke straddles its radius, so this ring covers 0.25r to 0.45r.
      strokeCircle(*context, centre, r * 0.35, r * 0.2, ColorTool::colorFromHex(kBlue));
      break;
    case 2:
      fillCircle(*context, centre, r, kBlue);
      // Painted after the disc, or the disc would cover it. In a 20 by 20 rect r is 10 and the
      // white runs from 7 to 9, leaving a blue rim one point wide.
      strokeCircle(*context, centre, r * 0.8, r * 0.2, platform::UIColor::whiteColor());
      break;
    default:
      break;
  }
}

}  // namespace zelvo
