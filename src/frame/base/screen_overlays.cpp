/*
 * Draws what screens lay over their content: a progress box, a dimming view and toasts.
 * ProgressOverlay creates its box on first showing and reuses it; a dismissal runs as a chain of
 * animations, and the box's showings count lets a newer showing cancel the rest of an older chain.
 * ScreenOverlayOperations forwards a screen's calls to that overlay or to the toast helpers. The
 * free functions work on views passed in by the caller and keep no state.
 */
#include "src/frame/base/screen_overlays.h"

#include <cmath>

#include "platform/foundation/json_values.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_toast.h"
#include "platform/ui/window.h"
#include "src/controls/overlay_support.h"
#include "src/controls/toaster.h"
#include "src/core/model/color_tool.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

using platform::CGRect;
using platform::CGSize;
using platform::UIView;

namespace {

constexpr double kStepDuration = 0.2;
constexpr double kResultShown = 0.7;
constexpr double kDimAlpha = 0.7;
constexpr double kBoxAlpha = 0.7;

// Zero without a key window; the boxes below are then centred around the origin.
CGSize keySize() {
  auto key = platform::UIApplication::sharedApplication().keyWindow();
  return key ? key->bounds().size : CGSize{};
}

// The start and end size of the box: 30 x 30 in the middle of the key window, for example at (145,
// 225) in 320 x 480.
CGRect smallBox() {
  CGSize k = keySize();
  return CGRect::make(k.width * 0.5 - 15, k.height * 0.5 - 15, 30, 30);
}

// The full box is 80 wide and 90 high. The spinner or ring takes x from 15 to 65 and y from 10 to
// 60, and the title fills the remaining 30 below it.
CGRect grownBox() {
  CGSize k = keySize();
  return CGRect::make(k.width * 0.5 - 40, k.height * 0.5 - 40, 80, 90);
}

const CGRect kPartShown = CGRect::make(15, 10, 50, 50);
const CGRect kPartGone = CGRect::make(15, 10, 0, 0);

}  // namespace

// Everything starts transparent or at zero size, so that the first showing can grow it from the
// small box.
void ProgressOverlay::makeViews() {
  box_ = std::make_shared<ProgressOverlayView>(smallBox());
  box_->setAlpha(0);
  box_->setBackgroundColor(platform::UIColor::blackColor());
  box_->setClipsToBounds(true);
  box_->layer().setCornerRadius(10);

  auto spinner = SpinnerLayer::layer();
  spinner->setFrame(kPartGone);
  spinner->setStrokeColor(platform::UIColor::whiteColor());
  spinner->setStrokeWidth(5);
  box_->spinner = spinner;

  // The ring lies under the spinner.
  box_->progresser = std::make_shared<CircularProgressBarView>(kPartGone);
  box_->progresser->setProgressBarStyle(CircularProgressBarStyleLoading);
  box_->addSubview(box_->progresser);
  box_->layer().addSublayer(spinner);

  // The spinner has zero size at this point, so the icon starts as a point at (40, 40), the same
  // frame that both show methods give it again.
  CGSize s = spinner->frame().size;
  box_->icon = std::make_shared<platform::UIImageView>(
      CGRect::make((80 - s.width) * 0.5, (80 - s.width) * 0.5, s.width, s.height));
  box_->icon->setAlpha(0);
  box_->addSubview(box_->icon);

  box_->title = std::make_shared<platform::UILabel>(CGRect::make(0, spinner->frame().maxY(), box_->bounds().width(), 40));
  box_->title->setTextColor(platform::UIColor::whiteColor());
  box_->title->setFont(platform::UIFont::systemFontOfSize(13));
  box_->title->setTextAlignment(platform::NSTextAlignment::Center);
  box_->addSubview(box_->title);
}

// Needs box_ to exist. The blocker is added first so that the box lies above it; on later showings
// the same blocker is taken off and put back on the given window, with the frame it got when it
// was made.
void ProgressOverlay::putOnWindow(UIView& window) {
  if (blocker_) {
    blocker_->removeFromSuperview();
  } else {
    auto key = platform::UIApplication::sharedApplication().keyWindow();
    blocker_ = std::make_shared<UIView>(key ? key->frame() : CGRect{});
  }
  window.addSubview(blocker_);
  window.addSubview(box_);
}

