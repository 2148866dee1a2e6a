/*
 * Runs a slider that snaps to titled stops, with a draggable knob, a blue bar stretching up to it
 * and a dot per stop. getSelectedTitleInPoint turns a tap's or the knob's x into an index, and
 * stopX turns an index back into an x. A drag goes through touchDown, touchMove and touchUp,
 * following the finger and snapping when it lifts. The delegate hears taps and drag moves, while
 * touchUp and setSelectedIndex send control events only. selectedIndex_ is the choice made, and
 * internalSelectedIndex_ decides which dots are blue.
 */
#include "src/controls/se_filter_control.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/recording_context.h"
#include "platform/ui/touch.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGPoint;
using platform::CGRect;
using platform::UIColor;
using platform::UIControl;
using platform::UIEvent;

namespace {
constexpr std::uint32_t kBlue = 0xFF0099FE;
constexpr double kKnobSize = 25;
constexpr double kDotSize = 25;
constexpr double kSnapDuration = 0.2;
constexpr double kTitleScaleDuration = 0.3;
}  // namespace

SEFilterKnob::SEFilterKnob(const CGRect& frame)
    : UIButton(frame, platform::UIButtonType::Custom), handlerColor_(ColorTool::colorFromHex(0xFFE6E6E6)) {}

void SEFilterKnob::setHandlerColor(const UIColor& color) {
  handlerColor_ = color;
  // The colour is used only in drawRect, so without this request the old one would stay on screen.
  setNeedsDisplay();
}

void SEFilterKnob::drawRect(const CGRect& rect) {
  auto* context = platform::UIGraphicsGetCurrentContext();
  if (!context) return;
  context->setFillColor(handlerColor_);
  context->fillEllipseInRect(rect);
  context->setStrokeColor(UIColor::whiteColor());
  context->setLineWidth(1);
  // A white ring 12 across in the middle of the disc: on a knob of 25 it runs from 6.5 to 18.5.
  context->strokeEllipseInRect(CGRect::make(rect.midX() - 6, rect.midY() - 6, 12, 12));
}

// The control is kHeight high whatever height the frame asks for.
SEFilterControl::SEFilterControl(const CGRect& frame, const std::vector<std::string>& titles)
    : UIControl(CGRect::make(frame.origin.x, frame.origin.y, frame.size.width, kHeight)),
      titlesArr_(titles),
      progressColor_(UIColor::colorWithRGBA(103 / 255.0, 173 / 255.0, 202 / 255.0, 1)) {
  setBackgroundColor(UIColor::clearColor());
  double width = frame.size.width;
  double height = frame.size.height;

  auto tap = std::make_shared<platform::UITapGestureRecognizer>();
  tap->addTarget([this](platform::UIGestureRecognizer& recognizer) { itemSelected(recognizer); });
  addGestureRecognizer(tap);

  progressBackground_ = std::make_shared<platform::UIView>(CGRect::make(kMargin, height - 45, 0, 10));
  progressBackground_->setBackgroundColor(ColorTool::colorFromHex(kBlue));
  addSubview(progressBackground_);

  handler_ = std::make_shared<SEFilterKnob>(CGRect::make(kMargin, height - 42.5, kKnobSize, kKnobSize));
  handler_->setAdjustsImageWhenHighlighted(false);
  // Moves the knob left by half its width, so that its centre and not its left edge stands at
  // kMargin, the x of the first stop.
  handler_->setCenter({handler_->center().x - kKnobSize / 2, kHeight - 30});
  handler_->addTarget([this](UIControl&, UIEvent* event) { touchDown(event); }, platform::UIControlEventTouchDown);
  // Lifts outside count too, since a finger often leaves the small knob during a drag and the knob
  // must still snap.
  handler_->addTarget([this](UIControl&, UIEvent*) { touchUp(); },
                      platform::UIControlEventTouchUpInside | platform::UIControlEventTouchUpOutside);
  handler_->addTarget([this](UIControl&, UIEvent* event) { touchMove(event); },
                      platform::UIControlEventTouchDragInside | platform::UIControlEventTouchDragOutside);
  addSubview(handler_);

  // The distance between neighbouring stops, of which there is one fewer than titles, so at least
  // two titles are needed. With 301 points between the margins and four titles it is 300 / 3 =
  // 100.
  oneSlotSize_ = static_cast<float>((width - kMargin - kMargin - 1) / static_cast<double>(titles.size() - 1));
  for (std::size_t i = 0; i < titles.size(); ++i) {
    auto label = std::make_shared<platform::UILabel>(CGRect::make(0, 0, oneSlotSize_, 25));
    label->setText(titles[i]);
    label->setTextColor(UIColor::blackColor());
    label->setTextAlignment(platform::NSTextAlignment::Center);
    label->setLineBreakMode(platform::NSLineBreakMode::ByTruncatingMiddle);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0);
    label->setBackgroundColor(UIColor::clearColor());
    // The tag is how setTitlesColor and setTitlesFont find the label again.
    label->setTag(kTitleTagBase + static_cast<std::int64_t>(i));
    label->setCenter(getCenterPointForIndex(static_cast<std::int32_t>(i)));
    addSubview(label);
    titleLabels_.push_back(label);
  }
}

