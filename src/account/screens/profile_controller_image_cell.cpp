/*
 * Builds the avatar row and lays it out from right to left. The shared arrow_row helpers make and
 * place the title and arrow, and the x that their layout returns positions the avatar. The content
 * view owns the subviews, and the cell reaches them through weak pointers.
 */
#include "src/account/screens/profile_controller_image_cell.h"

#include "src/controls/arrow_row.h"
#include "src/core/model/color_tool.h"
#include "src/core/ui/default_avatar.h"

namespace zelvo {

using platform::CGRect;

ProfileControllerImageCell::ProfileControllerImageCell(platform::UITableViewCellStyle style,
                                                       std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  auto title = arrow_row::makeTitle();
  auto image = std::make_shared<platform::UIImageView>(CGRect::make(0, 0, kImageSide, kImageSide));
  // Without clipping, the corner radius would not cut the picture itself to a circle.
  image->setClipsToBounds(true);
  image->layer().setCornerRadius(kImageSide / 2);
  image->layer().setBorderWidth(1);
  image->layer().setBorderColor(ColorTool::colorFromHex(kImageBorderColor));
  auto arrow = arrow_row::makeArrow();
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
  const double arrowX = arrow_row::layout(b, titleLabel_.lock().get(), arrowImage_.lock().get());
  if (auto image = image_.lock()) {
    // The avatar's right edge stays kArrowGap left of the arrow, whatever the row's width.
    const double imageX = arrowX - arrow_row::kArrowGap - kImageSide;
    image->setFrame(CGRect::make(imageX, (b.height() - kImageSide) / 2, kImageSide, kImageSide));
    // Round whatever height the row gives it.
    image->layer().setCornerRadius(image->frame().height() / 2);
    // This runs on every layout pass, once the frame and radius are set.
    showDefaultAvatar(*image);
  }
}

}  // namespace zelvo
