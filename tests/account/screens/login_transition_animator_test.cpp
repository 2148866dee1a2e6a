/*
 * Drives the animator between the welcome page and the two account pages, and checks both the
 * values on screen and the final values set on the views. Most tests call it directly with a
 * recording context and a container laid over the window, while the last goes through the welcome
 * page's own presentation and dismissal. Time moves only when a test advances the loop, so the
 * start, middle and end of a transition can be examined separately. The shift that presenting
 * leaves on the welcome button container gives the distance for dismissing, so the order of the
 * two matters.
 */
#include "src/account/screens/login_transition_animator.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/account/screens/welcome_controller.h"
#include "src/account/screens/zv_login_controller.h"
#include "src/account/screens/zv_register_controller.h"
#include "tests/account/account_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGAffineTransform;
using platform::UITransitionContextKey;
using platform::UIView;
using platform::UIViewController;

// A transition in a container over the window, recording how it was ended.
class RecordingContext : public platform::UIViewControllerContextTransitioning {
 public:
  RecordingContext(std::shared_ptr<UIView> container, std::shared_ptr<UIViewController> from,
                   std::shared_ptr<UIViewController> to)
      : container_(std::move(container)), from_(std::move(from)), to_(std::move(to)) {}
  std::shared_ptr<UIView> containerView() const override { return container_; }
  std::shared_ptr<UIViewController> viewControllerForKey(UITransitionContextKey key) const override {
    // Every key other than From yields the destination page.
    return key == UITransitionContextKey::From ? from_ : to_;
  }
  std::shared_ptr<UIView> viewForKey(UITransitionContextKey key) const override {
    return viewControllerForKey(key)->view();
  }
  // Each call is kept, so a transition that ended twice would show as two entries.
  void completeTransition(bool didComplete) override { completions.push_back(didComplete); }

  std::vector<bool> completions;

 private:
  std::shared_ptr<UIView> container_;
  std::shared_ptr<UIViewController> from_;
  std::shared_ptr<UIViewController> to_;
};

// Reads the vertical shift on screen. During an animation the view's own transform already holds
// the end value, and only the presentation layer shows the position in between.
double shownY(const std::shared_ptr<UIView>& view) { return view->layer().presentationLayer()->transform().ty; }

class LoginTransitionTest : public testing::AccountTest {
 protected:
  // The welcome page has to be on the window and settled before the container is added, which
  // places the container above it.
  LoginTransitionTest() {
    welcome = WelcomeController::newInstance();
    appWindow->setRootViewController(welcome);
    settle();
    container = std::make_shared<UIView>(appWindow->bounds());
    appWindow->addSubview(container);
  }

  // Runs one transition to its end; the context tells how it ended.
  std::shared_ptr<RecordingContext> run(bool presenting, const std::shared_ptr<UIViewController>& from,
                                        const std::shared_ptr<UIViewController>& to) {
    auto context = start(presenting, from, to);
    // The extra hundredth of a second carries the clock past the end of the animation, so
    // completion has been recorded on return.
    loop().advance(LoginTransitionAnimator::kDuration + 0.01);
    return context;
  }
  std::shared_ptr<RecordingContext> start(bool presenting, const std::shared_ptr<UIViewController>& from,
                                          const std::shared_ptr<UIViewController>& to) {
    auto context = std::make_shared<RecordingContext>(container, from, to);
    // The animator is a local object and is gone when this returns, while the animation still has
    // its full duration to run. The animation must therefore not rely on the animator staying
    // alive.
    LoginTransitionAnimator animator;
    animator.setPresenting(presenting);
    EXPECT_EQ(animator.transitionDuration(context.get()), 0.3);
    animator.animateTransition(context);
    return context;
  }

  std::shared_ptr<WelcomeController> welcome;
  std::shared_ptr<UIView> container;
};

TEST_F(LoginTransitionTest, PresentingMovesTheWelcomeButtonsIntoThePagesButtons) {
  // The distances 121 and 117 below are expected for a container whose top is at 400.
  ASSERT_EQ(welcome->buttonContainer()->frame().minY(), 400);
  struct Case {
    const char* name;
    std::shared_ptr<UIViewController> page;
    std::vector<std::shared_ptr<UIView>> buttons;  // what comes from below
    double distance;
    double containerAlpha;  // the welcome buttons fade only for the registration page
  };
  auto login = BaseThemableController::newInstance<ZVLoginController>();
  auto registration = ZVRegisterController::newInstance();
  // Both views are loaded before the cases are built, because the case list reads the pages'
  // buttons.
  login->view();
  registration->view();
  for (const Case& c : {Case{"login", login, {login->loginButton(), login->registerButton()}, 121, 1},
                        Case{"register", registration, {registration->registerButton()}, 117, 0}}) {
    SCOPED_TRACE(c.name);
    welcome->buttonContainer()->setTransform(CGAffineTransform::identity());
    welcome->buttonContainer()->setAlpha(1);
    // Iterates over a copy, since removing a view changes the subview list. Clearing the container
    // also keeps the count of two below true for the second case.
    for (auto& left : std::vector(container->subviews())) left->removeFromSuperview();
    auto context = start(true, welcome, c.page);
    ASSERT_EQ(container->subviews().size(), 2u);
    EXPECT_EQ(container->subviews()[1], c.page->view()) << "the page on top";
    EXPECT_EQ(c.page->view()->frame(), appWindow->bounds());
    for (auto& button : c.buttons) {
      // No time has passed yet, so the buttons are still shown lowered by the full distance and
      // invisible.
      EXPECT_EQ(shownY(button), c.distance);
      EXPECT_EQ(button->layer().presentationLayer()->opacity(), 0);
    }
    // The shown value is the start and the view's transform is the end. For login the container is
    // drawn at 0 while its transform already says -121.
    EXPECT_EQ(shownY(welcome->buttonContainer()), 0);
    EXPECT_EQ(welcome->buttonContainer()->transform().ty, -c.distance);

    // At 0.29 of 0.3 seconds nothing may have completed and the background is not yet white. The
    // next 0.02 seconds cross the end.
    loop().advance(0.29);
    EXPECT_TRUE(context->completions.empty());
    EXPECT_NE(c.page->view()->backgroundColor(), platform::UIColor::whiteColor());
    loop().advance(0.02);
    EXPECT_EQ(context->completions, std::vector<bool>{true});
    for (auto& button : c.buttons) {
      EXPECT_TRUE(button->transform().isIdentity());
      EXPECT_EQ(button->alpha(), 1);
    }
    EXPECT_EQ(shownY(welcome->buttonContainer()), -c.distance);
    EXPECT_EQ(welcome->buttonContainer()->alpha(), c.containerAlpha);
    // The d component is the vertical scale, so 0 leaves the logo without height.
    EXPECT_EQ(welcome->logoImageView()->transform().d, 0) << "the logo folded away";
    EXPECT_EQ(c.page->view()->backgroundColor(), platform::UIColor::whiteColor());
    // Another second of loop time must not bring a second completion.
    loop().advance(1);
    EXPECT_EQ(context->completions.size(), 1u);
  }
}

