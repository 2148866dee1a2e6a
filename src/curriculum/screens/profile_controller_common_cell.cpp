/*
 * Builds a table row from a title, a right-aligned grey value and an arrow, and places them by
 * hand on each layout pass. The constructor gives the views to the content view, and
 * layoutSubviews computes their frames from the constants, the value taking the width left over.
 */
#include "src/curriculum/screens/profile_controller_common_cell.h"

#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UILabel;

namespace {
constexpr double kSideRoom = 15;
constexpr double kArrowWidth = 7;
constexpr double kArrowHeight = 12;
constexpr double kArrowGap = 10;
constexpr double kTitleWidth = 120;
constexpr std::uint32_t kValueColor = 0xFF999999;
}  // namespace

ProfileControllerCommonCell::ProfileControllerCommonCell(platform::UITableViewCellStyle style,
                                                         std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  auto title = std::make_shared<UILabel>();
  title->setFont(platform::UIFont::systemFontOfSize(15));
  auto subTitle = std::make_shared<UILabel>();
  subTitle->setFont(platform::UIFont::systemFontOfSize(14));
  subTitle->setTextColor(ColorTool::colorFromHex(kValueColor));
  subTitle->setTextAlignment(platform::NSTextAlignment::Right);
  auto arrow = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed("icon_common_right_arrow"));
  contentView()->addSubview(title);
  contentView()->addSubview(subTitle);
  contentView()->addSubview(arrow);
  // The members are weak handles; the content view owns the labels and the arrow, so they must be
  // added before the locals go.
  titleLabel_ = title;
  subTitleLabel_ = subTitle;
  arrow_ = arrow;
}

void ProfileControllerCommonCell::layoutSubviews() {
  // The base pass sizes the content view, whose bounds are read next.
  UITableViewCell::layoutSubviews();
  const CGRect b = contentView()->bounds();
  const double arrowX = b.width() - kSideRoom - kArrowWidth;
  if (auto arrow = arrow_.lock()) {
    arrow->setFrame(CGRect::make(arrowX, (b.height() - kArrowHeight) / 2, kArrowWidth, kArrowHeight));
  }
  if (auto title = titleLabel_.lock()) title->setFrame(CGRect::make(kSideRoom, 0, kTitleWidth, b.height()));
  // Without the arrow the value runs to the edge.
  const bool arrowShown = arrow_.lock() && !arrow_.lock()->isHidden();
  // At a width of 320 the arrow starts at 298, so the value spans 135 to 288; with the arrow
  // hidden it reaches 305.
  const double valueRight = arrowShown ? arrowX - kArrowGap : b.width() - kSideRoom;
  const double valueX = kSideRoom + kTitleWidth;
  if (auto subTitle = subTitleLabel_.lock()) subTitle->setFrame(CGRect::make(valueX, 0, valueRight - valueX, b.height()));
}

}  // namespace zelvo
