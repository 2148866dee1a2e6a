/*
 * Centres a title in its view and slides between two arrangements: the title with its arrow, or
 * the title and subtitle side by side. setTitle measures both labels and caches their x positions
 * for both arrangements, and the animate methods only move the labels to those positions. Text
 * must therefore be set before animating, and a frame change runs setTitle again. A second,
 * separate class assembles a plain view with a title label and an arrow image.
 */
#include "src/controls/animated_title_view.h"

#include <cmath>
#include <filesystem>

#include "src/core/model/cg_tool.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;
using platform::UIFont;
using platform::UIImage;
using platform::UILabel;

namespace {

// The scale a resource file names ("x@2x.png"), 1 without one.
double fileScale(const std::filesystem::path& path) {
  auto stem = path.stem().string();
  auto at = stem.rfind('@');
  if (at != std::string::npos && at + 3 == stem.size() && stem[at + 2] == 'x' && stem[at + 1] >= '1' &&
      stem[at + 1] <= '9') {
    return stem[at + 1] - '0';
  }
  return 1;
}

// Direction 1, like any value not listed, leaves the image unrotated.
std::int32_t arrowDegrees(std::int32_t direction) {
  switch (direction) {
    case 0: return 180;
    case 2: return -90;
    case 3: return 90;
    default: return 0;
  }
}

}  // namespace

AnimatedTitleView::AnimatedTitleView() = default;

AnimatedTitleView::AnimatedTitleView(const CGRect& frame)
    : UIView(frame), centerPoint_{frame.size.width / 2, frame.size.height / 2} {}

void AnimatedTitleView::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  // The centre is in the view's own coordinates: a frame of 200 by 44 gives (100, 22) wherever the
  // view sits.
  centerPoint_ = {frame.size.width / 2, frame.size.height / 2};
  // The arguments are copied, as the parameters are taken by value, before setTitle moves them
  // back into the same members. Without any text yet, the call does nothing.
  setTitle(title_, subtitle_);
}

void AnimatedTitleView::setTintColor(std::optional<UIColor> color) {
  UIView::setTintColor(color);
  auto tint = tintColor();
  if (titleView_) titleView_->setTextColor(tint);
  if (subtitleView_) subtitleView_->setTextColor(tint);
  if (!arrowView_) return;
  if (auto image = arrowView_->image()) {
    // Only a template image is drawn in the tint colour.
    arrowView_->setImage(image->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate));
  }
  arrowView_->setTintColor(tint);
}

void AnimatedTitleView::setTitleSize(double size) {
  titleSize_ = size;
  if (title_ && subtitle_) setTitle(title_, subtitle_);
}

void AnimatedTitleView::setTitle(std::optional<std::string> title, std::optional<std::string> subtitle) {
  // With neither text the call changes nothing, so it cannot clear a title already shown.
  if (!title && !subtitle) return;
  title_ = std::move(title);
  subtitle_ = std::move(subtitle);
  if (!titleView_) {
    titleView_ = addSubview<UILabel>();
  }
  if (!subtitleView_) {
    subtitleView_ = addSubview<UILabel>();
  }
  auto font = UIFont::systemFontOfSize(titleSize_);
  auto tint = tintColor();
  for (auto& [label, text] : {std::pair{titleView_, &title_}, std::pair{subtitleView_, &subtitle_}}) {
    label->setFont(font);
    label->setText(*text);
    // The fitted size depends on the font and the text, so both are set first.
    label->sizeToFit();
    label->setTextColor(tint);
  }
  cachedTitleSize_ = titleView_->frame().size;
  cachedSubtitleSize_ = subtitleView_->frame().size;

  auto [cx, cy] = centerPoint_;
  double tw = cachedTitleSize_.width, th = cachedTitleSize_.height;
  double sw = cachedSubtitleSize_.width, sh = cachedSubtitleSize_.height;
  // With the centre at 100, a title 80 wide and a subtitle 30 wide, the title rests at 60 and
  // moves to 100 - 55 = 45. The subtitle rests at 60 + 80 - 30 = 110, ending where the title ends,
  // and moves to 45 + 80 = 125. Side by side they span 45 to 155, centred on 100.
  cachedTitleNormalX_ = std::trunc(cx - tw / 2);
  cachedTitleMovedX_ = std::trunc(cx - (tw + sw) / 2);
  cachedSubtitleNormalX_ = std::trunc(cachedTitleNormalX_ + tw - sw);
  cachedSubtitleMovedX_ = std::trunc(cachedTitleMovedX_ + tw);

  titleView_->setFrame(CGRect::make(cachedTitleNormalX_, cy - th / 2, tw, th).integral());
  subtitleView_->setFrame(CGRect::make(cachedSubtitleNormalX_, cy - sh / 2, sw, sh).integral());
  if (arrowShow_) {
    if (!arrowView_) makeArrow();
    // The arrow's place depends on the title's measured width, so it is set after the caches are
    // filled.
    arrowView_->setFrame(arrowFrame());
  }
  // The subtitle waits unseen over the title's right end until animateShowSubtitle slides it out.
  subtitleView_->setAlpha(0);
}

