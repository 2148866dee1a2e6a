// The problem screen's own zooming picture pager over the navigation controller's view. Row
// pictures open the shared browser instead; the pager answers only a picture that keeps the
// screen as its tap delegate.
#include <any>
#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "src/qa/screens/problem_detail_controller.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kMarkDuration = 0.2;
constexpr double kPictureDuration = 0.3;
// The pictures' tags count from this.
constexpr std::int64_t kFirstPictureTag = 10;
}  // namespace

// Other scroll views report here too, so the tag picks out the pager. The width guard keeps the
// division below from running on zero.
void ProblemDetailController::scrollViewDidEndDecelerating(platform::UIScrollView& scrollView) {
  if (scrollView.tag() != kPagerTag) return;
  const double width = scrollView.bounds().width();
  if (width <= 0) return;
  // Rounds the offset to the nearest page. With a width of 320, an offset of 470 gives floor(310 /
  // 320) + 1 = 1, and 480 gives floor(1) + 1 = 2.
  currentIndex_ = static_cast<std::int64_t>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
}

void ProblemDetailController::tappedWithObject(TapImageView& sender) {
  auto navigation = navigationController();
  if (!scrollPanel_ || !navigation || !sender.superview()) return;
  scrollPanel_->setAlpha(1);
  // Reverses the tag numbering: tag 12 is page 2, which starts two screen widths into the pager.
  currentIndex_ = sender.tag() - kFirstPictureTag;
  // The pointer form of any_cast yields null for another type instead of throwing; tapCell_ then
  // keeps its former value.
  if (const auto* cell = std::any_cast<std::weak_ptr<platform::UITableViewCell>>(&sender.identifier())) tapCell_ = *cell;
  const CGRect start = sender.superview()->convertRectToView(sender.frame(), navigation->view().get());
  const double x = static_cast<double>(currentIndex_) * platform::UIScreen::mainScreen().bounds().width();
  myScrollView_->setContentOffset({x, myScrollView_->contentOffset().y});
  // This empties the pager first, so it has to run before the tapped picture is added.
  addSubImgView();
  auto picture = std::make_shared<ImgScrollView>(CGRect{{x, start.origin.y}, myScrollView_->bounds().size});
  picture->setContentWithFrame(start);
  picture->setImage(sender.image());
  myScrollView_->addSubview(picture);
  picture->setI_delegate(weakAs<ImgScrollViewDelegate>());
  lastImgScrollView_ = picture;
  auto weakSelf = weakAs<ProblemDetailController>();
  // Runs in a later turn of the main loop, after the picture has been added at its start frame.
  // The picture is held strongly until then, the screen weakly.
  platform::RunLoop::main().dispatchAfter(0.0, [weakSelf, picture] {
    if (auto self = weakSelf.lock()) self->setOriginFrame(picture);
  });
}

void ProblemDetailController::addSubImgView() {
  while (!myScrollView_->subviews().empty()) myScrollView_->subviews().back()->removeFromSuperview();
  // With the cell gone or without a picture in it, the pager simply stays empty.
  auto cell = tapCell_.lock();
  auto tapped = cell ? cell->viewWithTag(kPictureTag) : nullptr;
  auto picture = std::dynamic_pointer_cast<platform::UIImageView>(tapped);
  if (!picture || !picture->superview()) return;
  const CGRect start = picture->superview()->convertRectToView(picture->frame(), view().get());
  auto shown = std::make_shared<ImgScrollView>(CGRect{{0, 0}, myScrollView_->bounds().size});
  shown->setContentWithFrame(start);
  shown->setImage(picture->image());
  myScrollView_->addSubview(shown);
  shown->setI_delegate(weakAs<ImgScrollViewDelegate>());
  shown->setAnimationRect();
}

void ProblemDetailController::setOriginFrame(const std::shared_ptr<ImgScrollView>& picture) {
  auto mark = markView_;
  platform::UIView::animateWithDuration(kMarkDuration, [mark] { mark->setAlpha(1); });
  platform::UIView::animateWithDuration(kPictureDuration, [picture] { picture->setAnimationRect(); });
}

void ProblemDetailController::tapImageViewTappedWithObject(ImgScrollView& view) {
  auto picture = view.sharedAs<ImgScrollView>();
  auto mark = markView_;
  auto panel = scrollPanel_;
  // The panel fades only once the first animation has ended, so closing takes 0.3 + 0.3 seconds.
  // The blocks hold the views themselves and need no screen.
  platform::UIView::animateWithDuration(
      kPictureDuration,
      [mark, picture] {
        mark->setAlpha(0);
        picture->rechangeInitRdct();
      },
      [panel](bool) { platform::UIView::animateWithDuration(kPictureDuration, [panel] { panel->setAlpha(0); }); });
}

}  // namespace zelvo
