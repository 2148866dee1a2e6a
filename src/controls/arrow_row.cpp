/*
 * Builds and places the two views that profile rows share. The makers give views without frames,
 * so layout has to run with the row's bounds before they show in place.
 */
#include "src/controls/arrow_row.h"

namespace zelvo::arrow_row {

using platform::CGRect;

namespace {
constexpr double kArrowWidth = 7;
constexpr double kArrowHeight = 12;
}  // namespace

std::shared_ptr<platform::UILabel> makeTitle() {
  auto title = std::make_shared<platform::UILabel>();
  title->setFont(platform::UIFont::systemFontOfSize(15));
  return title;
}

std::shared_ptr<platform::UIImageView> makeArrow() {
  return std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed("icon_common_right_arrow"));
}

double layout(const CGRect& bounds, platform::UILabel* title, platform::UIImageView* arrow) {
  // In a 320 by 44 row the arrow starts at 320 - 15 - 7 = 298 and sits 16 down; the x is returned
  // even when there is no arrow.
  const double arrowX = bounds.width() - kSideRoom - kArrowWidth;
  if (arrow) arrow->setFrame(CGRect::make(arrowX, (bounds.height() - kArrowHeight) / 2, kArrowWidth, kArrowHeight));
  if (title) title->setFrame(CGRect::make(kSideRoom, 0, kTitleWidth, bounds.height()));
  return arrowX;
}

}  // namespace zelvo::arrow_row
