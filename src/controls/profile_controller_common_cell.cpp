/*
 * Creates the row's three views once and places them at each layout pass. The arrow's position is
 * worked out first, because the value label takes whatever width remains between the title column
 * and the arrow.
 */
#include "src/controls/profile_controller_common_cell.h"

#include "src/controls/arrow_row.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UILabel;

namespace {
constexpr std::uint32_t kValueColor = 0xFF999999;
}  // namespace

ProfileControllerCommonCell::ProfileControllerCommonCell(platform::UITableViewCellStyle style,
                                                         std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  auto title = arrow_row::makeTitle();
  auto subTitle = std::make_shared<UILabel>();
  subTitle->setFont(platform::UIFont::systemFontOfSize(14));
  subTitle->setTextColor(ColorTool::colorFromHex(kValueColor));
  subTitle->setTextAlignment(platform::NSTextAlignment::Right);
  auto arrow = arrow_row::makeArrow();
  contentView()->addSubview(title);
  contentView()->addSubview(subTitle);
  contentView()->addSubview(arrow);
  // The members are weak; adding the views to the content view above is what keeps them alive once
  // the constructor returns.
  titleLabel_ = title;
  subTitleLabel_ = subTitle;
  arrow_ = arrow;
}

void ProfileControllerCommonCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect b = contentView()->bounds();
  // Gives back the arrow's left edge, from which the right end of the value is measured.
  const double arrowX = arrow_row::layout(b, titleLabel_.lock().get(), arrow_.lock().get());
  // Without the arrow the value runs to the edge.
  const bool arrowShown = arrow_.lock() && !arrow_.lock()->isHidden();
  const double valueRight = arrowShown ? arrowX - arrow_row::kArrowGap : b.width() - arrow_row::kSideRoom;
  const double valueX = arrow_row::kSideRoom + arrow_row::kTitleWidth;
  // The width is the distance between the two edges, so hiding the arrow widens the value at the
  // next layout pass without moving its left edge.
  if (auto subTitle = subTitleLabel_.lock()) subTitle->setFrame(CGRect::make(valueX, 0, valueRight - valueX, b.height()));
}

}  // namespace zelvo
