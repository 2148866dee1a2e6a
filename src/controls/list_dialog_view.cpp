/*
 * Builds a panel of a title bar and equal rows, adds up its height, centres it in the key window
 * and surrounds it with four clear covers that catch taps outside it. Showing puts the panel into
 * a container, or into a scroll view when it is taller than the screen, and starts the zoom-in;
 * dismissing zooms out and detaches everything afterwards. The delegate hears of each start at
 * once and of each end after kAnimationDuration. Presses on rows and on the close button pass
 * through a lock that lets one control at a time complete a click.
 */
#include "src/controls/list_dialog_view.h"

#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"
#include "src/controls/overlay_support.h"
#include "src/controls/single_line_view.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CAMediaTimingFunction;
using platform::CGRect;
using platform::UIView;

namespace {
constexpr std::uint32_t kTitleBarColor = 0x99FE;
constexpr std::uint32_t kRowTextColor = 0xFF555555;
constexpr std::uint32_t kListDialogLineColor = 0xFFDDDDDD;
constexpr std::uint32_t kPanelColor = 0xFF999999;
constexpr std::uint32_t kListDialogBackgroundColor = 0x77000000;
constexpr double kListDialogCornerRadius = 10;
constexpr double kScrollInset = 25;
}  // namespace

ListDialogView::ListDialogView(const std::vector<std::string>& items, const std::optional<std::string>& title)
    : items_(items) {
  buildTitleBar(title);
  double y = std::floor(kTitleHeight);
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto row = std::make_shared<ControlContainer>(CGRect::make(0, y, kWidth, kRowHeight));
    // The row's index in items, later reported to the delegate. The close button shares this
    // number space, so kCloseButtonPosition must not equal a row index.
    row->setPositionForSuperView(static_cast<std::int64_t>(i));
    row->setDelegate(relay_);
    row->setBackgroundColor(platform::UIColor::whiteColor());
    auto label = std::make_shared<platform::UILabel>(CGRect::make(0, 0, kWidth, kRowHeight));
    label->setTextAlignment(platform::NSTextAlignment::Center);
    label->setTextColor(ColorTool::colorFromHex(kRowTextColor));
    label->setText(items[i]);
    row->addSubview(label);
    addSubview(row);
    rows_.push_back(row);
    // Added after its row so that it draws over the row's top edge. The first one divides the
    // title bar from the list.
    addSubview(SingleLineView::separator(CGRect::make(0, y, kWidth, 1), true, kListDialogLineColor));
    y = std::floor(y + kRowHeight);
  }

  const CGRect window = keyWindowBounds();
  const double height = y;
  // Possible only now that the rows have given the height: 300 in a window 800 high puts the panel
  // at y 250.
  setFrame(CGRect::make((window.width() - kWidth) / 2, (window.height() - height) / 2, kWidth, height));
  layer().setCornerRadius(kListDialogCornerRadius);
  setClipsToBounds(true);
  setBackgroundColor(ColorTool::colorFromHex(kPanelColor));
  // Has to run after the panel is centred, since the covers are measured from its frame, and
  // before the scroll branch, which moves that frame and needs container_.
  buildCovers(window);

  const double screenHeight = platform::UIScreen::mainScreen().bounds().height();
  if (height > screenHeight) {
    // Takes the panel's centred x before setFrame below resets it to 0, as the panel's frame is
    // then relative to the scroll view.
    scrollView_ = std::make_shared<platform::UIScrollView>(CGRect::make(frame().minX(), 0, kWidth, screenHeight));
    // A panel 900 high gives content 950 high; with the panel at y 25, that leaves 25 points free
    // at either end.
    scrollView_->setContentSize({kWidth, height + 2 * kScrollInset});
    scrollView_->setShowsVerticalScrollIndicator(false);
    setFrame(CGRect::make(0, kScrollInset, kWidth, height));
    container_->insertSubview(scrollView_, 0);
  }
}

void ListDialogView::buildTitleBar(const std::optional<std::string>& title) {
  titleLabel_ = std::make_shared<platform::UILabel>(CGRect::make(0, 0, kWidth, kTitleHeight));
  titleLabel_->setTextAlignment(platform::NSTextAlignment::Center);
  titleLabel_->setText(title);
  titleLabel_->setTextColor(platform::UIColor::whiteColor());
  titleLabel_->setFont(platform::UIFont::systemFontOfSize(15));
  titleLabel_->setBackgroundColor(ColorTool::colorFromHex(kTitleBarColor));

  const double side = std::floor(kTitleHeight - 10);
  closeButton_ = std::make_shared<ControlContainer>(CGRect::make(kWidth - side - 5, 5, side, side));
  // Halves are cut to whole points: a side of 30 gives an icon of 15 and an inset of 7.
  const double iconSide = std::floor(side / 2);
  const double inset = std::floor((side - iconSide) / 2);
  auto icon = std::make_shared<platform::UIImageView>(CGRect::make(inset, inset, iconSide, iconSide));
  icon->setImage(platform::UIImage::imageNamed("paint_close_button_day"));
  closeButton_->addSubview(icon);
  closeButton_->setPositionForSuperView(kCloseButtonPosition);
  closeButton_->setDelegate(relay_);
  addSubview(titleLabel_);
  // Added after the title label, which spans the full width, so that the button lies on top.
  addSubview(closeButton_);
}

