/*
 * Draws a row of equal segments and turns touches into a selection. Touches set pressed_ while the
 * finger is down, and lifting it moves the choice to selected_ and sends the event. segmentState
 * derives one state per segment from these two indices, and fonts, colours and fills follow from
 * that state. rectForSegment supplies the geometry for both hit testing and drawing, so the two
 * agree. Changes to titles, selection or attributes only request a redraw; none of them resizes
 * the control.
 */
#include "platform/ui/segmented_control.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/touch.h"

namespace zelvo::platform {

namespace {
constexpr double kCornerRadius = 4;
constexpr double kLine = 1;
constexpr double kTitlePadding = 10;
}  // namespace

UISegmentedControl::UISegmentedControl(const std::vector<std::string>& items)
    : UIControl(CGRect{}), titles_(items) {
  // Corners and unselected segments are left unpainted, so what lies behind must show through.
  setOpaque(false);
  // Segment widths come from the bounds, so a resize needs a new drawing rather than a stretched
  // old one.
  setContentMode(UIViewContentMode::Redraw);
  sizeToFit();
}

// An index past the end appends. A selection at or after the insertion point moves along with its
// title: with segment 1 selected, inserting at 1 makes it 2. No selection is -1, which is below
// any index and so stays put.
void UISegmentedControl::insertSegmentWithTitle(const std::string& title, std::size_t index, bool) {
  index = std::min(index, titles_.size());
  titles_.insert(titles_.begin() + static_cast<std::ptrdiff_t>(index), title);
  if (selected_ >= static_cast<std::int64_t>(index)) ++selected_;
  setNeedsDisplay();
}

// An index past the end is ignored. Removing the selected segment leaves none selected; removing
// one before it shifts the selection down, so with 2 selected, removing 0 gives 1.
void UISegmentedControl::removeSegmentAtIndex(std::size_t index, bool) {
  if (index >= titles_.size()) return;
  titles_.erase(titles_.begin() + static_cast<std::ptrdiff_t>(index));
  const auto removed = static_cast<std::int64_t>(index);
  if (selected_ == removed) {
    selected_ = UISegmentedControlNoSegment;
  } else if (selected_ > removed) {
    --selected_;
  }
  setNeedsDisplay();
}

void UISegmentedControl::removeAllSegments() {
  titles_.clear();
  selected_ = UISegmentedControlNoSegment;
  setNeedsDisplay();
}

void UISegmentedControl::setTitle(const std::string& title, std::size_t segment) {
  if (segment >= titles_.size()) return;
  titles_[segment] = title;
  setNeedsDisplay();
}

std::string UISegmentedControl::titleForSegmentAtIndex(std::size_t segment) const {
  return segment < titles_.size() ? titles_[segment] : std::string();
}

void UISegmentedControl::setSelectedSegmentIndex(std::int64_t index) {
  // Negative and too large indices both clear the selection.
  if (index < 0 || index >= static_cast<std::int64_t>(titles_.size())) index = UISegmentedControlNoSegment;
  selected_ = index;
  setNeedsDisplay();
}

void UISegmentedControl::setTitleTextAttributes(const TextAttributes& attributes, unsigned state) {
  // Replaces the state's whole set of attributes; nothing is merged with what was there.
  attributes_[state] = attributes;
  setNeedsDisplay();
}

TextAttributes UISegmentedControl::titleTextAttributesForState(unsigned state) const {
  auto it = attributes_.find(state);
  return it == attributes_.end() ? TextAttributes{} : it->second;
}

// The order of the tests is the precedence: disabled hides selection, and selection hides a press,
// so pressing the selected segment doesn't change its look. The result is one single state, never
// a combination, which lets it serve as a key into attributes_.
unsigned UISegmentedControl::segmentState(std::size_t segment) const {
  const auto index = static_cast<std::int64_t>(segment);
  if (!isEnabled()) return UIControlStateDisabled;
  if (index == selected_) return UIControlStateSelected;
  if (index == pressed_) return UIControlStateHighlighted;
  return UIControlStateNormal;
}

UIFont UISegmentedControl::titleFontForSegment(std::size_t segment) const {
  if (auto own = titleTextAttributesForState(segmentState(segment)).font) return *own;
  return titleTextAttributesForState(UIControlStateNormal).font.value_or(UIFont::systemFontOfSize(13));
}

// Unlike the font, a colour set for the normal state is not inherited by the others; each falls
// back to a colour derived from the tint or the background.
UIColor UISegmentedControl::titleColorForSegment(std::size_t segment) const {
  const unsigned state = segmentState(segment);
  if (auto own = titleTextAttributesForState(state).foregroundColor) return *own;
  if (state == UIControlStateSelected) return colorBehind();
  if (state == UIControlStateDisabled) return tintColor().colorWithAlphaComponent(0.4);
  return tintColor();
}

// Walks up from the superview to the first background that isn't fully clear. Its alpha is raised
// to 1, so even a faint background gives a solid title colour; white is used when no ancestor has
// one.
UIColor UISegmentedControl::colorBehind() const {
  for (const UIView* v = superviewPointer(); v; v = v->superviewPointer()) {
    if (v->backgroundColor() && v->backgroundColor()->alpha() > 0) return v->backgroundColor()->colorWithAlphaComponent(1);
  }
  return UIColor::whiteColor();
}

// Doesn't check the segment against the count. With three segments in a width of 300, segment 2
// starts at 200.
CGRect UISegmentedControl::rectForSegment(std::size_t segment) const {
  const CGRect b = bounds();
  if (titles_.empty()) return CGRect{};
  const double width = b.width() / static_cast<double>(titles_.size());
  return CGRect::make(b.minX() + width * static_cast<double>(segment), b.minY(), width, b.height());
}

CGSize UISegmentedControl::sizeThatFits(CGSize) const {
  double widest = 0;
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    widest = std::max(widest, measureText(titles_[i], titleFontForSegment(i)).width);
  }
  // Every segment gets the room of the widest title: 31.2 wide plus padding is 51.2, rounded up to
  // 52, so three segments take 156. Without titles the width is 0.
  return {std::ceil(widest + 2 * kTitlePadding) * static_cast<double>(titles_.size()), kHeight};
}

