/*
 * Builds a tree row from plain views and places them by hand. The content view owns the subviews
 * while the cell keeps weak pointers, so each use locks its pointer and skips a view that is gone.
 * Height and layout depend on each other: getCellHeight measures the text at textWidth() and adds
 * fixed vertical room, and layoutSubviews takes the same room off again to size the label.
 * Changing one without the other would clip or misplace the text.
 */
#include "src/practice/screens/common_study_cell.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/text_measurer.h"
#include "platform/ui/screen.h"

namespace zelvo {

using platform::CGRect;
using platform::UIView;

namespace {
constexpr double kTextFontSize = 15;
constexpr double kTextVerticalRoom = 30;
constexpr double kIconCentreX = 22;
constexpr double kExerMarkSide = 44;
constexpr double kSeparatorLeft = 15;
// Room of the name's column besides the exercise button on the right.
constexpr double kContentWidthRoom = 68;
}  // namespace

CommonStudyCell::CommonStudyCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  auto& content = *contentView();
  auto top = std::make_shared<UIView>();
  auto bottom = std::make_shared<UIView>();
  auto icon = std::make_shared<platform::UIImageView>();
  icon->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  auto mark = std::make_shared<UIView>();
  auto label = std::make_shared<platform::UILabel>();
  label->setFont(platform::UIFont::systemFontOfSize(kTextFontSize));
  label->setNumberOfLines(0);
  auto exer = std::make_shared<platform::UIImageView>();
  exer->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  auto exerMark = std::make_shared<ControlContainer>();
  auto separator = std::make_shared<UIView>();
  // Later subviews draw over earlier ones: the lines go in first so that the icon and dot cover
  // them. Adding the views here also keeps them alive after the local pointers end.
  for (const std::shared_ptr<UIView>& view :
       std::initializer_list<std::shared_ptr<UIView>>{top, bottom, icon, mark, label, exer, exerMark, separator}) {
    content.addSubview(view);
  }
  topSingleLine_ = top;
  bottomSingleLine_ = bottom;
  expandIcon_ = icon;
  expandMark_ = mark;
  contentLabel_ = label;
  exerIcon_ = exer;
  exerIconMark_ = exerMark;
  separator_ = separator;
  contentWidthConstraint_ = platform::UIScreen::mainScreen().bounds().width() - kContentWidthRoom;
  // One physical pixel: at scale 3 this is a third of a point.
  separatorHeightConstraint_ = 1 / platform::UIScreen::mainScreen().scale();
}

void CommonStudyCell::setContentWidthConstraint(double width) {
  contentWidthConstraint_ = width;
  setNeedsLayout();
}

void CommonStudyCell::setSeparatorHeightConstraint(double height) {
  separatorHeightConstraint_ = height;
  setNeedsLayout();
}

void CommonStudyCell::setHighlighted(bool highlighted, bool animated) {
  ZVTableViewCell::setHighlighted(highlighted, animated);
  // Both colours are needed; with either missing, the dot and text keep the colours they have.
  if (!normalColor_ || !highlightColor_) return;
  const platform::UIColor& color = highlighted ? *highlightColor_ : *normalColor_;
  if (auto mark = expandMark_.lock()) mark->layer().setBackgroundColor(color);
  if (auto label = contentLabel_.lock()) label->setTextColor(color);
}

double CommonStudyCell::getCellHeight() const {
  auto label = contentLabel_.lock();
  const std::string text = label ? label->text().value_or("") : "";
  if (text.empty()) return kMinimumHeight;
  // Rounding up keeps the last line from being cut: text 35.2 points tall becomes 36, and with 30
  // of room the row is 66, unless the minimum is larger. The huge height limit lets the text wrap
  // freely.
  const double measured = std::ceil(platform::measureText(text, label->font(), {textWidth(), 99999}).height);
  return std::max(kMinimumHeight, measured + kTextVerticalRoom);
}

void CommonStudyCell::layoutSubviews() {
  ZVTableViewCell::layoutSubviews();
  const CGRect b = contentView()->bounds();
  const double middle = b.height() / 2;
  if (auto icon = expandIcon_.lock()) {
    icon->setFrame(CGRect::make(kIconCentreX - kIconSide / 2, middle - kIconSide / 2, kIconSide, kIconSide));
  }
  if (auto mark = expandMark_.lock()) {
    mark->setFrame(CGRect::make(kIconCentreX - kDotSide / 2, middle - kDotSide / 2, kDotSide, kDotSide));
  }
  // The lines run to the row's middle, behind the icon or the dot.
  constexpr double line = 1;
  // In a row 66 high the upper line covers 0 to 33 and the lower one 33 to 66, so they join in the
  // middle.
  if (auto top = topSingleLine_.lock()) top->setFrame(CGRect::make(kIconCentreX - line / 2, 0, line, middle));
  if (auto bottom = bottomSingleLine_.lock()) {
    bottom->setFrame(CGRect::make(kIconCentreX - line / 2, middle, line, b.height() - middle));
  }
  // A band as tall as the text, in the middle of the row (whose height leaves the room around
  // the text): where the text sits is the same as over the whole row, and the label draws less.
  if (auto label = contentLabel_.lock()) {
    // A 66-point row gives back the measured 36, starting at y 15. The lower bound stops a row
    // under 30 points from getting a negative height.
    const double band = std::max(0.0, b.height() - kTextVerticalRoom);
    label->setFrame(CGRect::make(kTextLeft, (b.height() - band) / 2, textWidth(), band));
  }
  const double markLeft = b.width() - kExerMarkSide - 8;
  if (auto mark = exerIconMark_.lock()) {
    mark->setFrame(CGRect::make(markLeft, middle - kExerMarkSide / 2, kExerMarkSide, kExerMarkSide));
  }
  if (auto exer = exerIcon_.lock()) {
    exer->setFrame(CGRect::make(markLeft + (kExerMarkSide - kIconSide) / 2, middle - kIconSide / 2, kIconSide,
                                kIconSide));
  }
  if (auto separator = separator_.lock()) {
    // Placed up from the bottom edge by its own height, so a thicker separator grows upwards and
    // stays inside the row.
    separator->setFrame(CGRect::make(kSeparatorLeft, b.height() - separatorHeightConstraint_,
                                     b.width() - kSeparatorLeft, separatorHeightConstraint_));
  }
}

}  // namespace zelvo
