#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/utf16_text.h"
#include "platform/ui/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace zelvo::platform {

class UITabBarController;

inline constexpr double kTabBarHeight = 49;

// One item of a tab bar as it shows: image over title, the selected image when selected.
class UITabBarButton : public UIControl {
 public:
  explicit UITabBarButton(std::shared_ptr<UITabBarItem> item);
  const std::shared_ptr<UITabBarItem>& item() const { return item_; }
  const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  void refresh();
  void layoutSubviews() override;

 protected:
  void stateDidChange() override { refresh(); }

 private:
  std::shared_ptr<UITabBarItem> item_;
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UILabel> titleLabel_;
};

// The bar of a tab bar controller: one button per child, side by side.
class UITabBar : public UIView {
 public:
  UITabBar() : UITabBar(CGRect{}) {}
  explicit UITabBar(const CGRect& frame);

  const std::optional<UIColor>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<UIColor> color);
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool translucent);
  void tintColorDidChange() override;

  void setItems(std::vector<std::shared_ptr<UITabBarItem>> items);
  const std::vector<std::shared_ptr<UITabBarButton>>& buttons() const { return buttons_; }
  std::shared_ptr<UITabBarItem> selectedItem() const;
  void setSelectedIndex(std::size_t index);
  // Run when a button is tapped, with its index.
  std::function<void(std::size_t index)> onTap;

  void layoutSubviews() override;

 private:
  std::optional<UIColor> barTintColor_;
  bool translucent_ = true;
  std::vector<std::shared_ptr<UITabBarButton>> buttons_;
  std::size_t selected_ = NSNotFound;
};

class UITabBarControllerDelegate {
 public:
  virtual ~UITabBarControllerDelegate() = default;
  virtual bool tabBarControllerShouldSelectViewController(UITabBarController& tabBarController,
                                                          UIViewController& viewController) {
    return true;
  }
  virtual void tabBarControllerDidSelectViewController(UITabBarController& tabBarController,
                                                       UIViewController& viewController) {}
};

// Children side by side behind a tab bar; the selected one shows. A tap on the bar asks the
// delegate, selects and tells the delegate; selecting from code tells nobody.
class UITabBarController : public UIViewController {
 public:
  UITabBarController();
  ~UITabBarController() override;

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return childViewControllers(); }
  void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);
  std::size_t selectedIndex() const { return selected_; }
  void setSelectedIndex(std::size_t index);
  std::shared_ptr<UIViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);
  const std::shared_ptr<UITabBar>& tabBar() const { return tabBar_; }

  std::shared_ptr<UITabBarControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UITabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // Hides the bar while the selected navigation stack asks for it.
  void updateTabBarVisibility();
  void tabItemsChanged();
  CGRect frameForChild() const;

  void loadView() override;
  std::vector<UIViewController*> childrenForAppearance() const override;

 private:
  friend class TabContainerView;
  void select(std::size_t index);
  void layoutContainer();
  void tapped(std::size_t index);

  std::shared_ptr<UITabBar> tabBar_;
  std::size_t selected_ = NSNotFound;
  std::weak_ptr<UITabBarControllerDelegate> delegate_;
};

}  // namespace zelvo::platform