void ListDialogView::buildCovers(const CGRect& window) {
  const CGRect panel = frame();
  const double margin = (window.width() - kWidth) / 2;
  topCover_ = std::make_shared<UIView>(CGRect::make(0, 0, window.width(), panel.minY()));
  // Its height is the room above the panel, which equals the room below because the panel is
  // centred. A panel 300 high in an 800-high window gives covers from 0 to 250 and from 550 to
  // 800.
  bottomCover_ = std::make_shared<UIView>(CGRect::make(0, panel.maxY(), window.width(), panel.minY()));
  leftCover_ = std::make_shared<UIView>(CGRect::make(0, panel.minY(), margin, panel.height()));
  rightCover_ = std::make_shared<UIView>(CGRect::make(panel.maxX(), panel.minY(), margin, panel.height()));
  container_ = std::make_shared<UIView>(CGRect::make(0, 0, window.width(), window.height()));
  background_ = std::make_shared<UIView>(container_->frame());
  background_->setBackgroundColor(ColorTool::colorFromHex(kListDialogBackgroundColor));
  background_->setAlpha(0);
  // No owner to watch: the covers live in the container, which only the dialog holds, and the
  // window too while the dialog lies in it.
  for (auto& cover : {topCover_, leftCover_, rightCover_, bottomCover_}) {
    cover->setBackgroundColor(platform::UIColor::clearColor());
    UIDataGestureRecognizer::addGestureForView(*cover, {}, [this](UIDataGestureRecognizer&) { coverClick(); });
    container_->addSubview(cover);
  }
}

// The scroll view exists just for panels taller than the screen; otherwise the panel goes straight
// into the container.
UIView& ListDialogView::panelHolder() const { return scrollView_ ? *scrollView_ : *container_; }

void ListDialogView::show() {
  tell(&ListDialogViewDelegate::listDialogWillShow);
  auto window = lastWindow();
  // With no window the call ends here: the will-show notice has gone out and no did-show follows.
  if (!window) return;
  auto& holder = panelHolder();
  if (scrollView_) {
    holder.addSubview(sharedAs<UIView>());
  } else {
    holder.insertSubview(sharedAs<UIView>(), 0);  // below the covers
  }
  // Undoes the zero alpha that an earlier dismiss leaves, so the same dialog can be shown again.
  setAlpha(1);
  zoomInOverlay(*window, *background_, *container_, true);
  // A weak reference, so the pending callback does not keep the dialog alive. `this` is used only
  // after the lock succeeds.
  auto self = weakAs<UIResponder>();
  platform::RunLoop::main().dispatchAfter(kAnimationDuration, [this, self] {
    auto keep = self.lock();
    if (!keep) return;
    layer().setOpacity(1);
    tell(&ListDialogViewDelegate::listDialogDidShow);
  });
}

void ListDialogView::dismiss() {
  tell(&ListDialogViewDelegate::listDialogWillDismiss);
  // The zoom-out and the delayed block below use the same duration, so the views are detached when
  // the animation is due to end.
  zoomOutOverlay(*background_, *container_, kAnimationDuration, CAMediaTimingFunction::Name::EaseOut, true);
  auto self = weakAs<UIResponder>();
  platform::RunLoop::main().dispatchAfter(kAnimationDuration, [this, self] {
    // The window may hold the last reference, through the container: keep the dialog to the end.
    auto keep = self.lock();
    if (!keep) return;
    setAlpha(0);
    background_->removeFromSuperview();
    container_->removeFromSuperview();
    removeFromSuperview();
    // Sent last, when the panel, container and background have been taken off the screen.
    tell(&ListDialogViewDelegate::listDialogDidDismiss);
  });
}

void ListDialogView::controlContainerWillClick(ControlContainer& item) {
  // The first press takes the lock and records its position; a second finger on another control
  // changes nothing.
  if (itemClickLock_) return;
  itemClickLock_ = true;
  itemClickLockPosition_ = item.positionForSuperView();
}

// A press that ends without a click must free the lock, or later presses would be ignored.
void ListDialogView::controlContainerCancelClick(ControlContainer&) { itemClickLock_ = false; }

void ListDialogView::controlContainerDidClick(ControlContainer& item) {
  const std::int64_t position = item.positionForSuperView();
  // If row 2 is pressed and then row 5 as well, the lock stays with 2: a click from 5 is dropped
  // and one from 2 goes through.
  if (!itemClickLock_ || position != itemClickLockPosition_) return;
  // The delegate may release the dialog during its call, and this reference keeps it alive until
  // the lock is freed at the end.
  auto keep = sharedAs<ListDialogView>();
  auto d = delegate();
  if (position == kCloseButtonPosition) {
    // A delegate that implements the title button call takes over closing; otherwise the dialog
    // dismisses itself. A row click just reports its position and leaves the dialog open.
    if (d && d->implementsListDialogDidClickTitleButton()) {
      d->listDialogDidClickTitleButton(*this);
    } else {
      dismiss();
    }
  } else if (d) {
    d->listDialog(*this, position);
  }
  itemClickLock_ = false;
}

// Shared by the four show and dismiss notices, passed as member pointers. The locked pointer keeps
// the delegate alive during the call, and without a delegate nothing is sent.
void ListDialogView::tell(void (ListDialogViewDelegate::*call)(ListDialogView&)) {
  if (auto d = delegate()) ((*d).*call)(*this);
}

}  // namespace zelvo
