/*
 * Builds a start page with a logo and two buttons, and presents the login or registration page
 * with a custom transition. loadView creates and places the views, and viewDidLoad then makes the
 * page the delegate of both buttons and numbers them. A tap arrives in controlContainerDidClick,
 * which picks the page by that number and hands it to open. The page is also the transitioning
 * delegate, so it is asked for an animator when the other page comes and again when it goes.
 */
#include "src/account/screens/welcome_controller.h"

#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "src/account/screens/login_transition_animator.h"
#include "src/account/screens/phone_form_views.h"
#include "src/account/screens/zv_login_controller.h"
#include "src/account/screens/zv_register_controller.h"

namespace zelvo {

using platform::CGRect;
using platform::NSTextAlignment;

namespace {
constexpr double kLogoSide = 100;
constexpr double kLogoTop = 150;
constexpr double kButtonsTop = 400;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 10;
constexpr double kWelcomeMargin = 20;

// Makes both looks from one layout: filled is brand-coloured text on white, otherwise white text
// inside a white outline with the background showing through.
std::shared_ptr<ControlContainer> pillButton(const CGRect& frame, const char* title, bool filled) {
  auto label = makeFormLabel({}, title, 17, filled ? kPhoneFormBackground : 0xFFFFFFFF, NSTextAlignment::Center);
  // Swaps in the bold font at the same size of 17 that was given to makeFormLabel.
  label->setFont(platform::UIFont::boldSystemFontOfSize(17));
  auto button = makeLabelButton(frame, label);
  button->layer().setCornerRadius(4);
  if (filled) {
    button->setBackgroundColor(platform::UIColor::whiteColor());
  } else {
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(platform::UIColor::whiteColor());
  }
  return button;
}
}  // namespace

// The interface: the logo on the brand colour, and under it the container of the two buttons,
// login above register.
void WelcomeController::loadView() {
  BaseThemableController::loadView();
  auto root = view();
  // The width is read once and the frames below are fixed from it; this class does not place them
  // again later.
  const double width = root->bounds().width();
  root->addSubview(makeFormBackground(root->bounds()));

  // Centred across: a root view 320 wide puts the logo at x 110.
  auto logo = std::make_shared<platform::UIImageView>(CGRect::make((width - kLogoSide) / 2, kLogoTop, kLogoSide, kLogoSide));
  logo->setImage(platform::UIImage::imageNamed("zelvo_icon.png"));
  logo->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  root->addSubview(logo);
  logoImageView_ = logo;

  const double inner = width - 2 * kWelcomeMargin;
  // Two buttons of 44 and a gap of 10 make the container 98 high; at a width of 320 it is 280
  // wide.
  auto container = std::make_shared<platform::UIView>(CGRect::make(kWelcomeMargin, kButtonsTop, inner, 2 * kButtonHeight + kButtonGap));
  auto login = pillButton(CGRect::make(0, 0, inner, kButtonHeight), "登录", true);
  // Placed in the container's coordinates, so y is 54, just below the login button and the gap.
  auto registration = pillButton(CGRect::make(0, kButtonHeight + kButtonGap, inner, kButtonHeight), "注册", false);
  container->addSubview(login);
  container->addSubview(registration);
  root->addSubview(container);
  buttonContainer_ = container;
  loginButton_ = login;
  registerButton_ = registration;
}

void WelcomeController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto page = weakAs<ControlContainerDelegate>();
  // Both buttons report to the same delegate, so the position is what tells them apart in
  // controlContainerDidClick. The getters are used unchecked, which relies on loadView having
  // added the buttons to the view tree.
  loginButton()->setDelegate(page);
  loginButton()->setPositionForSuperView(kLoginPosition);
  registerButton()->setDelegate(page);
  registerButton()->setPositionForSuperView(kRegisterPosition);
}

void WelcomeController::controlContainerDidClick(ControlContainer& container) {
  switch (container.positionForSuperView()) {
    case kLoginPosition:
      open(BaseThemableController::newInstance<ZVLoginController>());
      break;
    case kRegisterPosition:
      open(ZVRegisterController::newInstance());
      break;
    // A container with another position does nothing.
    default:
      break;
  }
}

// The page asks this one for its animators only when it is presented with the custom style
// and this one is its transitioning delegate; a push asks none.
void WelcomeController::open(const std::shared_ptr<platform::UIViewController>& page) {
  // Style and delegate are both set before the page is started, as they are read when the
  // presentation begins.
  page->setModalPresentationStyle(platform::UIModalPresentationStyle::Custom);
  // The page gets only a weak pointer, so it does not keep this controller alive.
  page->setTransitioningDelegate(weakAs<platform::UIViewControllerTransitioningDelegate>());
  startViewController(page, true);
}

std::shared_ptr<platform::UIViewControllerAnimatedTransitioning> WelcomeController::animationControllerForPresentedController(
    platform::UIViewController&, platform::UIViewController&, platform::UIViewController&) {
  // True marks the way in and false, in the method below, the way back; the animator class is the
  // same for both.
  return makeTransitionAnimator(true);
}

std::shared_ptr<platform::UIViewControllerAnimatedTransitioning> WelcomeController::animationControllerForDismissedController(
    platform::UIViewController&) {
  return makeTransitionAnimator(false);
}

// Makes a new animator for each transition, so no state is carried from one to the next. Being
// virtual, it lets a subclass supply another one for both directions.
std::shared_ptr<platform::UIViewControllerAnimatedTransitioning> WelcomeController::makeTransitionAnimator(bool presenting) {
  auto animator = std::make_shared<LoginTransitionAnimator>();
  animator->setPresenting(presenting);
  return animator;
}

}  // namespace zelvo
