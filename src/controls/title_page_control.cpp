/*
 * Lays out the titles once in the constructor, then changes only their colours, the bar's frame
 * and what drawRect paints. The constructor caches each title's text rectangle, and
 * switchToPosition slides the bar to the cached one. A tap goes from a label's recognizer to
 * titleViewClick, which tells the delegate and recolours but leaves the bar where it is.
 * recordedPosition_ links these paths: later colour changes use it to find the selected title.
 */
#include "src/controls/title_page_control.h"

#include <cmath>

#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;
using platform::UIFont;

TitlePageControl::TitlePageControl(const std::vector<std::string>& titles, const CGRect& frame)
    : UIView(frame), titles_(titles), normalColor_(ColorTool::colorFromHex(kNormal)) {
  // Calls the base version by name because this class's override uses bottomBar_, which is still
  // null here.
  UIView::setTintColor(ColorTool::colorFromHex(kTint));
  double width = frame.size.width;
  double height = frame.size.height;
  // Whole points per title: 320 for three titles gives 106, and the 2 left over stay at the right
  // end.
  double slot = titles.empty() ? 0 : std::trunc(width / static_cast<double>(titles.size()));
  // The slot-wide frame is provisional; once the titles are measured, the bar shrinks to the first
  // one's text.
  bottomBar_ = std::make_shared<platform::UIView>(CGRect::make(0, height - kBarHeight, slot, kBarHeight));
  bottomBar_->setBackgroundColor(tintColor());
  addSubview(bottomBar_);

  for (std::size_t i = 0; i < titles.size(); ++i) {
    auto label = std::make_shared<platform::UILabel>(CGRect::make(static_cast<double>(i) * slot, 0, slot, height));
    label->setText(titles[i]);
    label->setTextAlignment(platform::NSTextAlignment::Center);
    label->setTextColor(i == 0 ? tintColor() : normalColor_);
    auto text = platform::measureText(titles[i], label->font(), {9999, label->font().pointSize()});
    auto labelFrame = label->frame();
    // Centres the text on its slot. With slots of 106, a second title 40 wide starts at 53 + 106 −
    // 20 = 139, which is where the bar goes for it.
    cachedTitleFrame_.push_back(CGRect::make(std::trunc(slot / 2) + labelFrame.origin.x - text.width / 2,
                                             height / 2 + labelFrame.origin.y - text.height / 2, text.width,
                                             text.height));
    // The index travels as std::int64_t because titleViewClick casts it back to exactly that type;
    // another integer type would make the any_cast throw.
    UIDataGestureRecognizer::addGestureForView(
        *label, {}, [this](UIDataGestureRecognizer& recognizer) { titleViewClick(recognizer); },
        static_cast<std::int64_t>(i));
    addSubview(label);
    titleViews_.push_back(label);
  }
  if (!cachedTitleFrame_.empty()) {
    const auto& first = cachedTitleFrame_.front();
    bottomBar_->setFrame(CGRect::make(first.origin.x, height - kBarHeight, first.size.width, kBarHeight));
  }
  setBackgroundColor(UIColor::clearColor());
}

void TitlePageControl::setTintColor(std::optional<UIColor> color) {
  // The base stores the colour first, so the tintColor() calls below already give the new one.
  UIView::setTintColor(color);
  bottomBar_->setBackgroundColor(tintColor());
  recolour(static_cast<std::size_t>(recordedPosition_), tintColor(), normalColor_);
}

void TitlePageControl::setNormalColor(const UIColor& color) {
  normalColor_ = color;
  recolour(static_cast<std::size_t>(recordedPosition_), tintColor(), normalColor_);
}

void TitlePageControl::setSeparatorColor(std::optional<UIColor> color) {
  separatorColor_ = std::move(color);
  layer().setNeedsDisplay();
  // Asks for the redraw at once, while setIndicatorFlags leaves it to the next drawing pass.
  layer().displayIfNeeded();
}

void TitlePageControl::setIndicatorFlags(std::int64_t flags) {
  // Bit i stands for title i: flags of 5 mark the first and third titles.
  indicatorFlags_ = flags;
  setNeedsDisplay();
}

void TitlePageControl::switchToPosition(std::int64_t position) {
  // There is one cached rectangle per title, so this check also covers the lookup below.
  if (position < 0 || static_cast<std::size_t>(position) >= titles_.size()) return;
  // Recorded before the slide starts, so a colour change during the animation already treats the
  // new title as selected.
  recordedPosition_ = static_cast<std::int32_t>(position);
  recolour(static_cast<std::size_t>(position), tintColor(), ColorTool::colorFromHex(kNormal));
  const auto& text = cachedTitleFrame_[static_cast<std::size_t>(position)];
  double y = frame().size.height - kBarHeight;
  double barHeight = bottomBar_->frame().size.height;
  // The rectangle is captured by value, so the block doesn't depend on the reference into the
  // cache.
  UIView::animateWithDuration(kSlideDuration, [this, text, y, barHeight] {
    bottomBar_->setFrame(CGRect::make(text.origin.x, y, text.size.width, barHeight));
  });
}

void TitlePageControl::titleViewClick(UIDataGestureRecognizer& recognizer) {
  auto position = std::any_cast<std::int64_t>(recognizer.data());
  // The delegate may let go of the strip.
  auto keep = weak_from_this().lock();
  // The delegate runs before the position and colours are set, so the colours below are applied
  // last even if it calls switchToPosition from here.
  if (auto d = delegate()) d->titlePageControl(*this, position);
  recordedPosition_ = static_cast<std::int32_t>(position);
  // Fixed colours: the owner's switchToPosition brings back the themed ones.
  recolour(static_cast<std::size_t>(position), ColorTool::colorFromHex(kTint), ColorTool::colorFromHex(kNormal));
}

// Recolours every label, so no earlier selection needs to be undone; an index that matches no
// label leaves them all in the second colour.
void TitlePageControl::recolour(std::size_t selected, const UIColor& selectedColor, const UIColor& others) {
  for (std::size_t i = 0; i < titleViews_.size(); ++i) {
    titleViews_[i]->setTextColor(i == selected ? selectedColor : others);
  }
}

void TitlePageControl::drawRect(const CGRect&) {
  auto* context = platform::UIGraphicsGetCurrentContext();
  if (!context || titles_.empty()) return;
  auto size = frame().size;
  double slot = std::trunc(size.width / static_cast<double>(titles_.size()));
  // x is the middle of the current slot and advances for titles without a dot too.
  double x = std::trunc(slot / 2);
  auto font = UIFont::systemFontOfSize(UIFont::systemFontSize());
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    // The bound keeps the shift within bits 0 to 30; titles from the 32nd on get no dot.
    if (i < 31 && (indicatorFlags_ & (std::int64_t{1} << i))) {
      double t = platform::measureText(titles_[i], font).width;
      context->setFillColor(ColorTool::colorFromHex(kDotColor));
      // The dot starts 10 points past the text's right end. With x at 159 and text 40 wide it
      // spans 189 to 194; in a strip 40 high it spans 17.5 to 22.5 down.
      context->fillEllipseInRect(CGRect::make(std::trunc(x + t / 2 + 10), std::trunc(size.height / 2) - 2.5, 5, 5));
    }
    x += slot;
  }
  // The separator is drawn last, so having no colour for it ends the drawing without losing the
  // dots.
  if (!separatorColor_) return;
  context->setStrokeColor(*separatorColor_);
  context->setLineWidth(1);
  context->beginPath();
  context->moveToPoint({frame().origin.x, size.height});
  context->addLineToPoint({size.width, size.height});
  context->strokePath();
}

}  // namespace zelvo
