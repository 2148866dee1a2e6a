#pragma once

#include <memory>

#include "platform/ui/view_controller_transitioning.h"

namespace zelvo {

class WelcomeController;
class ZVLoginController;
class ZVRegisterController;

// The modal change between the welcome page and the login or registration page: the welcome
// buttons slide into the place of the page's buttons while the logo folds away and the input
// box unfolds, and back again on the way out. Any other pair of pages just shows the page that
// comes and ends at once.
class LoginTransitionAnimator : public platform::UIViewControllerAnimatedTransitioning {
 public:
  static constexpr double kDuration = 0.3;

  bool presenting() const { return presenting_; }
  void setPresenting(bool presenting) { presenting_ = presenting; }

  double transitionDuration(platform::UIViewControllerContextTransitioning*) override { return kDuration; }
  void animateTransition(const std::shared_ptr<platform::UIViewControllerContextTransitioning>& context) override;

 private:
  using Context = std::shared_ptr<platform::UIViewControllerContextTransitioning>;

  static void presentLogin(const Context& context, WelcomeController& welcome, ZVLoginController& login);
  static void presentRegister(const Context& context, WelcomeController& welcome, ZVRegisterController& page);
  static void dismissLogin(const Context& context, WelcomeController& welcome, ZVLoginController& login);
  static void dismissRegister(const Context& context, WelcomeController& welcome, ZVRegisterController& page);

  bool presenting_ = false;
};

}  // namespace zelvo
