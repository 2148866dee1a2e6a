/*
 * Builds the whole panel once in the constructor, then puts it into the window and takes it out
 * again on show and dismiss. Cells and buttons are the same kind of control and report through one
 * relay to controlContainerDidClick, which tells them apart by their sign. Four clear covers fill
 * the window around the panel and turn a tap there into dismiss. Both show and dismiss tell the
 * delegate at once, start a zoom and finish in a delayed block. A null container_ marks a grid
 * made without items, and both methods check for it.
 */
#include "src/controls/grid_layout_view.h"

#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"
#include "src/controls/overlay_support.h"
#include "src/controls/single_line_view.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CAMediaTimingFunction;
using platform::CGRect;
using platform::UIView;

namespace {
constexpr double kIconInset = 14;
constexpr double kIconSide = 42;
constexpr double kLabelHeight = 20;
constexpr std::uint32_t kLabelColor = 0xFF555555;
constexpr std::uint32_t kLineColor = 0xFFDDDDDD;
constexpr std::uint32_t kBackgroundColor = 0x77000000;
constexpr double kCornerRadius = 6;
}  // namespace

// The order matters: the cells and buttons fix the height, the height and the window fix the
// frame, and the covers are cut from that frame.
GridLayoutView::GridLayoutView(std::vector<RollItem> items, std::int32_t style, CustomizeBlock customize,
                               const std::vector<std::string>& buttonTitles)
    : items_(std::move(items)) {
  if (items_.empty()) return;
  double cellHeight = kIconInset;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto cell = std::make_shared<ControlContainer>();
    cell->setDelegate(relay_);
    cell->setPositionForSuperView(static_cast<std::int64_t>(i));
    cell->setSign("item");
    // Starts afresh for each cell, since it grows below. The style is the same for all, so every
    // cell ends equally tall: 56 with an icon, 53 with a label, 95 with both. The last value then
    // serves for the whole grid after the loop.
    cellHeight = kIconInset;
    std::shared_ptr<platform::UIImageView> icon;
    std::shared_ptr<platform::UILabel> label;
    if (style & GridLayoutViewStyleIcon) {
      icon = std::make_shared<platform::UIImageView>(CGRect::make(kIconInset, kIconInset, kIconSide, kIconSide));
      if (auto& name = items_[i].iconName()) icon->setImage(platform::UIImage::imageNamed(*name));
      icon->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
      cell->addSubview(icon);
      cellHeight = kIconSide + kIconInset;
    }
    if (style & GridLayoutViewStyleLabel) {
      label = std::make_shared<platform::UILabel>(CGRect::make(0, cellHeight + 5, kCellWidth, kLabelHeight));
      if (auto* text = items_[i].labelText()) label->setText(*text);
      label->setTextAlignment(platform::NSTextAlignment::Center);
      label->setFont(platform::UIFont::systemFontOfSize(14));
      label->setTextColor(ColorTool::colorFromHex(kLabelColor));
      cell->addSubview(label);
      // The 39 is the gap of 5 above the label, its height of 20 and 14 left free below it.
      cellHeight += 39;
    }
    // The remainder gives the column and the whole division the row: with icon and label, index 5
    // lands at x 70, y 95.
    cell->setFrame(CGRect::make(static_cast<double>(i % 4) * kCellWidth, cellHeight * static_cast<double>(i / 4),
                                kCellWidth, cellHeight));
    itemViews_.push_back(cell);
    addSubview(cell);
    // A pointer is null for a part the style left out. The panel's own frame is set only after the
    // loop, so the block cannot rely on it.
    if (customize) customize(icon.get(), label.get(), static_cast<std::int64_t>(i));
  }
  // A started row counts as a whole one: five entries of height 95 take two rows, 190.
  const double gridHeight = std::floor(cellHeight * std::ceil(static_cast<double>(items_.size()) / 4));
  double height = gridHeight;
  if ((style & GridLayoutViewStyleButtons) && !buttonTitles.empty()) {
    buildButtonRow(buttonTitles, gridHeight);
    height += kButtonHeight;
  }

  const CGRect window = keyWindowBounds();
  setFrame(CGRect::make((window.width() - kPanelWidth) / 2, (window.height() - height) / 2, kPanelWidth, height));
  setBackgroundColor(platform::UIColor::whiteColor());
  layer().setCornerRadius(kCornerRadius);
  setClipsToBounds(true);
  buildCovers(window.width(), window.height());
}

void GridLayoutView::buildButtonRow(const std::vector<std::string>& titles, double y) {
  addSubview(SingleLineView::separator(CGRect::make(0, y, kPanelWidth, 1), true, kLineColor));
  // Rounded down to whole points: three titles get 93 each and leave one point free at the right.
  const double width = std::floor(kPanelWidth / static_cast<double>(titles.size()));
  for (std::size_t j = 0; j < titles.size(); ++j) {
    auto button = std::make_shared<ControlContainer>(CGRect::make(width * static_cast<double>(j), y, width, kButtonHeight));
    button->setDelegate(relay_);
    button->setPositionForSuperView(static_cast<std::int64_t>(j));
    // Positions start at 0 for cells and buttons alike, so only the sign tells a button from an
    // item.
    button->setSign("button");
    auto label = std::make_shared<platform::UILabel>(CGRect::make(0, 0, width, kButtonHeight));
    label->setTextAlignment(platform::NSTextAlignment::Center);
    label->setText(titles[j]);
    button->addSubview(label);
    buttonViews_.push_back(button);
    addSubview(button);
    // Lines stand between buttons, with none after the last.
    if (j + 1 < titles.size()) {
      addSubview(
          SingleLineView::separator(CGRect::make(width * static_cast<double>(j + 1), y, 1, kButtonHeight), false, kLineColor));
    }
  }
}

