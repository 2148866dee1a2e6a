/*
 * Lays titles out as equal cells, row by row, and turns a tap's coordinates back into a title's
 * position. The constructor fixes the cell size, the gap and the line count, and
 * controlContainerDidClick relies on those same figures, so the two must change together. Taps and
 * outside callers both select through setCurrentSelectedPosition, which keeps the colours and the
 * position in agreement.
 */
#include "src/controls/grid_content_selector.h"

#include <cmath>

#include "platform/graphics/text_measurer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

GridContentSelector::GridContentSelector(const std::optional<std::vector<std::string>>& titles,
                                         const std::optional<std::string>& currentSelectedTitle,
                                         const CGRect& frame)
    : UIView(frame),
      highlightColor_(ColorTool::colorFromHex(kHighlightColor)),
      normalColor_(ColorTool::colorFromHex(kNormalColor)) {
  if (!titles || titles->empty()) return;
  titles_ = *titles;
  const auto font = platform::UIFont::systemFontOfSize(kFontSize);
  // Only the first title is measured and its size serves for each label, so it should be as wide
  // as any other. The huge width keeps it on one line.
  singleBound_ = platform::measureText(titles_.front(), font, {99999, kFontSize});
  const double w0 = singleBound_.width, h0 = singleBound_.height;
  const double width = frame.width();
  // Shares out the leftover width and drops the fraction. With 4 columns, margins of 10, a title
  // 50 wide and a frame of 300, (300 - 20 - 200) / 3 = 26.67 becomes 26.
  rowSpace_ = static_cast<std::int32_t>((width - 2 * kMargin - kColumns * w0) / (kColumns - 1));
  // Matches lines below, which also grows after a full last row: 8 titles in 4 columns give 3 in
  // both.
  totalLine_ = static_cast<std::int32_t>(titles_.size() / kColumns) + 1;

  double y = kMargin;
  int column = 0;
  int lines = 1;
  for (std::size_t i = 0; i < titles_.size(); ++i) {
    auto label = std::make_shared<platform::UILabel>(CGRect::make(column * (rowSpace_ + w0) + kMargin, y, w0, h0));
    label->setText(titles_[i]);
    label->setFont(font);
    if (currentSelectedTitle && *currentSelectedTitle == titles_[i]) {
      currentSelectedPosition_ = static_cast<std::int32_t>(i);
      label->setTextColor(highlightColor_);
    } else {
      label->setTextColor(normalColor_);
    }
    labels_.push_back(label);
    addSubview(label);
    if (++column == kColumns) {
      column = 0;
      y = std::trunc(y + h0 + kMargin);
      ++lines;
    }
  }
  const double height = lines * (h0 + kMargin) + kMargin;
  // The height passed in is replaced by the one the rows need.
  setFrame(CGRect::make(frame.minX(), frame.minY(), width, height));
  selectorContainer_ = std::make_shared<ControlContainer>(CGRect::make(0, 0, width, height));
  selectorContainer_->setDelegate(relay_);
  // Added last, so it lies above the labels across the whole grid.
  addSubview(selectorContainer_);
}

void GridContentSelector::setCurrentSelectedPosition(std::int32_t position) {
  // Nothing changes unless both the old and the new position have a label.
  if (position == currentSelectedPosition_ || labels_.empty() || !isLabel(currentSelectedPosition_) ||
      !isLabel(position)) {
    return;
  }
  labels_[currentSelectedPosition_]->setTextColor(normalColor_);
  labels_[position]->setTextColor(highlightColor_);
  currentSelectedPosition_ = position;
}

std::optional<std::string> GridContentSelector::currentSelectedTitle() const {
  // As unsigned, a negative position becomes a huge number, so one comparison covers both ends.
  if (static_cast<std::uint32_t>(currentSelectedPosition_) >= titles_.size()) return std::nullopt;
  return titles_[currentSelectedPosition_];
}

void GridContentSelector::setHighlightColor(const platform::UIColor& color) {
  highlightColor_ = color;
  if (isLabel(currentSelectedPosition_)) labels_[currentSelectedPosition_]->setTextColor(color);
}

void GridContentSelector::setNormalColor(const platform::UIColor& color) {
  normalColor_ = color;
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    if (static_cast<std::int32_t>(i) != currentSelectedPosition_) labels_[i]->setTextColor(color);
  }
}

void GridContentSelector::controlContainerDidClick(ControlContainer& container) {
  const auto touch = container.currentTouchPoint();
  const double w0 = singleBound_.width, h0 = singleBound_.height;
  const double width = bounds().width(), height = bounds().height();
  // Column borders lie midway between labels, so a tap in a gap goes to the nearer one.
  const std::int32_t half = rowSpace_ / 2;

  std::int32_t row;
  if (touch.y < h0 + 18) {
    row = 0;
  } else if (touch.y > height - kMargin - h0 - 6) {
    row = totalLine_ - 1;
  } else {
    row = static_cast<std::int32_t>((touch.y - (h0 + 18)) / (h0 + kMargin)) + 1;
  }
  std::int32_t column;
  if (touch.x < w0 + kMargin + half) {
    column = 0;
  } else if (touch.x > width - kMargin - w0 - half) {
    column = kColumns - 1;
  } else {
    // With the figures 50, 10 and 26, column 0 ends at 73; a tap at 150 gives 77 / 76, cut to 1,
    // plus 1, so column 2.
    column = static_cast<std::int32_t>((touch.x - (w0 + kMargin + half)) / (w0 + rowSpace_)) + 1;
  }
  setCurrentSelectedPosition(row * kColumns + column);
  auto d = delegate();
  // The delegate hears of the standing selection even when the tap did not change it.
  if (d && isLabel(currentSelectedPosition_)) d->gridContentSelector(*this, currentSelectedPosition_);
}

}  // namespace zelvo