// The centre of a stop: the first is at kMargin and the last at the width less kMargin. Both
// operands are cast to float because integer division would put all but the last stop at the
// start. Index 1 of four titles with 300 points between the margins gives kMargin + 100.
double SEFilterControl::stopX(std::int32_t index) const {
  float fraction = static_cast<float>(index) / static_cast<float>(titlesArr_.size() - 1);
  return kMargin + fraction * (frame().size.width - 2 * kMargin);
}

CGPoint SEFilterControl::getCenterPointForIndex(std::int32_t index) const {
  // The first title starts at 75, the height of a chosen title, because the knob starts at that
  // stop.
  return {stopX(index), index == 0 ? 75.0 : kHeight};
}

// Takes the knob's left edge, not its centre, so both limits are shifted by half a knob. The
// centre can then reach the first and last stops but not pass them.
CGPoint SEFilterControl::fixFinalPoint(CGPoint origin) const {
  double half = handler_->frame().size.width / 2;
  origin.x = std::clamp(origin.x, kMargin - half, frame().size.width - kMargin - half);
  return origin;
}

std::int32_t SEFilterControl::getSelectedTitleInPoint(CGPoint point) const {
  // Rounds to the nearest stop: with slots of 100, a point 149 past the margin gives 1 and one 151
  // past it gives 2. Drags pass the knob's centre, which fixFinalPoint has already kept between
  // the margins.
  return static_cast<std::int32_t>(std::round((point.x - kMargin) / oneSlotSize_));
}

void SEFilterControl::setSelectedIndex(std::int32_t index) {
  selectedIndex_ = index;
  animateTitlesToIndex(index);
  animateHandlerToIndex(index);
  sendActionsForControlEvents(platform::UIControlEventValueChanged);
}

void SEFilterControl::setTitlesColor(const UIColor& color) {
  for (std::size_t i = 0; i < titlesArr_.size(); ++i) {
    if (auto label = std::dynamic_pointer_cast<platform::UILabel>(viewWithTag(kTitleTagBase + std::int64_t(i)))) {
      label->setTextColor(color);
    }
  }
}

void SEFilterControl::setTitlesFont(const platform::UIFont& font) {
  for (std::size_t i = 0; i < titlesArr_.size(); ++i) {
    if (auto label = std::dynamic_pointer_cast<platform::UILabel>(viewWithTag(kTitleTagBase + std::int64_t(i)))) {
      label->setFont(font);
    }
  }
}

void SEFilterControl::animateTitlesToIndex(std::int32_t index) {
  for (std::size_t j = 0; j < titleLabels_.size(); ++j) {
    auto& label = *titleLabels_[j];
    bool chosen = static_cast<std::int32_t>(j) == index;
    // Scaling about the middle keeps the title centred over its stop as it grows.
    label.layer().setAnchorPoint({0.5, 0.5});
    UIView::animateWithDuration(kSnapDuration, 0, platform::UIViewAnimationOptionBeginFromCurrentState,
                                [&label, chosen] { label.setCenter({label.center().x, chosen ? 75.0 : kHeight}); });
    // The titles not chosen are animated too, back to 1.0, which shrinks the one chosen before.
    auto scale = scaleAnimation(std::nullopt, chosen ? kChosenScale : 1.0, kTitleScaleDuration,
                                platform::CAMediaTimingFunction::Name::EaseInEaseOut, true);
    // Dropping every animation first leaves the lowering as a jump, and the scale alone eased.
    label.layer().removeAllAnimations();
    label.layer().addAnimation(scale, "scale");
  }
}