void ProgressOverlay::beginShowing() {
  if (!box_) makeViews();
  // A dismissal still in progress compares this count with the one it remembered and stops when
  // they differ.
  ++box_->showings;
  // An ending cut short leaves its fades behind.
  box_->spinner->setOpacity(1);
  box_->icon->setAlpha(0);
}

// Can be called while the box is already up: the views are reused and the title is replaced.
void ProgressOverlay::showWithTitle(const std::string& title) {
  beginShowing();
  box_->progresser->setHidden(true);
  box_->spinner->setHidden(false);
  box_->title->setText(title);
  box_->iconName.clear();
  if (auto window = lastWindow()) putOnWindow(*window);
  box_->spinner->startSpinnerAnimation();
  box_->icon->setFrame(CGRect::make(40, 40, 0, 0));
  auto box = box_;
  UIView::animateWithDuration(kStepDuration, [box] {
    box->setFrame(grownBox());
    box->spinner->setFrame(kPartShown);
    // Set after the spinner's frame, whose lower edge at 10 + 50 = 60 gives the title its
    // position.
    box->title->setFrame(CGRect::make(0, box->spinner->frame().maxY(), box->frame().width(), 30));
    box->setAlpha(kBoxAlpha);
  });
}

// Differs from showWithTitle in showing the ring instead of the spinner and in using the key
// window. Repeated calls update the same box.
void ProgressOverlay::showWithProgress(double progress, const std::string& title) {
  beginShowing();
  box_->progresser->setHidden(false);
  box_->spinner->setHidden(true);
  box_->title->setText(title);
  box_->iconName.clear();
  if (auto key = platform::UIApplication::sharedApplication().keyWindow()) putOnWindow(*key);
  box_->icon->setFrame(CGRect::make(40, 40, 0, 0));
  auto box = box_;
  UIView::animateWithDuration(kStepDuration, [box] {
    box->setFrame(grownBox());
    box->progresser->setFrame(kPartShown);
    box->title->setFrame(CGRect::make(0, box->progresser->frame().maxY(), box->frame().width(), 30));
    box->setAlpha(kBoxAlpha);
  });
  // After the frame: every frame change lays the ring out anew, back at 0.
  box_->progresser->setProgress(progress);
}

// Nothing happens if the box was never shown. Otherwise the icon replaces the spinner in 0.2 s,
// stays for 0.7 s, and the box shrinks and fades in another 0.2 s, about 1.1 s in all.
void ProgressOverlay::dismissWithTitle(const std::string& title, const std::string& imageName) {
  if (!box_) return;
  box_->title->setText(title);
  box_->icon->setImage(platform::UIImage::imageNamed(imageName));
  box_->iconName = imageName;
  // The later steps reach the views, not the screen: they leave the window even when the screen
  // has gone. Weakly, since the box's own layers keep the steps: a box that went with its window
  // is not kept alive by its unfinished animation.
  auto box = box_;
  std::weak_ptr<ProgressOverlayView> weakBox = box_;
  std::weak_ptr<UIView> weakBlocker = blocker_;
  const auto showing = box_->showings;
  UIView::animateWithDuration(
      kStepDuration,
      [box] {
        box->spinner->setOpacity(0);
        box->icon->setAlpha(1);
        box->icon->setFrame(box->spinner->frame());
      },
      [weakBox, weakBlocker, showing](bool) {
        auto box = weakBox.lock();
        // If the dismissal remembered count 1 and a new showing made it 2, the chain ends here and
        // the box stays up for the new showing.
        if (!box || box->showings != showing) return;
        UIView::animateWithDuration(
            kStepDuration, kResultShown, 0,
            [box] {
              box->setAlpha(0);
              box->icon->setAlpha(0);
              box->setFrame(smallBox());
              box->spinner->setFrame(kPartGone);
              box->icon->setFrame(box->spinner->frame());
            },
            [weakBox, weakBlocker, showing](bool) {
              auto box = weakBox.lock();
              // A newer showing uses the same blocker, so it must stay in place then. When the box
              // itself has gone, the blocker is still removed, or it would be left lying on the
              // window.
              if (box && box->showings != showing) return;
              if (auto blocker = weakBlocker.lock()) blocker->removeFromSuperview();
              if (!box) return;
              box->spinner->stopSpinnerAnimation();
              // The box is kept for reuse, so the fade of the first step is undone.
              box->spinner->setOpacity(1);
              box->removeFromSuperview();
            });
      });
}

