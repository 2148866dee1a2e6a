/*
 * Builds a fixed-width list of rows once, in the constructor, and lays it centred over a blurred,
 * dimmed picture of the screen when show() is called. A press travels from a row through the relay
 * to the three click handlers, which share one lock and one locked position, and then to the
 * delegate. Closing takes the dialog off its window, which may release it, so code that still
 * touches members after such a call holds a shared reference first.
 */
#include "src/controls/list_selector_dialog.h"

#include "platform/ui/screen.h"
#include "src/controls/overlay_support.h"
#include "src/controls/single_line_view.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIView;

namespace {
constexpr std::uint32_t kWindowColor = 0xFFEBEBEB;
constexpr std::uint32_t kListSelectorDialogTextColor = 0xFF5C5C5C;
constexpr double kListSelectorDialogCornerRadius = 8;
constexpr double kTextInset = 12;
constexpr double kListSelectorDialogCheckSide = 16;
constexpr double kListSelectorDialogBlurRadius = 12;
constexpr double kCoverAlpha = 0.3;
}  // namespace

// The dialog has to be owned by a shared_ptr, because show() and the click paths take a shared
// reference to it.
std::shared_ptr<ListSelectorDialog> ListSelectorDialog::dialogWithItems(const std::vector<std::string>& items,
                                                                        std::int32_t selectedIndex) {
  return std::make_shared<ListSelectorDialog>(items, selectedIndex);
}

ListSelectorDialog::ListSelectorDialog(const std::vector<std::string>& items, std::int32_t selectedIndex)
    : selectedIndex_(selectedIndex), selectedImage_(platform::UIImage::imageNamed("icon_dialog_list_selected")) {
  const CGRect screen = platform::UIScreen::mainScreen().bounds();
  backgroundView_ = addSubview<platform::UIImageView>(screen);
  backgroundCover_ = addSubview<UIView>(screen);

  contentView_ = std::make_shared<UIView>();
  contentWrapperScrollView_ = std::make_shared<platform::UIScrollView>();
  contentWrapperScrollView_->setShowsVerticalScrollIndicator(false);
  contentWrapperScrollView_->setShowsHorizontalScrollIndicator(false);
  contentWrapperScrollView_->setBounces(false);
  contentWrapperScrollView_->setClipsToBounds(true);
  contentWrapperScrollView_->layer().setCornerRadius(kListSelectorDialogCornerRadius);
  contentWrapperScrollView_->layer().setBackgroundColor(ColorTool::colorFromHex(kWindowColor));
  // With no items the wrapper is never added and the cover gets no gesture; the early return comes
  // after all views exist, so show() can still use them.
  if (items.empty()) return;

  itemTitles_ = items;
  buildRows();
  const double listHeight = kRowHeight * static_cast<double>(items.size());
  contentView_->setFrame(CGRect::make(0, 0, kWidth, listHeight));
  contentWrapperScrollView_->addSubview(contentView_);
  // Six rows are exactly 264 high and fit without scrolling. Seven rows are 308 high, so the
  // wrapper stays at 286 and the half-visible seventh row hints that there is more; the list then
  // scrolls by 22.
  if (listHeight > kMaxListHeight) {
    contentWrapperScrollView_->setFrame(CGRect::make(0, 0, kWidth, kScrollingWindowHeight));
    contentWrapperScrollView_->setContentSize(contentView_->frame().size);
  } else {
    contentWrapperScrollView_->setFrame(CGRect::make(0, 0, kWidth, listHeight));
  }
  // Added after the picture and the cover, so the list lies on top of both and the cover takes the
  // taps beside it.
  addSubview(contentWrapperScrollView_);
  UIDataGestureRecognizer::addGestureForView(*backgroundCover_, {}, [this](UIDataGestureRecognizer&) {
    // The window may hold the last reference to the dialog.
    auto keep = sharedAs<UIView>();
    backgroundClick();
  });
}