// Needs the panel's final frame. In a window of 375 by 667, a panel 190 high starts at y 238.5, so
// the top and bottom covers are 238.5 high and the side ones 47.5 wide.
void GridLayoutView::buildCovers(double windowWidth, double windowHeight) {
  const CGRect panel = frame();
  topCover_ = std::make_shared<UIView>(CGRect::make(0, 0, windowWidth, panel.minY()));
  // The panel is centred, so the space below it equals the space above and the top height serves
  // again.
  bottomCover_ = std::make_shared<UIView>(CGRect::make(0, panel.maxY(), windowWidth, topCover_->frame().height()));
  leftCover_ = std::make_shared<UIView>(
      CGRect::make(0, topCover_->frame().height(), (windowWidth - kPanelWidth) / 2, panel.height()));
  rightCover_ = std::make_shared<UIView>(CGRect::make(panel.maxX(), leftCover_->frame().minY(),
                                                      leftCover_->frame().width(), leftCover_->frame().height()));
  container_ = std::make_shared<UIView>(CGRect::make(0, 0, windowWidth, windowHeight));
  // Carries the dark colour and is not added to the container here; show hands both to the zoom.
  background_ = std::make_shared<UIView>(container_->frame());
  background_->setBackgroundColor(ColorTool::colorFromHex(kBackgroundColor));
  background_->setAlpha(0);
  // No owner to watch: the covers live in the container, which only the grid holds, and the
  // window too while the grid lies in it.
  for (auto* cover : {topCover_.get(), leftCover_.get(), rightCover_.get(), bottomCover_.get()}) {
    cover->setBackgroundColor(platform::UIColor::clearColor());
    UIDataGestureRecognizer::addGestureForView(*cover, {}, [this](UIDataGestureRecognizer&) { coverClick(); });
  }
  for (auto& cover : {topCover_, leftCover_, rightCover_, bottomCover_}) container_->addSubview(cover);
}

void GridLayoutView::show() {
  tell(&GridLayoutViewDelegate::gridLayoutViewWillShow);
  // A grid without entries shows nothing, but its delegate hears both ends all the same.
  if (container_) {
    auto window = platform::UIApplication::sharedApplication().keyWindow();
    if (!window) return;
    // From here the container holds the grid and the grid holds the container, until the removal
    // at the end of dismiss opens that ring.
    container_->addSubview(sharedAs<UIView>());
    layer().removeAllAnimations();
    zoomInOverlay(*window, *background_, *container_, false);
  }
  auto self = weakAs<UIResponder>();
  // The weak reference lets the grid go away during the wait, so its members are touched only
  // after the lock succeeds.
  platform::RunLoop::main().dispatchAfter(kAnimationDuration, [this, self] {
    auto keep = self.lock();
    if (!keep) return;
    // An earlier dismissal left the container at alpha 0; this makes sure that a grid shown again
    // ends up opaque.
    if (container_) container_->layer().setOpacity(1);
    tell(&GridLayoutViewDelegate::gridLayoutViewDidShow);
  });
}

void GridLayoutView::dismiss() {
  tell(&GridLayoutViewDelegate::gridLayoutViewWillDismiss);
  if (container_) {
    // The zoom takes 0.15 s, less than the wait of 0.2 s below, so its time is up before the views
    // are removed.
    zoomOutOverlay(*background_, *container_, kDismissZoomDuration, CAMediaTimingFunction::Name::EaseIn, false);
  }
  auto self = weakAs<UIResponder>();
  platform::RunLoop::main().dispatchAfter(kAnimationDuration, [this, self] {
    // The window may hold the last reference, through the container: keep the grid to the end.
    auto keep = self.lock();
    if (!keep) return;
    tell(&GridLayoutViewDelegate::gridLayoutViewDidDismiss);
    if (!container_) return;
    container_->setAlpha(0);
    container_->removeFromSuperview();
    background_->removeFromSuperview();
    // Takes the panel out of its container and so ends their mutual hold; show puts it back in.
    removeFromSuperview();
  });
}

// The position is the index among the items or among the button titles, depending on the sign. A
// control with another sign is ignored.
void GridLayoutView::controlContainerDidClick(ControlContainer& item) {
  auto d = delegate();
  if (!d) return;
  if (item.sign() == "item") {
    d->gridLayoutViewDidClickItemAtPosition(*this, item.positionForSuperView());
  } else if (item.sign() == "button") {
    d->gridLayoutViewDidClickButtonAtPosition(*this, item.positionForSuperView());
  }
}

// Calls the given member on the delegate, if there is one. The local strong pointer keeps the
// delegate alive through the call.
void GridLayoutView::tell(void (GridLayoutViewDelegate::*call)(GridLayoutView&)) {
  if (auto d = delegate()) ((*d).*call)(*this);
}

}  // namespace zelvo
