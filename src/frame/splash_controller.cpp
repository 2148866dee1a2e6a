/*
 * Lays the guide's pictures side by side in a paging scroll view and closes the guide when the
 * user pulls past the last one. Layout happens once, in viewDidLoad, so the picture names must be
 * set before the view loads. From then on the scroll callback drives both the page dots and the
 * closing, and finish() is the single way out, also for a guide without pictures.
 */
#include "src/frame/splash_controller.h"

#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image.h"
#include "platform/ui/application.h"
#include "platform/ui/image_view.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr std::uint32_t kPageIndicatorColor = 0xFFDDDDDD;
constexpr std::uint32_t kCurrentPageIndicatorColor = 0x0099FE;

// The name with each "%d" replaced by the page index; the name is never read as a format.
std::string pageImageName(const std::string& name, std::size_t index) {
  std::string result;
  const std::string number = std::to_string(index);
  for (std::size_t i = 0; i < name.size(); ++i) {
    // At a lone "%" in last place compare sees just one character, so it does not match and the
    // sign is copied. With index 1, "a%d_%d" becomes "a1_1"; the extra ++i steps over the "d".
    if (name.compare(i, 2, "%d") == 0) {
      result += number;
      ++i;
    } else {
      result += name[i];
    }
  }
  return result;
}
}  // namespace

SplashController::SplashController(std::vector<std::string> imagesNames) : imagesNames_(std::move(imagesNames)) {}

void SplashController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  setHidesBottomBarWhenPushed(true);
  // Without pictures the scroll view and the page control stay null, and viewDidAppear closes the
  // guide.
  if (imagesNames_.empty()) return;

  scrollView_ = std::make_shared<platform::UIScrollView>(view()->frame());
  scrollView_->setDelegate(weakAs<platform::UIScrollViewDelegate>());
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollViewContentWidth_ = 0;
  const CGRect frame = scrollView_->frame();
  for (std::size_t i = 0; i < imagesNames_.size(); ++i) {
    auto page = std::make_shared<platform::UIImageView>(
        CGRect::make(static_cast<double>(i) * frame.width(), frame.minY(), frame.width(), frame.height()));
    page->setImage(platform::UIImage::imageNamed(pageImageName(imagesNames_[i], i)));
    page->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
    // Each width is cut to whole points before it is added: three pages of 375 give 1125. The sum
    // is both the content width and the end from which scrollViewDidScroll measures the closing
    // pull.
    scrollViewContentWidth_ += static_cast<std::int64_t>(page->frame().width());
    scrollView_->addSubview(page);
  }
  scrollView_->setContentSize({static_cast<double>(scrollViewContentWidth_), view()->frame().height()});
  view()->addSubview(scrollView_);

  // The dots start 25 points above the bottom edge, at y 642 for a frame of height 667 that starts
  // at 0. They belong to the screen's view, not the scroll view, so they stay put while the pages
  // move, and being added last they lie on top.
  pageControl_ = std::make_shared<platform::UIPageControl>(
      CGRect::make(0, frame.minY() + frame.height() - 25, frame.width(), 10));
  pageControl_->setNumberOfPages(static_cast<std::int64_t>(imagesNames_.size()));
  pageControl_->setPageIndicatorTintColor(ColorTool::colorFromHex(kPageIndicatorColor));
  pageControl_->setCurrentPageIndicatorTintColor(ColorTool::colorFromHex(kCurrentPageIndicatorColor));
  view()->addSubview(pageControl_);
}

void SplashController::viewWillAppear(bool animated) {
  BaseThemableController::viewWillAppear(animated);
  platform::UIApplication::sharedApplication().setStatusBarStyle(platform::UIStatusBarStyle::Default, true);
}

void SplashController::viewDidAppear(bool animated) {
  BaseThemableController::viewDidAppear(animated);
  // Without pictures there is nothing to pull: the guide counts as seen and closes once its
  // appearance has ended.
  if (imagesNames_.empty()) {
    auto weak = weakAs<SplashController>();
    platform::RunLoop::main().dispatchAsync([weak] {
      if (auto self = weak.lock()) self->finish();
    });
  }
}

void SplashController::viewWillDisappear(bool animated) {
  BaseThemableController::viewWillDisappear(animated);
  // Sets light content outright; the style from before the guide is not remembered.
  platform::UIApplication::sharedApplication().setStatusBarStyle(platform::UIStatusBarStyle::LightContent, true);
}

void SplashController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  const float offset = static_cast<float>(scrollView.contentOffset().x);
  const float width = static_cast<float>(scrollView.frame().width());
  // Rounding moves the dot at the half-way point: with pages 375 wide, offset 187 is still page 0
  // and 188 is page 1. The width test avoids a division by zero.
  if (pageControl_ && width > 0) pageControl_->setCurrentPage(std::lround(offset / width));
  // The right edge of what is visible, in content coordinates. With three pages of 375 and no
  // inset, the last page rests at offset 750 and reach 1125; the guide closes from offset 790 on,
  // where reach is 1125 + 40.
  const float reach = offset + width - static_cast<float>(scrollView.contentInset().right);
  if (reach >= static_cast<float>(scrollViewContentWidth_) + static_cast<float>(kClosingPull)) finish();
}

void SplashController::finish() {
  // One pull can report many offsets beyond the limit, so the flag is set before the dismissal
  // starts and later calls fall through.
  if (finished_) return;
  finished_ = true;
  ZelvoUserDefaults::setIsFirstTimeVisit(false);
  // Runs after the dismissal. A logged-in user's cover is left alone; otherwise it is taken away,
  // if there is a delegate and it has one.
  dismiss(true, [] {
    if (ZelvoUserDefaults::isLogin()) return;
    auto delegate = ZelvoAppDelegate::getAppDelegate();
    if (delegate && delegate->cover()) delegate->cover()->removeFromSuperview();
  });
}

}  // namespace zelvo
