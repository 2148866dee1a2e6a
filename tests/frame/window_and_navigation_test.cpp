/*
 * Checks which screen the window reports as visible, when the swipe back gesture may run, and what
 * the app delegate answers before and after a tab root exists. The fixture owns one
 * ZVSlidingMenuWindow; tests install a root in it, then push, present or drag. Animated pushes and
 * presentations take loop time, so a test advances the loop before it reads their result. Gesture
 * tests send touches through the window, so the recognisers themselves decide what happens.
 */
#include <gtest/gtest.h>

#include "platform/foundation/device_profile.h"
#include "platform/ui/application.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/frame/zv_navigation_controller.h"
#include "src/frame/zv_sliding_menu_window.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::UIViewController;

class WindowAndNavigation : public testkit::AppTest {
 protected:
  WindowAndNavigation() {
    window_ = std::make_shared<ZVSlidingMenuWindow>();
    window_->makeKeyAndVisible();
  }
  // Teardown sits in the destructor, so it runs even after a failed ASSERT ends the test body. The
  // root goes first, then the window is hidden.
  ~WindowAndNavigation() override {
    window_->setRootViewController(nullptr);
    window_->setHidden(true);
  }
  void showRoot(const std::shared_ptr<UIViewController>& root) {
    window_->setRootViewController(root);
    testkit::updateUI();
  }
  // The two-tab root: study and personal centre, each in its own navigation controller.
  std::shared_ptr<platform::UITabBarController> makeTabRoot() {
    auto tabs = std::make_shared<platform::UITabBarController>();
    tabs->setViewControllers(
        {std::make_shared<ZVNavigationController>(study), std::make_shared<ZVNavigationController>(personal)});
    tabs->setSelectedIndex(0);
    return tabs;
  }
  // Gives null when the tab holds another kind of controller; index must be a valid tab, as
  // nothing checks it here.
  std::shared_ptr<ZVNavigationController> navigationAt(platform::UITabBarController& tabs, std::size_t index) {
    return std::dynamic_pointer_cast<ZVNavigationController>(tabs.viewControllers()[index]);
  }

  std::shared_ptr<ZVSlidingMenuWindow> window_;
  std::shared_ptr<UIViewController> study = std::make_shared<UIViewController>();
  std::shared_ptr<UIViewController> personal = std::make_shared<UIViewController>();
};

TEST_F(WindowAndNavigation, TheVisibleScreenIsFoundThroughTabsStacksAndPresentations) {
  auto tabs = makeTabRoot();
  showRoot(tabs);
  EXPECT_EQ(window_->visibleViewController(), study);

  auto exercise = std::make_shared<UIViewController>();
  navigationAt(*tabs, 0)->pushViewController(exercise, false);
  EXPECT_EQ(window_->visibleViewController(), exercise);

  tabs->setSelectedIndex(1);
  // The search follows the selected tab only: exercise is still on top of the first tab's stack
  // but no longer counts.
  EXPECT_EQ(window_->visibleViewController(), personal);
  auto notifications = std::make_shared<UIViewController>();
  personal->presentViewController(notifications, false);
  loop().advance(1);
  EXPECT_EQ(window_->visibleViewController(), notifications);

  // The login page as root, presenting the registration page.
  auto login = std::make_shared<UIViewController>();
  auto registration = std::make_shared<UIViewController>();
  showRoot(login);
  login->presentViewController(registration, false);
  loop().advance(1);
  EXPECT_EQ(window_->visibleViewController(), registration);
  EXPECT_EQ(ZVSlidingMenuWindow::getVisibleViewControllerFrom(registration), registration);
}

TEST_F(WindowAndNavigation, AnEmptyStackOrNoControllerYieldsNothing) {
  // An empty navigation controller has no top to go down to, and the answer is null instead of the
  // container itself.
  EXPECT_EQ(ZVSlidingMenuWindow::getVisibleViewControllerFrom(std::make_shared<ZVNavigationController>()), nullptr);
  EXPECT_EQ(ZVSlidingMenuWindow::getVisibleViewControllerFrom(nullptr), nullptr);
  EXPECT_EQ(window_->visibleViewController(), nullptr);
}