// Without a screen to show it on, the message is dropped.
void ScreenOverlayOperations::showToastWithMessage(const std::string& message) {
  if (auto* screen = overlayScreen()) showScreenToast(*screen, message, ToastContextPlain);
}

void ScreenOverlayOperations::showPositiveToastWithMessage(const std::string& message) {
  if (auto* screen = overlayScreen()) showScreenToast(*screen, message, ToastContextPositive);
}

void ScreenOverlayOperations::showNegativeToastWithMessage(const std::string& message) {
  if (auto* screen = overlayScreen()) showScreenToast(*screen, message, ToastContextNegative);
}

void ScreenOverlayOperations::showHUDProgressingBar() { showHUDProgressingBarWithTitle(kDefaultProgressTitle); }

void ScreenOverlayOperations::showHUDProgressingBarWithTitle(const std::string& title) {
  screenProgressOverlay().showWithTitle(title);
}

void ScreenOverlayOperations::showHUDProgressingBarWithProgress(double progress, const std::string& title) {
  screenProgressOverlay().showWithProgress(progress, title);
}

void ScreenOverlayOperations::dismissHUDProgressingBarWithFailure(const std::string& title) {
  dismissHUDProgressingBarWithTitle(title, kFailureImageName);
}

void ScreenOverlayOperations::dismissHUDProgressingBarWithSuccess(const std::string& title) {
  dismissHUDProgressingBarWithTitle(title, kSuccessImageName);
}

// Success and failure both end here and differ only in the image name.
void ScreenOverlayOperations::dismissHUDProgressingBarWithTitle(const std::string& title,
                                                                const std::string& imageName) {
  screenProgressOverlay().dismissWithTitle(title, imageName);
}

// The frame is provisional: showDimBackground sets it anew at each showing.
std::shared_ptr<UIView> makeDimBackgroundView() {
  auto dim = std::make_shared<UIView>(platform::UIScreen::mainScreen().bounds());
  dim->setBackgroundColor(platform::UIColor::blackColor());
  return dim;
}

// The view goes into the key window's root view, not into the screen's own, so it can also cover
// the bars around the screen. Without a root view it is not added anywhere.
void showDimBackground(const std::shared_ptr<UIView>& dim, const platform::UIViewController& screen, bool animated,
                       bool underNavigationBar, std::function<void()> completion) {
  if (!dim) return;
  auto key = platform::UIApplication::sharedApplication().keyWindow();
  auto root = key ? key->rootViewController() : nullptr;
  auto rootView = root ? root->view() : nullptr;
  if (underNavigationBar) {
    double barHeight = 0;
    if (auto delegate = ZelvoAppDelegate::getAppDelegate()) {
      if (auto main = delegate->getMainNavigationController()) barHeight = main->navigationBar()->frame().height();
    }
    auto view = screen.viewIfLoaded();
    CGSize size = view ? view->frame().size : CGSize{};
    // With a bar 44 high the dimming starts at y = 64 and leaves the navigation bar uncovered; its
    // size is that of the screen's view, or zero if that is not loaded.
    dim->setFrame(CGRect::make(0, barHeight + 20, size.width, size.height));
  } else {
    dim->setFrame(rootView ? rootView->frame() : CGRect{});
  }
  if (rootView) rootView->addSubview(dim);
  if (!animated) {
    dim->setAlpha(kDimAlpha);
    return;
  }
  // The view is reused and may still have the alpha of an earlier showing, so the fade to 0.7 has
  // to start from 0 explicitly.
  dim->setAlpha(0);
  UIView::animateWithDuration(
      kStepDuration, 0, platform::UIViewAnimationOptionBeginFromCurrentState, [dim] { dim->setAlpha(kDimAlpha); },
      [completion = std::move(completion)](bool finished) {
        // A fade that was interrupted does not report completion.
        if (finished && completion) completion();
      });
}