// Fills the three item vectors in step, so one index finds a row, its label and its check mark.
// The same index is stored in the row as its position and is what the delegate receives.
void ListSelectorDialog::buildRows() {
  const auto lineColor = static_cast<std::uint32_t>(ColorTool::colorToInt(themeColor(ThemeColor::Line)));
  const double checkY = (kRowHeight - kListSelectorDialogCheckSide) / 2;
  for (std::size_t i = 0; i < itemTitles_.size(); ++i) {
    const double y = kRowHeight * static_cast<double>(i);
    auto row = std::make_shared<ControlContainer>(CGRect::make(0, y, kWidth, kRowHeight));
    row->setBackgroundColor(platform::UIColor::whiteColor());
    row->setDelegate(relay_);
    row->setPositionForSuperView(static_cast<std::int64_t>(i));
    auto label = std::make_shared<platform::UILabel>(CGRect::make(kTextInset, 0, kWidth - kTextInset, kRowHeight));
    label->setFont(platform::UIFont::systemFontOfSize(14));
    label->setTextColor(ColorTool::colorFromHex(kListSelectorDialogTextColor));
    label->setText(itemTitles_[i]);
    row->addSubview(label);
    auto check = std::make_shared<platform::UIImageView>(
        CGRect::make(kWidth - kTextInset - kListSelectorDialogCheckSide, checkY, kListSelectorDialogCheckSide, kListSelectorDialogCheckSide));
    check->setImage(selectedImage_);
    // Every row gets a check mark and all but the selected one are hidden. An index that matches
    // no row, such as -1, leaves the list without a mark.
    check->setHidden(static_cast<std::int32_t>(i) != selectedIndex_);
    row->addSubview(check);
    contentView_->addSubview(row);
    // The line sits on the top edge of its row and is added after it, so the row's white
    // background can't cover it. Starting at the second row leaves no line above the list.
    if (i > 0) {
      contentView_->addSubview(
          SingleLineView::separator(CGRect::make(kTextInset, y, kWidth - 2 * kTextInset, 1), true, lineColor));
    }
    itemContainers_.push_back(row);
    itemLabels_.push_back(label);
    itemIndicators_.push_back(check);
  }
}

void ListSelectorDialog::show() {
  auto window = lastWindow();
  if (!window) return;
  const CGRect bounds = window->bounds();
  setFrame(bounds);
  // The picture is taken before the dialog lies on the window.
  backgroundView_->setImage(blurredScreenSnapshot(kListSelectorDialogBlurRadius));
  backgroundCover_->layer().setBackgroundColor(platform::UIColor::blackColor());
  // The alpha is set on a separate cover, not on the dialog, so the list itself stays opaque.
  backgroundCover_->setAlpha(kCoverAlpha);
  // Only the origin changes here; the size is the one the constructor chose. Three rows (250 by
  // 132) in a 375 by 667 window land at 62.5, 267.5.
  const auto size = contentWrapperScrollView_->frame().size;
  contentWrapperScrollView_->setFrame(CGRect::make((bounds.width() - size.width) / 2,
                                                   (bounds.height() - size.height) / 2, size.width, size.height));
  window->addSubview(sharedAs<UIView>());
}

// The first press takes the lock and notes its row. A second finger on another row leaves the
// noted position alone, so its click fails the comparison in controlContainerDidClick.
void ListSelectorDialog::controlContainerWillClick(ControlContainer& item) {
  if (itemClickLock_) return;
  itemClickLock_ = true;
  itemLockedPosition_ = static_cast<std::int32_t>(item.positionForSuperView());
}

void ListSelectorDialog::controlContainerDidClick(ControlContainer& item) {
  const auto position = static_cast<std::int32_t>(item.positionForSuperView());
  auto d = delegate();
  if (!d || position != itemLockedPosition_) return;
  // The delegate may dismiss the dialog inside the call, and the window may hold the last
  // reference; without this one the two writes below would touch a destroyed object.
  auto keep = sharedAs<UIView>();
  d->listSelectorDialog(*this, position);
  itemClickLock_ = false;
  // Row positions start at 0, so -1 matches no row until the next press.
  itemLockedPosition_ = -1;
}

void ListSelectorDialog::controlContainerCancelClick(ControlContainer&) {
  itemClickLock_ = false;
  itemLockedPosition_ = -1;
}

}  // namespace zelvo