TEST_F(WindowAndNavigation, TheSlidingHandlerFollowsAPanAndReturnsAtItsEnd) {
  auto root = std::make_shared<UIViewController>();
  showRoot(root);
  // Nothing in the app connects the handler; a test does, to see what it would do.
  EXPECT_EQ(window_->slidingGestureRecognizer(), nullptr);
  auto pan = std::make_shared<platform::UIPanGestureRecognizer>();
  pan->addTarget([&](platform::UIGestureRecognizer& g) {
    window_->panGestureRecognizerAction(static_cast<platform::UIPanGestureRecognizer&>(g));
  });
  window_->addGestureRecognizer(pan);
  testkit::Finger finger(*window_, CGPoint{100, 300});
  finger.moveTo({130, 300});  // the pan begins here
  finger.moveTo({180, 310});
  // The offset counts from where the pan began, not from the first touch: 180 - 130 = 50. The 10
  // points of vertical travel are ignored, so the view slides sideways only.
  EXPECT_EQ(root->view()->frame().minX(), 50);
  EXPECT_EQ(root->view()->frame().minY(), 0);
  finger.lift();
  EXPECT_EQ(root->view()->frame().minX(), 0);
}

TEST_F(WindowAndNavigation, SwipeBackIsOffDuringAPushAndOnOnceTheScreenIsShown) {
  auto root = std::make_shared<UIViewController>();
  auto nav = std::make_shared<ZVNavigationController>(root);
  showRoot(nav);
  auto& pop = nav->interactivePopGestureRecognizer();
  // The delegate type is one of the controller's base classes; the cast gives the address of that
  // base part, which is what the recogniser holds.
  EXPECT_EQ(pop->delegate().get(), static_cast<platform::UIGestureRecognizerDelegate*>(nav.get()));

  auto pushed = std::make_shared<UIViewController>();
  nav->pushViewController(pushed, true);
  EXPECT_FALSE(pop->isEnabled());
  // After 0.2 seconds the push is still running; by 0.5 seconds in total it has ended and the
  // gesture is on again.
  loop().advance(0.2);
  EXPECT_FALSE(pop->isEnabled());
  loop().advance(0.3);
  EXPECT_TRUE(pop->isEnabled());

  // Starts 5 points from the left edge, where the swipe back gesture begins, and travels far
  // enough to pop.
  testkit::pan(*window_, {5, 300}, {300, 300}, 1, 10);
  loop().advance(1);
  EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(WindowAndNavigation, SwipeBackNeverWorksOnTheOldModel) {
  // Set before the controller is built, so its set-up already sees this model.
  platform::DeviceProfile::current().setModel("iPhone3,1");
  auto root = std::make_shared<UIViewController>();
  auto nav = std::make_shared<ZVNavigationController>(root);
  showRoot(nav);
  auto& pop = nav->interactivePopGestureRecognizer();
  EXPECT_FALSE(pop->isEnabled());

  auto pushed = std::make_shared<UIViewController>();
  nav->pushViewController(pushed, true);
  loop().advance(1);
  EXPECT_FALSE(pop->isEnabled());
  testkit::pan(*window_, {5, 300}, {300, 300}, 1, 10);
  loop().advance(1);
  EXPECT_EQ(nav->topViewController(), pushed);
  // No navigation delegate is set on this model, so none is told that a screen was shown, the
  // moment after which the previous test finds the gesture on again.
  EXPECT_EQ(nav->delegate(), nullptr);
}

TEST_F(WindowAndNavigation, TheHandleReportsNoTabRootUntilOneExists) {
  EXPECT_EQ(ZelvoAppDelegate::getAppDelegate(), nullptr);
  auto delegate = std::make_shared<ZelvoAppDelegate>();
  platform::UIApplication::sharedApplication().setDelegate(delegate);
  ASSERT_EQ(ZelvoAppDelegate::getAppDelegate(), delegate);
  EXPECT_NE(delegate->CONFIG(), nullptr);
  EXPECT_EQ(delegate->rootController(), nullptr);
  EXPECT_EQ(delegate->getMainNavigationController(), nullptr);

  delegate->setWindow(window_);
  EXPECT_EQ(delegate->window(), window_);
  auto tabs = makeTabRoot();
  delegate->setRootController(tabs);
  showRoot(tabs);
  // The answer follows the selected tab, so a caller has to ask again after a switch instead of
  // keeping the controller.
  EXPECT_EQ(delegate->getMainNavigationController(), navigationAt(*tabs, 0));
  tabs->setSelectedIndex(1);
  EXPECT_EQ(delegate->getMainNavigationController(), navigationAt(*tabs, 1));
  EXPECT_EQ(delegate->getMainNavigationController()->topViewController(), personal);
}

}  // namespace
}  // namespace zelvo
