/*
 * Builds a table row with a title on the left and, on the right, a round bordered picture followed
 * by an arrow. The constructor makes the views once and hands them to the content view; the
 * members hold them weakly, so layoutSubviews locks each before placing it and skips one that is
 * gone.
 */
#include "src/account/profile_controller_image_cell.h"

#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kSideRoom = 15;
constexpr double kArrowWidth = 7;
constexpr double kArrowHeight = 12;
constexpr double kArrowGap = 10;
constexpr double kTitleWidth = 120;
}  // namespace

ProfileControllerImageCell::ProfileControllerImageCell(platform::UITableViewCellStyle style,
                                                       std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  auto title = std::make_shared<platform::UILabel>();
  title->setFont(platform::UIFont::systemFontOfSize(15));
  auto image = std::make_shared<platform::UIImageView>(CGRect::make(0, 0, kImageSide, kImageSide));
  image->setClipsToBounds(true);
  // Half the side as radius makes the square a circle.
  image->layer().setCornerRadius(kImageSide / 2);
  image->layer().setBorderWidth(1);
  image->layer().setBorderColor(ColorTool::colorFromHex(kImageBorderColor));
  auto arrow = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed("icon_common_right_arrow"));
  contentView()->addSubview(title);
  contentView()->addSubview(image);
  contentView()->addSubview(arrow);
  titleLabel_ = title;
  image_ = image;
  arrowImage_ = arrow;
}

void ProfileControllerImageCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect b = contentView()->bounds();
  // Placed from the right edge inwards, so the picture's place follows from the arrow's: in a
  // content view 320 wide the arrow starts at 320 - 15 - 7 = 298 and the picture ends at 298 - 10
  // = 288.
  const double arrowX = b.width() - kSideRoom - kArrowWidth;
  if (auto arrow = arrowImage_.lock()) {
    arrow->setFrame(CGRect::make(arrowX, (b.height() - kArrowHeight) / 2, kArrowWidth, kArrowHeight));
  }
  if (auto title = titleLabel_.lock()) title->setFrame(CGRect::make(kSideRoom, 0, kTitleWidth, b.height()));
  if (auto image = image_.lock()) {
    image->setFrame(CGRect::make(arrowX - kArrowGap - kImageSide, (b.height() - kImageSide) / 2, kImageSide, kImageSide));
    // Round whatever height the row gives it.
    image->layer().setCornerRadius(image->frame().height() / 2);
  }
}

}  // namespace zelvo
