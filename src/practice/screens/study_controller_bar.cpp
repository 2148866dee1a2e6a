// The collapsing bar: the chapter strip slides under the tab's own bar as the tree scrolls.
#include <cmath>

#include "src/practice/screens/study_controller.h"

namespace zelvo {

namespace {
// Strip states: fully shown, fully under the bar, in between.
constexpr std::int32_t kShown = 0;
// At either end state a repeated call returns early, so no animation or frame change is started
// again.
constexpr std::int32_t kHidden = 1;
constexpr std::int32_t kMoving = 2;
}  // namespace

// A scale strictly between 0 and 1 is always applied, even when it repeats the last one.
void StudyController::scalingNavigationBar(double scale) {
  if (scale > 0 && scale < 1) {
    currentNavigationBarStatus_ = kMoving;
  } else if (scale == 0) {
    if (currentNavigationBarStatus_ == kShown) return;
    currentNavigationBarStatus_ = kShown;
  } else {
    if (currentNavigationBarStatus_ == kHidden) return;
    currentNavigationBarStatus_ = kHidden;
  }
  currentScale_ = scale;
  // Status and scale are already recorded at this point, so they stay current for modes without a
  // visible strip.
  if (!titlePageControl_ || titlePageControl_->isHidden()) return;
  // At exactly 0.5 the subtitle is hidden; stepNavigationBar draws the line at the same place.
  if (scale > 0.5) {
    navigationTitleView_->animateShowSubtitle();
  } else {
    navigationTitleView_->animateHideSubtitle();
  }
  // With a status bar of 20 and a scale of 0.25 this is 64 - 11 = 53.
  const double y = std::floor(statusBarHeight_ + 44) - scale * kStripHeight;
  // Recorded before the animation ends, so a step taken meanwhile starts from the target.
  currentTitlePageControlY_ = y;
  std::weak_ptr<ScrollTitlePageControl> strip = titlePageControl_;
  platform::UIView::animateWithDuration(kBarAnimationDuration, [strip, y] {
    if (auto view = strip.lock()) {
      auto frame = view->frame();
      frame.origin.y = y;
      view->setFrame(frame);
    }
  });
}

// With a status bar of 20 the limits are 64 and 20. From y = 64 a distance of 11 gives y = 53 and
// a scale of 1 - 33 / 44 = 0.25.
void StudyController::stepNavigationBar(double distance) {
  const double shownY = statusBarHeight_ + 44;
  const double hiddenY = shownY - kStripHeight;
  double y = currentTitlePageControlY_ - distance;
  if (y >= shownY) {
    y = shownY;
    if (currentNavigationBarStatus_ == kShown) return;
    currentNavigationBarStatus_ = kShown;
    currentScale_ = 0;
  } else if (y <= hiddenY) {
    y = hiddenY;
    if (currentNavigationBarStatus_ == kHidden) return;
    currentNavigationBarStatus_ = kHidden;
    currentScale_ = 1;
  } else {
    currentNavigationBarStatus_ = kMoving;
    currentScale_ = 1 - (y - hiddenY) / kStripHeight;
  }
  currentTitlePageControlY_ = y;
  if (!titlePageControl_ || titlePageControl_->isHidden()) return;
  auto frame = titlePageControl_->frame();
  frame.origin.y = y;
  titlePageControl_->setFrame(frame);
  if (y >= shownY - kStripHeight / 2) {
    navigationTitleView_->animateHideSubtitle();
  } else {
    navigationTitleView_->animateShowSubtitle();
  }
}

void StudyController::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  if (!treeView_ || &scrollView != treeView_->tableView().get()) return;
  const auto inset = scrollView.contentInset();
  // At rest the offset is minus the top inset, so this is 0 there: an inset of 108 and an offset
  // of -58 give 50.
  const double moved = scrollView.contentOffset().y + inset.top;
  // The largest offset without overscroll. Past it neither branch runs, so the bounce at the end
  // does not move the strip.
  const double bottomEnd = scrollView.contentSize().height + inset.bottom - scrollView.frame().height();
  if (moved > 0 && scrollView.contentOffset().y < bottomEnd) {
    stepNavigationBar(moved - lastScrollY_);
  } else if (moved <= 0) {
    // At the top or pulled beyond it, the strip returns fully whatever the steps added up to.
    scalingNavigationBar(0);
  }
  lastScrollY_ = moved;
}

void StudyController::changeTitle(const std::string& title, const std::string& subtitle) {
  // "Algebra 1" becomes "Algebra"; a subtitle without a space is kept whole.
  const std::string cut = subtitle.substr(0, subtitle.find(' '));
  navigationTitleView_->setTitle(title, " | " + cut);
  // Measured after the new text is set, as the size depends on it.
  const auto size = navigationTitleView_->getFitSize();
  const double barWidth = customizeNavigationBar_ ? customizeNavigationBar_->frame().width() : view()->bounds().width();
  // Centred in the 44-point bar, hence 22 below the status bar.
  const platform::CGRect frame = platform::CGRect::make(barWidth / 2 - size.width / 2, statusBarHeight_ + 22 - size.height / 2,
                                                        size.width, size.height);
  navigationTitleView_->setFrame(frame.integral());
}

}  // namespace zelvo
