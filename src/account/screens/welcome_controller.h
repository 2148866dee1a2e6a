#pragma once

#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/view_controller_transitioning.h"
#include "src/controls/control_container.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// A welcome page with the logo over a login and a register button, which open the login and
// the registration page. It gives the animators of the pages it presents, so that its buttons
// and logo can carry over into theirs. No screen of the app opens it: the login page is a
// logged-out user's first screen.
class WelcomeController : public BaseThemableController,
                          public ControlContainerDelegate,
                          public platform::UIViewControllerTransitioningDelegate {
 public:
  enum Position : std::int64_t { kLoginPosition = 0, kRegisterPosition = 1 };

  static std::shared_ptr<WelcomeController> newInstance() {
    return BaseThemableController::newInstance<WelcomeController>();
  }

  std::shared_ptr<ControlContainer> loginButton() const { return loginButton_.lock(); }
  std::shared_ptr<ControlContainer> registerButton() const { return registerButton_.lock(); }
  std::shared_ptr<platform::UIImageView> logoImageView() const { return logoImageView_.lock(); }
  std::shared_ptr<platform::UIView> buttonContainer() const { return buttonContainer_.lock(); }

  bool shouldHideNavigationBar() const override { return true; }
  void loadView() override;
  void viewDidLoad() override;

  void controlContainerDidClick(ControlContainer& container) override;

  std::shared_ptr<platform::UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
      platform::UIViewController& presented, platform::UIViewController& presenting,
      platform::UIViewController& source) override;
  std::shared_ptr<platform::UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
      platform::UIViewController& dismissed) override;

 protected:
  // A new animator of the change to a login or registration page (presenting) or back from one.
  virtual std::shared_ptr<platform::UIViewControllerAnimatedTransitioning> makeTransitionAnimator(bool presenting);

 private:
  void open(const std::shared_ptr<platform::UIViewController>& page);

  std::weak_ptr<ControlContainer> loginButton_;
  std::weak_ptr<ControlContainer> registerButton_;
  std::weak_ptr<platform::UIImageView> logoImageView_;
  std::weak_ptr<platform::UIView> buttonContainer_;
};

}  // namespace zelvo