platform::CGSize AnimatedTitleView::getFitSize() const {
  // The width of the side-by-side arrangement, 80 + 30 = 110 in the example above; the arrow is
  // not included.
  return {cachedTitleSize_.width + cachedSubtitleSize_.width, cachedTitleSize_.height};
}

void AnimatedTitleView::setArrow(bool show) {
  arrowShow_ = show;
  if (show && !arrowView_) makeArrow();
}

void AnimatedTitleView::setArrowDirection(std::int32_t direction) {
  // Kept even without an arrow view, so that one made later starts with the right direction.
  currentDirection_ = direction;
  if (arrowView_) applyArrowImage();
}

void AnimatedTitleView::makeArrow() {
  arrowView_ = std::make_shared<platform::UIImageView>(arrowFrame());
  arrowView_->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  // applyArrowImage writes to arrowView_, so the view has to exist first.
  applyArrowImage();
  addSubview(arrowView_);
}

CGRect AnimatedTitleView::arrowFrame() const {
  // With the centre at 100 and a title 80 wide, x is 148, a gap of 8 after the title's end at 140.
  // Subtracting 4 centres the 8-high arrow vertically.
  return CGRect::make(centerPoint_.x + cachedTitleSize_.width / 2 + 8, centerPoint_.y - 4, 8, 8).integral();
}

// Starts from the theme's unrotated file each time, so successive direction changes do not add up
// their rotations.
void AnimatedTitleView::applyArrowImage() {
  std::shared_ptr<const UIImage> image;
  auto res = Theme::defaultThemeManager().currentThemeRes();
  if (auto path = res ? res->getResPathScale("icon_title_arrow", "png") : std::nullopt) {
    image = UIImage::imageWithContentsOfFile(*path, fileScale(*path));
  }
  image = CGTool::rotateImage(image, arrowDegrees(currentDirection_));
  if (image) image = image->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate);
  arrowView_->setImage(image);
  arrowView_->setTintColor(tintColor());
}

void AnimatedTitleView::animateShowSubtitle() {
  slide(cachedTitleMovedX_, cachedSubtitleMovedX_, 1, 0);
}

void AnimatedTitleView::animateHideSubtitle() {
  slide(cachedTitleNormalX_, cachedSubtitleNormalX_, 0, 1);
}

void AnimatedTitleView::slide(double titleX, double subtitleX, double subtitleAlpha, double arrowAlpha) {
  // The labels and the cached positions come from setTitle; before it there is nothing to move.
  if (!titleView_) return;
  UIView::animateWithDuration(kSlideDuration, [=, this] {
    auto titleFrame = titleView_->frame();
    // Only x changes; the height and vertical place stay as setTitle left them.
    titleFrame.origin.x = titleX;
    titleView_->setFrame(titleFrame);
    auto subtitleFrame = subtitleView_->frame();
    subtitleFrame.origin.x = subtitleX;
    subtitleView_->setFrame(subtitleFrame);
    subtitleView_->setAlpha(subtitleAlpha);
    // The arrow fades opposite to the subtitle because they share space: in the example above the
    // subtitle moves to 125 to 155, over the arrow at 148.
    if (arrowView_) arrowView_->setAlpha(arrowAlpha);
  });
}

BaseNavigationBarTitle::BaseNavigationBarTitle() : view_(std::make_shared<platform::UIView>()) {}

BaseNavigationBarTitle::BaseNavigationBarTitle(const std::string& title, const CGRect& frame)
    : BaseNavigationBarTitle() {
  view_->setFrame(frame);
  subTitle_ = std::make_shared<UILabel>(frame);
  subTitle_->setText(title);
  subTitle_->setContentMode(platform::UIViewContentMode::Center);
  view_->addSubview(subTitle_);
  titleArrow_ = std::make_shared<platform::UIImageView>(UIImage::imageNamed("item_right_arrow"));
  // The arrow is placed from the frame alone, whatever the title's length: a frame of 200 by 44
  // puts it at x 115, y 14, with its lower edge on the bottom.
  titleArrow_->setFrame(CGRect::make(frame.size.width / 2 + 15, frame.size.height - 30, 30, 30));
  view_->addSubview(titleArrow_);
}

}  // namespace zelvo