void dismissDimBackground(const std::shared_ptr<UIView>& dim, bool animated, std::function<void()> completion) {
  if (!dim) return;
  if (!animated) {
    dim->setAlpha(0);
    return;
  }
  // Starting from the current state lets a dismissal during the fade-in continue from the alpha
  // reached so far, without a jump.
  UIView::animateWithDuration(
      kStepDuration, 0, platform::UIViewAnimationOptionBeginFromCurrentState, [dim] { dim->setAlpha(0); },
      [dim, completion = std::move(completion)](bool finished) {
        if (!finished || !completion) return;
        dim->removeFromSuperview();
        completion();
      });
}

// With a visible navigation bar the message is a banner at the top of the screen's view; otherwise
// it is a box that does not depend on that view.
void showScreenToast(platform::UIViewController& screen, const std::string& message, std::int32_t context) {
  auto* navigation = screen.navigationController();
  bool barVisible = navigation && !navigation->isNavigationBarHidden();
  if (barVisible) {
    Toaster::makeToastWithStyle(ToastStyleBanner, context, message)->showFor(*screen.view(), kToastAlignTop);
  } else {
    Toaster::makeToastWithStyle(ToastStyleBox, context, message)->show();
  }
}

CGSize sizeForString(const std::string& text, const platform::UIFont& font, CGSize size,
                     platform::NSLineBreakMode lineBreakMode) {
  CGSize measured = platform::measureText(text, font, size, 0, lineBreakMode);
  // Rounds up to whole points so that the text is not cut off. The cast to float first removes
  // tiny double errors: 20.0000000001 becomes 20 and stays 20, where rounding up the double would
  // give 21.
  return {std::ceil(static_cast<float>(measured.width)), std::ceil(static_cast<float>(measured.height))};
}

// Colours are taken only from numeric options; missing or other values leave the label's defaults.
std::shared_ptr<platform::UILabel> makeOptionToastLabel(const std::string& message, const nlohmann::json& options,
                                                        CGSize room) {
  auto label = std::make_shared<platform::UILabel>();
  if (options.is_object()) {
    auto background = options.find(platform::kNotificationToastBackgroundColorKey);
    if (background != options.end() && background->is_number()) {
      // Read as a 64-bit number and then cut to its low 32 bits, so a colour with the top bit set
      // is kept whether it was stored as positive or negative.
      label->setBackgroundColor(ColorTool::colorFromHex(static_cast<std::uint32_t>(platform::longLongValue(*background))));
    }
    auto text = options.find(platform::kNotificationToastTextColorKey);
    if (text != options.end() && text->is_number()) {
      label->setTextColor(ColorTool::colorFromHex(static_cast<std::uint32_t>(platform::longLongValue(*text))));
    }
  }
  // Text may take up to 80% of the room, 256 x 384 in a room of 320 x 480. A text measured at 100
  // x 17 gives a label of 135 x 47 with a corner radius of 23.5, which makes the ends fully round.
  // The radius is read from the frame, so the frame must be set first.
  CGSize size = sizeForString(message, label->font(), {room.width * 0.8, room.height * 0.8}, label->lineBreakMode());
  label->setFrame(CGRect::make(0, 0, size.width + 35, size.height + 30));
  label->setTextAlignment(platform::NSTextAlignment::Center);
  label->setClipsToBounds(true);
  label->layer().setCornerRadius(label->frame().height() / 2);
  label->setText(message);
  return label;
}

// The room only limits the text size; the position comes from the window, centred across it and
// lifted from its lower edge. Without a window nothing is shown.
void showOptionToastOnLastWindow(const std::string& message, const nlohmann::json& options, CGSize room) {
  auto window = lastWindow();
  if (!window) return;
  CGRect b = window->bounds();
  platform::showToastView(*window, makeOptionToastLabel(message, options, room), kOptionToastDuration,
                          {b.width() * 0.5, b.height() - kOptionToastLift});
}

}  // namespace zelvo
