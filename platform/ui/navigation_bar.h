#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/attributed_string.h"
#include "platform/ui/bar_items.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace zelvo::platform {

inline constexpr double kNavigationBarHeight = 44;

enum class UIBarPosition { Any = 0, Bottom = 1, Top = 2, TopAttached = 3 };

// The bar at the top of a navigation controller: the top item's title (or title view) in the
// middle, its bar buttons at the sides, and a back button to the item below when the item has
// no left button of its own.
class UINavigationBar : public UIView {
 public:
  UINavigationBar() : UINavigationBar(CGRect{}) {}
  explicit UINavigationBar(const CGRect& frame);
  ~UINavigationBar() override;

  const std::optional<UIColor>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<UIColor> color);
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent);
  const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
  void setTitleTextAttributes(const TextAttributes& attributes);
  void tintColorDidChange() override { rebuild(); }
  // A bar attached to the top of the screen (a navigation controller's) paints its background up
  // under the status bar as well.
  UIBarPosition barPosition() const { return position_; }
  void setBarPosition(UIBarPosition position);
  void setBackgroundColor(std::optional<UIColor> color) override;

  // The item shown and the one below it (for the back button); the controller keeps them.
  void showItem(std::shared_ptr<UINavigationItem> item, std::shared_ptr<UINavigationItem> backItem);
  const std::shared_ptr<UINavigationItem>& topItem() const { return top_; }
  const std::shared_ptr<UINavigationItem>& backItem() const { return back_; }
  // Run when the back button is tapped.
  std::function<void()> onBack;

  // What the bar shows now, for tests and for screens that read their bar.
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  std::shared_ptr<UIView> titleView() const;
  const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
  bool showsBackButton() const { return backButton_->superviewPointer() == this; }
  const std::vector<std::shared_ptr<UIView>>& leftButtonViews() const { return leftViews_; }
  const std::vector<std::shared_ptr<UIView>>& rightButtonViews() const { return rightViews_; }

  CGSize sizeThatFits(CGSize size) const override { return {size.width, kNavigationBarHeight}; }
  void layoutSubviews() override;

 private:
  void rebuild();
  void updateStatusBarBackground();
  std::shared_ptr<UIView> viewForItem(const std::shared_ptr<UIBarButtonItem>& item);

  std::optional<UIColor> barTintColor_;
  bool translucent_ = true;
  UIBarPosition position_ = UIBarPosition::Any;
  std::shared_ptr<CALayer> statusBarBackground_ = std::make_shared<CALayer>();
  TextAttributes titleAttributes_;
  std::shared_ptr<UINavigationItem> top_;
  std::shared_ptr<UINavigationItem> back_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIView> shownTitleView_;
  std::shared_ptr<UIButton> backButton_;
  std::vector<std::shared_ptr<UIView>> leftViews_;
  std::vector<std::shared_ptr<UIView>> rightViews_;
};

}  // namespace zelvo::platform