std::int64_t UISegmentedControl::segmentAt(CGPoint point) const {
  if (!bounds().contains(point)) return UISegmentedControlNoSegment;
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    if (rectForSegment(i).contains(point)) return static_cast<std::int64_t>(i);
  }
  return UISegmentedControlNoSegment;
}

void UISegmentedControl::touchesBegan(const TouchSet& touches, UIEvent* event) {
  UIControl::touchesBegan(touches, event);
  // Read after the base class has handled the touch, since that call updates the tracking state.
  if (isTracking() && !touches.empty()) pressed_ = segmentAt(touches.front()->locationInView(this));
  setNeedsDisplay();
}

void UISegmentedControl::touchesMoved(const TouchSet& touches, UIEvent* event) {
  UIControl::touchesMoved(touches, event);
  if (isTracking() && !touches.empty()) pressed_ = segmentAt(touches.front()->locationInView(this));
  setNeedsDisplay();
}

void UISegmentedControl::touchesEnded(const TouchSet& touches, UIEvent* event) {
  // Tracking and the touched segment are taken before the base call, which may end tracking.
  const bool tracked = isTracking() && !touches.empty();
  const std::int64_t chosen = tracked ? segmentAt(touches.front()->locationInView(this)) : UISegmentedControlNoSegment;
  pressed_ = UISegmentedControlNoSegment;
  // Handlers run by the base call may destroy the control, so no member is touched afterwards
  // until the token shows it is still alive.
  auto life = lifeToken();
  UIControl::touchesEnded(touches, event);
  if (life.expired()) return;
  setNeedsDisplay();
  if (chosen == UISegmentedControlNoSegment || chosen == selected_) return;
  // Stored before sending, so that handlers read the new index. Sending comes last because a
  // handler may also destroy the control.
  selected_ = chosen;
  sendActions(UIControlEventValueChanged, event);
}

void UISegmentedControl::touchesCancelled(const TouchSet& touches, UIEvent* event) {
  pressed_ = UISegmentedControlNoSegment;
  UIControl::touchesCancelled(touches, event);
  setNeedsDisplay();
}

void UISegmentedControl::drawRect(const CGRect&) {
  auto* context = UIGraphicsGetCurrentContext();
  if (!context || titles_.empty()) return;
  const UIColor tint = isEnabled() ? tintColor() : tintColor().colorWithAlphaComponent(0.4);
  // A stroke is centred on its path, so half a line of inset keeps it within the bounds: at width
  // 100 the path runs from 0.5 to 99.5 and the ink from 0 to 100.
  const CGRect frameRect = bounds().insetBy(kLine / 2, kLine / 2);
  CGPath outline;
  outline.addRoundedRect(frameRect, kCornerRadius);
  // The selected (or pressed) segment's fill, inside the rounded frame.
  context->saveGState();
  context->beginPath();
  context->addPath(outline);
  context->clip();
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    const unsigned state = segmentState(i);
    if (state != UIControlStateSelected && state != UIControlStateHighlighted) continue;
    context->setFillColor(state == UIControlStateSelected ? tint : tint.colorWithAlphaComponent(0.1));
    context->fillRect(rectForSegment(i));
  }
  // Drops the clip before the frame is stroked; otherwise the outer half of its line would be cut
  // away.
  context->restoreGState();
  context->setStrokeColor(tint);
  context->setLineWidth(kLine);
  context->beginPath();
  context->addPath(outline);
  context->strokePath();
  // Starts at 1 because the frame already draws the outer edges. The dividers reuse the stroke
  // colour and line width set for it.
  for (std::size_t i = 1; i < titles_.size(); ++i) {
    const double x = rectForSegment(i).minX();
    context->beginPath();
    context->moveToPoint({x, bounds().minY()});
    context->addLineToPoint({x, bounds().maxY()});
    context->strokePath();
  }
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    const UIFont font = titleFontForSegment(i);
    const CGRect r = rectForSegment(i);
    // The rounded height centres the title: 15.6 becomes 16, which in a height of 29 puts the top
    // at 6.5.
    const double h = std::ceil(measureText(titles_[i], font).height);
    TextDrawingOptions options;
    options.alignment = NSTextAlignment::Center;
    options.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
    options.numberOfLines = 1;
    options.defaultFont = font;
    context->drawText(NSAttributedString(titles_[i], TextAttributes{}.withFont(font).withForegroundColor(titleColorForSegment(i))),
                      CGRect::make(r.minX() + 2, r.midY() - h / 2, r.width() - 4, h), options);
  }
}

}  // namespace zelvo::platform