void SEFilterControl::animateHandlerToIndex(std::int32_t index) {
  internalSelectedIndex_ = index;
  // Has the dots redrawn for the new index; they change colour at once while the knob is still
  // sliding.
  setNeedsDisplay();
  auto knob = handler_->frame();
  // stopX gives a centre and a frame needs a left edge, hence the half knob taken off.
  auto target = fixFinalPoint({stopX(index) - knob.size.width / 2, knob.origin.y});
  UIView::animateWithDuration(kSnapDuration, [this, target, knob] {
    handler_->setFrame(CGRect::make(target.x, target.y, knob.size.width, knob.size.height));
    stretchProgressTo(target.x);
  });
}

// Ends the bar under the knob's centre, given the knob's left edge. For a knob 25 wide, a left
// edge at kMargin - 12.5 gives width 0, and one at kMargin + 87.5 gives 100.
void SEFilterControl::stretchProgressTo(double knobX) {
  auto progress = progressBackground_->frame();
  progress.size.width = knobX + handler_->frame().size.width / 2 - kMargin;
  progressBackground_->setFrame(progress);
}

void SEFilterControl::itemSelected(platform::UIGestureRecognizer& recognizer) {
  auto index = getSelectedTitleInPoint(recognizer.locationInView(this));
  selectedIndex_ = index;
  setSelectedIndex(index);
  if (auto d = delegate()) d->filterControlDidSelectIndexAt(index);
  sendActionsForControlEvents(platform::UIControlEventTouchUpInside);
  sendActionsForControlEvents(platform::UIControlEventValueChanged);
}

void SEFilterControl::touchDown(UIEvent* event) {
  if (event && !event->allTouches().empty()) {
    auto at = event->allTouches().front()->locationInView(this);
    auto origin = handler_->frame().origin;
    // Remembers where on the knob the finger landed, so that the first move does not make the
    // knob's left edge jump to the finger. A finger at 110 on a knob at 100 stores 10, and moving
    // it to 150 then puts the knob at 140.
    diffPoint_ = {at.x - origin.x, at.y - origin.y};
  }
  sendActionsForControlEvents(platform::UIControlEventTouchDown);
}

void SEFilterControl::touchMove(UIEvent* event) {
  if (!event || event->allTouches().empty()) return;
  auto finger = event->allTouches().front()->locationInView(this);
  auto knob = handler_->frame();
  auto origin = fixFinalPoint({finger.x - diffPoint_.x, knob.origin.y});
  handler_->setFrame(CGRect::make(origin.x, knob.origin.y, knob.size.width, knob.size.height));
  stretchProgressTo(origin.x);
  // The delegate is told on every move, even while the index stays the same. selectedIndex_ and
  // the dots wait for touchUp.
  auto index = getSelectedTitleInPoint(handler_->center());
  if (auto d = delegate()) d->filterControlDidSelectIndexAt(index);
  animateTitlesToIndex(index);
  sendActionsForControlEvents(platform::UIControlEventTouchDragInside);
}

void SEFilterControl::touchUp() {
  auto index = getSelectedTitleInPoint(handler_->center());
  selectedIndex_ = index;
  // Only the knob, its bar and the dots need settling here, as each touchMove has already animated
  // the titles.
  animateHandlerToIndex(index);
  sendActionsForControlEvents(platform::UIControlEventTouchUpInside);
  sendActionsForControlEvents(platform::UIControlEventValueChanged);
}

void SEFilterControl::drawRect(const CGRect&) {
  auto* context = platform::UIGraphicsGetCurrentContext();
  // stopX divides by the number of titles less one, so a single title could not be placed.
  if (!context || titlesArr_.size() < 2) return;
  double width = frame().size.width;
  double n = static_cast<double>(titlesArr_.size());
  context->setFillColor(progressColor_);
  context->fillRect(CGRect::make(kMargin, kHeight - 35, (width - 50) - ((width - 50) / n + 12.5), 10));
  for (std::size_t i = 0; i < titlesArr_.size(); ++i) {
    auto index = static_cast<std::int32_t>(i);
    // Dots up to and including the chosen stop are blue: with index 2 of five titles, dots 0 to 2
    // are blue and 3 and 4 keep progressColor_.
    context->setFillColor(index <= internalSelectedIndex_ ? ColorTool::colorFromHex(kBlue) : progressColor_);
    context->fillEllipseInRect(CGRect::make(stopX(index) - kDotSize / 2, 40 - kDotSize / 2, kDotSize, kDotSize));
  }
}

void SEFilterControl::removeFromSuperview() {
  // A null target stands for all targets, so this drops the handlers that hold a plain pointer to
  // the control. Only the constructor adds them, so treat the removal as final.
  handler_->removeTarget(nullptr, platform::UIControlEventAllEvents);
  UIControl::removeFromSuperview();
}

}  // namespace zelvo