TEST_F(LoginTransitionTest, DismissingMovesThePagesButtonsBackByTheDistanceThePresentationLeft) {
  struct Case {
    const char* name;
    bool presentedFirst;
    double distance;
  };
  // After a presentation the container sits at -121, so the page's buttons sink by 121. An
  // identity container gives them a distance of 0 and they only fade.
  for (const Case& c : {Case{"after the presentation", true, 121}, Case{"identity container", false, 0}}) {
    SCOPED_TRACE(c.name);
    welcome->buttonContainer()->setTransform(CGAffineTransform::identity());
    auto login = BaseThemableController::newInstance<ZVLoginController>();
    if (c.presentedFirst) run(true, welcome, login);

    auto context = start(false, login, welcome);
    EXPECT_EQ(container->subviews().back(), login->view()) << "the leaving page stays on top";
    // These are end values, set as soon as the animation starts. The opacity read from the
    // presentation layer below is still the starting value.
    EXPECT_EQ(login->loginButton()->transform().ty, c.distance);
    EXPECT_EQ(login->registerButton()->transform().ty, c.distance);
    EXPECT_EQ(login->loginButton()->alpha(), 0) << "fading";
    EXPECT_TRUE(welcome->buttonContainer()->transform().isIdentity());
    EXPECT_EQ(welcome->buttonContainer()->layer().presentationLayer()->opacity(), 0);

    loop().advance(0.31);
    EXPECT_EQ(context->completions, std::vector<bool>{true});
    // The container is only a temporary parent, so the welcome view must have the window as its
    // parent again at the end.
    EXPECT_EQ(welcome->view()->superviewPointer(), appWindow.get()) << "back on the window";
    EXPECT_EQ(welcome->buttonContainer()->alpha(), 1);
    EXPECT_TRUE(welcome->logoImageView()->transform().isIdentity());
  }
}

// A plain controller has no buttons to move. Completion is expected without advancing the loop at
// all.
TEST_F(LoginTransitionTest, AnyOtherPairShowsThePageAndEndsAtOnce) {
  auto plain = std::make_shared<UIViewController>();
  auto context = start(true, welcome, plain);
  EXPECT_EQ(context->completions, std::vector<bool>{true});
  EXPECT_EQ(plain->view()->superviewPointer(), container.get());

  context = start(false, plain, welcome);
  EXPECT_EQ(context->completions, std::vector<bool>{true});
  EXPECT_EQ(welcome->view()->superviewPointer(), appWindow.get()) << "left where it was";
  EXPECT_TRUE(welcome->buttonContainer()->transform().isIdentity());
}

TEST_F(LoginTransitionTest, TheWelcomePagePresentsAndDismissesThroughIt) {
  // The real presentation does not use the test's container, which would otherwise stay above the
  // welcome page.
  container->removeFromSuperview();
  testing::tap(*welcome->registerButton());
  // One third of the 0.3 seconds, so the button must be caught on its way.
  loop().advance(0.1);
  auto shown = std::dynamic_pointer_cast<ZVRegisterController>(welcome->presentedViewController());
  ASSERT_TRUE(shown);
  EXPECT_GT(shownY(shown->registerButton()), 0) << "still rising";
  settle();
  // The shift stays while the page is presented, and the dismissal takes its distance from it.
  EXPECT_EQ(welcome->buttonContainer()->transform().ty, -117);

  shown->dismissViewControllerAnimated(true);
  loop().advance(0.1);
  // Strictly between 0 and 117 proves that the button is moving, neither at rest nor already at
  // its end.
  EXPECT_LT(shownY(shown->registerButton()), 117);
  EXPECT_GT(shownY(shown->registerButton()), 0) << "sinking";
  settle();
  EXPECT_FALSE(welcome->presentedViewController());
  EXPECT_TRUE(welcome->view()->window());
  EXPECT_FALSE(shown->view()->window());
}

}  // namespace
}  // namespace zelvo
