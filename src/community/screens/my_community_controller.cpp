/*
 * Builds a title strip over a white paging area with no pages in it, and keeps the two in step in
 * one direction: scrolling moves the strip. loadView creates both views and paints the strip from
 * the current theme, and later theme changes repaint it through the same
 * ForumTraceController::paintStrip. Pulling the area far enough to the right dismisses the screen
 * once.
 */
#include "src/community/screens/my_community_controller.h"

#include <cmath>

#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "src/community/screens/forum_trace_controller.h"
#include "src/core/model/system_tool.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

using platform::CGRect;

ZELVO_SCREEN(MyCommunityController)

void MyCommunityController::loadView() {
  BaseThemableController::loadView();
  auto self = sharedAs<MyCommunityController>();
  const double width = view()->bounds().width();
  titlePageControl_ = std::make_shared<TitlePageControl>(std::vector<std::string>{"我的提问", "我的回答", "我的消息"},
                                                         CGRect::make(0, 0, width, kStripHeight));
  // Without a current theme the strip keeps its own colours until reloadThemableResource runs.
  if (auto res = Theme::defaultThemeManager().currentThemeRes()) ForumTraceController::paintStrip(*titlePageControl_, *res);
  titlePageControl_->setDelegate(std::weak_ptr<TitlePageControlDelegate>(self));
  view()->addSubview(titlePageControl_);

  auto window = platform::UIApplication::sharedApplication().keyWindow();
  // The area is measured from the window, with the view's height as a fallback when there is no
  // key window.
  const double windowHeight = window ? window->bounds().height() : view()->bounds().height();
  auto* navigation = navigationController();
  const CGRect bar = navigation ? navigation->navigationBar()->frame() : CGRect{};
  scrollView_ = std::make_shared<platform::UIScrollView>(
      CGRect::make(0, kStripHeight, width, windowHeight - bar.minY() - bar.height() - kStripHeight));
  scrollView_->setPagingEnabled(true);
  scrollView_->setBackgroundColor(platform::UIColor::whiteColor());
  scrollView_->setDelegate(std::weak_ptr<platform::UIScrollViewDelegate>(self));
  view()->addSubview(scrollView_);
}

void MyCommunityController::reloadThemableResource(ThemeRes& res) {
  ForumTraceController::paintStrip(*titlePageControl_, res);
}

void MyCommunityController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  const double width = scrollView.frame().width();
  // A width of 0 would divide by zero; the strip then stays where it is.
  if (width > 0) {
    titlePageControl_->switchToPosition(
        static_cast<std::int64_t>(std::floor((scrollView.contentOffset().x + width / 2) / width)));
  }
  // The flag is set before dismiss, so the scroll steps that follow the same pull cannot dismiss
  // again.
  if (!closingByPull_ && scrollView.contentOffset().x < -ForumTraceController::kClosingPull &&
      !SystemTool::getCurrentModelName().starts_with("iPhone3")) {
    closingByPull_ = true;
    dismiss(true);
  }
}

}  // namespace zelvo
