/*
 * Stacks a placeholder picture, a carousel and page dots in one table cell and derives the cell's
 * height from the picture's proportions.
 */
#include "src/practice/screens/study_banner_cell.h"

#include "platform/ui/screen.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr const char* kPlaceholder = "banner_placeholder";
}  // namespace

StudyBannerCell::StudyBannerCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  auto& content = *contentView();
  // The order of adding is the stacking order: the picture lies lowest, the carousel covers it and
  // the dots stay on top.
  auto holder = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed(kPlaceholder));
  holder->setContentMode(platform::UIViewContentMode::ScaleToFill);
  content.addSubview(holder);
  auto carousel = content.addSubview<CycleScrollView>();
  auto dots = content.addSubview<platform::UIPageControl>();
  holder_ = holder;
  cycleScrollView_ = carousel;
  pageControl_ = dots;
}

double StudyBannerCell::bannerHeight() {
  const double width = platform::UIScreen::mainScreen().bounds().width();
  auto placeholder = platform::UIImage::imageNamed(kPlaceholder);
  // A missing picture or one without width gives height 0 and avoids a division by zero. A 640 by
  // 260 picture on a screen 320 wide gives 130.
  if (!placeholder || placeholder->size().width <= 0) return 0;
  return width * placeholder->size().height / placeholder->size().width;
}

void StudyBannerCell::layoutSubviews() {
  ZVTableViewCell::layoutSubviews();
  const CGRect b = contentView()->bounds();
  if (auto holder = holder_.lock()) holder->setFrame(b);
  if (auto carousel = cycleScrollView_.lock()) carousel->setFrame(b);
  if (auto dots = pageControl_.lock()) {
    // In a cell 130 high the dots take the strip from 110 to 130.
    dots->setFrame(CGRect::make(0, b.height() - kPageControlHeight, b.width(), kPageControlHeight));
  }
}

}  // namespace zelvo
