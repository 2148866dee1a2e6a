/*
 * Draws a centred row of dots, one per page, and turns taps into steps of one page. The setters
 * keep the current page within the page count and ask for a redraw; sizeForNumberOfPages and
 * rectForPage supply the geometry for drawing. Only a tap that changes the page sends the
 * value-changed action; setting the page from code does not.
 */
#include "platform/ui/page_control.h"

#include <algorithm>

#include "platform/graphics/recording_context.h"
#include "platform/ui/touch.h"

namespace zelvo::platform {

namespace {
constexpr double kDot = 7;
constexpr double kPitch = 16;
constexpr double kHeight = 37;
}  // namespace

UIPageControl::UIPageControl(const CGRect& frame) : UIControl(frame) {
  setOpaque(false);
  setContentMode(UIViewContentMode::Redraw);
}

void UIPageControl::setNumberOfPages(std::int64_t count) {
  numberOfPages_ = std::max<std::int64_t>(0, count);
  // Shrinking the count pulls the current page back: on page 4 of 5, a count of 3 gives page 2.
  // With no pages it is 0.
  currentPage_ = std::clamp<std::int64_t>(currentPage_, 0, std::max<std::int64_t>(0, numberOfPages_ - 1));
  setNeedsDisplay();
}

void UIPageControl::setCurrentPage(std::int64_t page) {
  currentPage_ = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(0, numberOfPages_ - 1));
  setNeedsDisplay();
}

void UIPageControl::setHidesForSinglePage(bool hides) {
  hidesForSinglePage_ = hides;
  setNeedsDisplay();
}

UIColor UIPageControl::pageIndicatorTintColor() const { return pageColor_.value_or(UIColor::colorWithWhite(1, 0.2)); }

void UIPageControl::setPageIndicatorTintColor(std::optional<UIColor> color) {
  pageColor_ = std::move(color);
  setNeedsDisplay();
}

UIColor UIPageControl::currentPageIndicatorTintColor() const { return currentPageColor_.value_or(UIColor::whiteColor()); }

void UIPageControl::setCurrentPageIndicatorTintColor(std::optional<UIColor> color) {
  currentPageColor_ = std::move(color);
  setNeedsDisplay();
}

CGSize UIPageControl::sizeForNumberOfPages(std::int64_t count) {
  // The last dot adds only its own width, without a gap: three pages take 2 * 16 + 7 = 39 points.
  return {count > 0 ? (count - 1) * kPitch + kDot : 0, kHeight};
}

CGRect UIPageControl::rectForPage(std::int64_t page) const {
  const CGRect b = bounds();
  const double width = sizeForNumberOfPages(numberOfPages_).width;
  // In a control 100 points wide, three dots start at 30.5, 46.5 and 62.5.
  return CGRect::make(b.midX() - width / 2 + page * kPitch, b.midY() - kDot / 2, kDot, kDot);
}

std::optional<CGRect> UIPageControl::drawnPart() const {
  if (!showsDots()) return std::nullopt;
  constexpr double kEdgeRoom = 1;  // the dots' smoothed edges
  // The first and last dots span the whole row.
  return rectForPage(0).unionWith(rectForPage(numberOfPages_ - 1)).insetBy(-kEdgeRoom, -kEdgeRoom);
}

void UIPageControl::touchesEnded(const TouchSet& touches, UIEvent* event) {
  // Tracking and position are read before the base class handles the end of the touch, which may
  // change them or run actions that release this control.
  const bool tracked = isTracking() && isEnabled() && !touches.empty();
  const CGPoint at = tracked ? touches.front()->locationInView(this) : CGPoint{};
  const bool inside = tracked && pointInside(at, event);
  auto life = lifeToken();
  UIControl::touchesEnded(touches, event);
  if (!inside || life.expired() || numberOfPages_ < 2) return;
  // The left half steps back and the right half forward, wherever the dots lie. At either end the
  // tap does nothing, with no wrapping round.
  const std::int64_t next = currentPage_ + (at.x < bounds().midX() ? -1 : 1);
  if (next < 0 || next >= numberOfPages_) return;
  setCurrentPage(next);
  sendActions(UIControlEventValueChanged, event);
}

void UIPageControl::drawRect(const CGRect&) {
  auto* context = UIGraphicsGetCurrentContext();
  if (!context || !showsDots()) return;
  for (std::int64_t page = 0; page < numberOfPages_; ++page) {
    context->setFillColor(page == currentPage_ ? currentPageIndicatorTintColor() : pageIndicatorTintColor());
    context->fillEllipseInRect(rectForPage(page));
  }
}

}  // namespace zelvo::platform
