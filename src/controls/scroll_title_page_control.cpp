/*
 * Builds a strip of title labels and handles its taps, scrolling and highlight. reconfigTitles
 * fills three parallel lists, the labels, their frames and their texts, which the other methods
 * index. A tap is looked up in the cached frames and reported to the delegate, but moves neither
 * the highlight nor the scroll; those change through moveCursorToPage and moveToItem.
 * selectedPosition_ is the highlighted label, while cursorPosition_ follows taps and its setter.
 */
#include "src/controls/scroll_title_page_control.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/text_measurer.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;
using platform::UIFont;

ScrollTitlePageControl::ScrollTitlePageControl(const CGRect& frame) : UIScrollView(frame) {}

ScrollTitlePageControl::ScrollTitlePageControl(const std::vector<std::string>& titles, const CGRect& frame)
    : UIScrollView(frame), titles_(titles) {
  reconfigTitles(titles_, frame);
}

void ScrollTitlePageControl::setTitles(std::vector<std::string> titles) {
  titles_ = std::move(titles);
  reconfigTitles(titles_, frame());
}

void ScrollTitlePageControl::reconfigTitles(const std::vector<std::string>& titles, const CGRect& frame) {
  selectedPosition_ = 0;
  // The recognizer is made once and survives rebuilds; adding one each time would report a single
  // tap several times.
  if (!tap_) {
    tap_ = std::make_shared<platform::UITapGestureRecognizer>();
    tap_->addTarget([this](platform::UIGestureRecognizer& recognizer) { singleTapGestureCaptured(recognizer); });
    addGestureRecognizer(tap_);
    setShowsHorizontalScrollIndicator(false);
  }
  for (auto& label : titleViews_) label->removeFromSuperview();
  titleViews_.clear();
  boundCaches_.clear();
  // A direct call leaves titles_ as it was, so this copy is what keeps a tap's index and its text
  // in step.
  boundTitles_ = titles;
  if (titles.empty()) return;

  double height = frame.size.height;
  // A strip 375 wide gives (375 - 100) / 5 = 55 as the narrowest title.
  double minimum = std::trunc((frame.size.width - 100) / 5);
  auto font = UIFont::systemFontOfSize(kFontSize);
  double x = 10;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    double width = std::max(platform::measureText(titles[i], font, {1e8, 1e8}, 1).width, minimum);
    auto label = std::make_shared<platform::UILabel>(CGRect::make(x, 0, width, height));
    label->setFont(font);
    label->setTextAlignment(platform::NSTextAlignment::Center);
    label->setTextColor(UIColor::whiteColor());
    label->setText(titles[i]);
    label->setAlpha(static_cast<std::int32_t>(i) == selectedPosition_ ? 1.0 : kDimmedAlpha);
    addSubview(label);
    titleViews_.push_back(label);
    boundCaches_.push_back(label->frame());
    x = std::trunc(x + width + kGap);
  }
  // The gap after the last title is taken off. Two titles 55 wide start at 10 and 85 and leave x
  // at 160, so the content is 140 wide, where the second one ends.
  setContentSize({x - kGap, contentSize().height});
}

void ScrollTitlePageControl::setAllTitlesColor(const UIColor& color) {
  for (auto& label : titleViews_) label->setTextColor(color);
}

void ScrollTitlePageControl::moveToItem(std::int64_t index, bool animated) {
  // This also turns away an empty strip, for which back() below would be undefined.
  if (index < 0 || static_cast<std::size_t>(index) >= titleViews_.size()) return;
  double width = frame().size.width;
  if (boundCaches_.back().maxX() < width) return;
  const auto& bounds = boundCaches_[static_cast<std::size_t>(index)];
  double x = bounds.origin.x + bounds.size.width / 2 - width / 2;
  // In a strip 300 wide with content 500 wide, a title 60 wide at 400 asks for 400 + 30 - 150 =
  // 280 and gets 200, while one at 10 asks for -110 and gets 0.
  x = std::min(std::max(x, 0.0), contentSize().width - width);
  setContentOffset({x, 0}, animated);
}

void ScrollTitlePageControl::moveCursorToPage(std::int64_t page, double) {
  if (page < 0 || static_cast<std::size_t>(page) >= titleViews_.size()) return;
  // The old title is dimmed before the new one is lit, so asking for the current page again leaves
  // it opaque.
  if (static_cast<std::size_t>(selectedPosition_) < titleViews_.size()) {
    titleViews_[static_cast<std::size_t>(selectedPosition_)]->setAlpha(kDimmedAlpha);
  }
  titleViews_[static_cast<std::size_t>(page)]->setAlpha(1.0);
  selectedPosition_ = static_cast<std::int32_t>(page);
}

std::shared_ptr<ScrollTitlePageControlDelegate> ScrollTitlePageControl::titleDelegate() const {
  // Null when the scroll view's delegate is of another kind; taps then go unreported.
  return std::dynamic_pointer_cast<ScrollTitlePageControlDelegate>(delegate());
}

void ScrollTitlePageControl::singleTapGestureCaptured(platform::UIGestureRecognizer& recognizer) {
  auto point = recognizer.locationInView(this);
  for (std::size_t i = 0; i < boundCaches_.size(); ++i) {
    if (!boundCaches_[i].contains(point)) continue;
    // The delegate still sees the old cursor, so it can tell a tap on the current title.
    if (auto d = titleDelegate()) d->scrollTitlePageControl(*this, boundTitles_[i], static_cast<std::int64_t>(i));
    cursorPosition_ = static_cast<std::int64_t>(i);
    return;
  }
}

}  // namespace zelvo
