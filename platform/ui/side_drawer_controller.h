#pragma once

#include <memory>

#include "platform/ui/view_controller.h"

namespace zelvo::platform {

class SideDrawerController;

// A screen the drawer holds in its left pane: the drawer gives itself to it, held weakly.
class SideDrawerChild {
 public:
  virtual ~SideDrawerChild() = default;
  virtual void setDrawer(std::weak_ptr<SideDrawerController> drawer) = 0;
};

// A menu screen in a left pane beside a centre screen. Opening slides the centre aside by the
// pane's width and uncovers the menu, the centre dimmed under a shade that lets touches through;
// closing slides it back. Both screens are its children and
// appear with it. Held in a navigation controller, the bar shows the drawer's own navigation
// item; it presents screens as any screen does.
class SideDrawerController : public UIViewController {
 public:
  static constexpr double kLeftPaneWidth = 240;
  static constexpr double kSlideDuration = 0.25;
  static constexpr double kShadeAlpha = 0.3;

  const std::shared_ptr<UIViewController>& leftViewController() const { return left_; }
  // A SideDrawerChild is given the drawer.
  void setLeftViewController(std::shared_ptr<UIViewController> left);
  const std::shared_ptr<UIViewController>& centreViewController() const { return centre_; }
  // Over the centre, as large as it; clear while the drawer is closed.
  const std::shared_ptr<UIView>& centreShade() const { return shade_; }
  void setCentreViewController(std::shared_ptr<UIViewController> centre);

  bool isOpen() const { return open_; }
  void open(bool animated = true);
  void close(bool animated = true);

  void loadView() override;

 private:
  void replace(std::shared_ptr<UIViewController>& slot, std::shared_ptr<UIViewController> next);
  void place(UIViewController& child);
  CGRect frameOf(const UIViewController& child) const;
  void slide(bool animated);
  void placeShade();

  std::shared_ptr<UIViewController> left_;
  std::shared_ptr<UIViewController> centre_;
  std::shared_ptr<UIView> shade_;
  bool open_ = false;
};

}  // namespace zelvo::platform
