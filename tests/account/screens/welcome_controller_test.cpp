/*
 * Opens the login and the registration page from the welcome page and checks the presentation, its
 * animators and the layout. The welcome page is the transitioning delegate of the page it
 * presents, so the way in and the way back both ask it for an animator. AnimatedWelcome overrides
 * that factory and keeps each PlainAnimator it hands out, whose run count then shows that the
 * transition really went through it.
 */
#include "src/account/screens/welcome_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "src/account/screens/zv_login_controller.h"
#include "src/account/screens/zv_register_controller.h"
#include "tests/account/account_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::UIViewControllerAnimatedTransitioning;
using platform::UIViewControllerContextTransitioning;
using testing::tap;

// Puts the page that comes into the container and ends after its duration.
class PlainAnimator : public UIViewControllerAnimatedTransitioning {
 public:
  double transitionDuration(UIViewControllerContextTransitioning*) override { return 0.3; }
  // Has to end in completeTransition, or the transition would stay open. The lambda holds the
  // context until then, and its delay equals transitionDuration. When the context gives no view
  // for the To key, nothing is added and the transition still completes.
  void animateTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override {
    ++runs;
    if (auto coming = context->viewForKey(platform::UITransitionContextKey::To)) context->containerView()->addSubview(coming);
    platform::RunLoop::main().dispatchAfter(0.3, [context] { context->completeTransition(true); });
  }
  int runs = 0;
};

// The welcome page with an animator of its own, recording what it was asked for.
class AnimatedWelcome : public WelcomeController {
 public:
  std::vector<bool> asked;
  std::vector<std::shared_ptr<PlainAnimator>> animators;

 protected:
  // presenting is true on the way in and false on the way back. Each request gets a fresh
  // animator, so its run count speaks for one transition only.
  std::shared_ptr<UIViewControllerAnimatedTransitioning> makeTransitionAnimator(bool presenting) override {
    asked.push_back(presenting);
    animators.push_back(std::make_shared<PlainAnimator>());
    return animators.back();
  }
};

// The welcome page as the window's root, as a logged-out start would show it.
class WelcomeTest : public testing::AccountTest {
 protected:
  // The parameter lets a test show a subclass such as AnimatedWelcome. Each call builds a new page
  // and replaces the window's root.
  template <class Page = WelcomeController>
  std::shared_ptr<Page> open() {
    auto page = std::make_shared<Page>();
    appWindow->setRootViewController(page);
    settle();
    return page;
  }
};

TEST_F(WelcomeTest, EachButtonPresentsItsPageOverTheWelcome) {
  struct Case {
    const char* name;
    bool login;
  };
  for (const Case& c : {Case{"login", true}, Case{"register", false}}) {
    SCOPED_TRACE(c.name);
    auto page = open();
    tap(c.login ? *page->loginButton() : *page->registerButton());
    // Stops part of the way through. A settle() here would let the movement end, and the check for
    // running animations on the button container would find none.
    loop().advance(0.1);
    auto shown = page->presentedViewController();
    ASSERT_TRUE(shown);
    EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<ZVLoginController>(shown)), c.login);
    EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<ZVRegisterController>(shown)), !c.login);
    EXPECT_FALSE(page->buttonContainer()->layer().animationKeys().empty()) << "still moving over";
    settle();
    EXPECT_TRUE(shown->view()->window());
    // The presented page gets its animators from the welcome page itself.
    EXPECT_EQ(shown->transitioningDelegate().get(), page.get());
    EXPECT_TRUE(page->view()->window()) << "the welcome stays under it";
  }
}

TEST_F(WelcomeTest, PresentingAndDismissingAskThePagesAnimators) {
  auto page = open<AnimatedWelcome>();
  tap(*page->loginButton());
  settle();
  ASSERT_TRUE(std::dynamic_pointer_cast<ZVLoginController>(page->presentedViewController()));
  EXPECT_EQ(page->asked, std::vector<bool>{true});
  ASSERT_EQ(page->animators.size(), 1u);
  EXPECT_EQ(page->animators[0]->runs, 1);

  page->presentedViewController()->dismissViewControllerAnimated(true);
  settle();
  EXPECT_FALSE(page->presentedViewController());
  EXPECT_EQ(page->asked, (std::vector<bool>{true, false}));
  // back() is the second animator; one run means that the dismissal used its own and not the first
  // one again.
  EXPECT_EQ(page->animators.back()->runs, 1);
}

class WelcomeLook : public WelcomeTest {};

TEST_F(WelcomeLook, TheLogoAboveTheTwoButtons) {
  auto page = open();
  auto shot = screenshot();
  auto logo = shot.image("zelvo_icon.png");
  ASSERT_TRUE(logo);
  EXPECT_NEAR(logo->frame.midX(), 375 / 2.0, 1);
  EXPECT_TRUE(shot.textInside("登录", testing::frameOnScreen(*page->loginButton())));
  EXPECT_TRUE(shot.textInside("注册", testing::frameOnScreen(*page->registerButton())));
  EXPECT_LT(logo->frame.maxY(), testing::frameOnScreen(*page->buttonContainer()).minY());
  EXPECT_LT(testing::frameOnScreen(*page->loginButton()).maxY(), testing::frameOnScreen(*page->registerButton()).minY());
  // The pixel is taken 8 points in from the left edge at half height, on the button's fill and
  // ahead of its centred title.
  const auto login = testing::frameOnScreen(*page->loginButton());
  EXPECT_EQ(shot.pixelAt({login.minX() + 8, login.midY()}).r, 0xFF) << "a white pill";
}

}  // namespace
}  // namespace zelvo
