#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"
#include "src/controls/roll_item.h"

namespace zelvo {

class GridLayoutView;

// Told of taps and of the grid's life; every call is optional.
class GridLayoutViewDelegate {
 public:
  virtual ~GridLayoutViewDelegate() = default;
  virtual void gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) {}
  virtual void gridLayoutViewDidClickButtonAtPosition(GridLayoutView& grid, std::int64_t position) {}
  virtual void gridLayoutViewWillShow(GridLayoutView& grid) {}
  // 0.2 s after show began.
  virtual void gridLayoutViewDidShow(GridLayoutView& grid) {}
  virtual void gridLayoutViewWillDismiss(GridLayoutView& grid) {}
  // 0.2 s after dismiss began, just before the grid leaves the window.
  virtual void gridLayoutViewDidDismiss(GridLayoutView& grid) {}
};

// Style bits of a grid.
enum GridLayoutViewStyle : std::int32_t {
  GridLayoutViewStyleIcon = 1,
  GridLayoutViewStyleLabel = 2,
  GridLayoutViewStyleButtons = 4,
};

// A white 280-wide panel of entries four to a row, each an icon over a label, with an optional
// row of buttons, centred on the key window over a dark background. Taps report and leave the
// grid open; a tap around the panel dismisses it. Sized from the key window when it is made; it
// can be shown again after a dismissal.
//
// The panel lies in its container only while shown, so the window holds the grid while it shows
// and nothing holds it after the dismissal but its owner.
class GridLayoutView : public platform::UIView, public ControlContainerDelegate {
 public:
  static constexpr double kCellWidth = 70;
  static constexpr double kPanelWidth = 280;
  static constexpr double kButtonHeight = 44;
  static constexpr double kAnimationDuration = 0.2;
  static constexpr double kDismissZoomDuration = 0.15;

  // Called once per cell, right after it is made, with the icon and label the style gave it.
  using CustomizeBlock = std::function<void(platform::UIImageView* icon, platform::UILabel* label, std::int64_t index)>;

  // Without items nothing is built, and show and dismiss only tell the delegate, at the same
  // moments as with items.
  GridLayoutView(std::vector<RollItem> items, std::int32_t style, CustomizeBlock customize = nullptr,
                 const std::vector<std::string>& buttonTitles = {});

  void show();
  void dismiss();
  void coverClick() { dismiss(); }

  void controlContainerDidClick(ControlContainer& item) override;

  const std::vector<RollItem>& items() const { return items_; }
  const std::vector<std::shared_ptr<ControlContainer>>& itemViews() const { return itemViews_; }
  // Empty without a button row.
  const std::vector<std::shared_ptr<ControlContainer>>& buttonViews() const { return buttonViews_; }
  std::int32_t styleFlags() const { return styleFlags_; }
  void setStyleFlags(std::int32_t flags) { styleFlags_ = flags; }
  // Held weakly: every caller is a screen that stays while its grid shows.
  std::shared_ptr<GridLayoutViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GridLayoutViewDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::shared_ptr<platform::UIView>& gridLayoutContainer() const { return container_; }
  const std::shared_ptr<platform::UIView>& gridLayoutBackgroundView() const { return background_; }
  const std::shared_ptr<platform::UIView>& topCover() const { return topCover_; }
  const std::shared_ptr<platform::UIView>& leftCover() const { return leftCover_; }
  const std::shared_ptr<platform::UIView>& rightCover() const { return rightCover_; }
  const std::shared_ptr<platform::UIView>& bottomCover() const { return bottomCover_; }

 private:
  void tell(void (GridLayoutViewDelegate::*call)(GridLayoutView&));
  void buildButtonRow(const std::vector<std::string>& titles, double y);
  void buildCovers(double windowWidth, double windowHeight);

  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::vector<RollItem> items_;
  std::vector<std::shared_ptr<ControlContainer>> itemViews_;
  std::vector<std::shared_ptr<ControlContainer>> buttonViews_;
  std::int32_t styleFlags_ = 0;
  std::weak_ptr<GridLayoutViewDelegate> delegate_;
  std::shared_ptr<platform::UIView> container_;
  std::shared_ptr<platform::UIView> background_;
  std::shared_ptr<platform::UIView> topCover_;
  std::shared_ptr<platform::UIView> leftCover_;
  std::shared_ptr<platform::UIView> rightCover_;
  std::shared_ptr<platform::UIView> bottomCover_;
};

}  // namespace zelvo
