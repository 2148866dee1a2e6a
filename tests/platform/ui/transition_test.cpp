/*
 * Runs view transitions and modal presentations on a test loop whose time is moved by hand, and
 * looks at them before, during and after the animation. Views and their layers show the state in
 * flight, while logging screens write their appearance calls into one shared log whose order is
 * compared. The later tests move views between the window and its transition views, and check who
 * owns them and what is left behind. A custom animator and its delegate take the place of the
 * built-in modal animation in the last test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "tests/support/ui/logging_screen.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::WindowTest;
using Screen = testkit::LoggingScreen;

class Transitions : public WindowTest {
 protected:
  // The screens write into log through a pointer, so the root is let go while the fixture's
  // members still exist.
  void TearDown() override { window().setRootViewController(nullptr); }
  std::vector<std::string> log;
  std::shared_ptr<Screen> make(const std::string& name) { return std::make_shared<Screen>(name, &log); }
  // Returns a list of its own, so a caller can remove the views from the window while looping over
  // the result.
  std::vector<std::shared_ptr<UIView>> transitionViews() {
    std::vector<std::shared_ptr<UIView>> found;
    for (auto& view : window().subviews()) {
      if (view->className() == "UITransitionView") found.push_back(view);
    }
    return found;
  }
  // Reads the presentation layer, which holds the value on screen in mid-animation; the view's own
  // transform already holds the final one.
  static CGAffineTransform shownTransform(const UIView& view) { return view.layer().presentationLayer()->transform(); }
};

// Samples a 0.65 second transition at 0.2, 0.4 and 0.65 seconds. A flip has its middle at 0.325,
// so the first sample catches the old view narrowing and the second the new one widening. The case
// without an effect still keeps the old view and holds back its completion until the full time has
// passed.
TEST_F(Transitions, FromViewToViewEndsWithTheNewViewInPlace) {
  struct Case {
    unsigned option;
    bool squeezes;  // a flip narrows the old view first
    bool fades;
  };
  for (auto c : {Case{UIViewAnimationOptionTransitionFlipFromRight, true, false},
                 Case{UIViewAnimationOptionTransitionFlipFromLeft, true, false},
                 Case{UIViewAnimationOptionTransitionCrossDissolve, false, true},
                 Case{UIViewAnimationOptionTransitionNone, false, false}}) {
    auto container = std::make_shared<UIView>(CGRect::make(0, 0, 320, 480));
    auto from = std::make_shared<UIView>(container->bounds()), to = std::make_shared<UIView>(container->bounds());
    container->addSubview(from);
    show(container);
    bool finished = false;
    UIView::transitionFromView(from, to, 0.65, c.option, [&](bool f) { finished = f; });
    // The new view joins the container during the call, while the old one leaves it only at the
    // end.
    EXPECT_EQ(to->superviewPointer(), container.get());
    loop().advance(0.2);
    EXPECT_EQ(from->superviewPointer(), container.get()) << c.option;
    EXPECT_EQ(shownTransform(*from).a < 1, c.squeezes) << c.option;
    // The vertical scale stays 1, so a flip narrows the view without making it shorter.
    EXPECT_EQ(shownTransform(*from).d, 1) << c.option;
    EXPECT_EQ(from->layer().presentationLayer()->opacity() < 1, c.fades) << c.option;
    loop().advance(0.2);
    if (c.squeezes) {
      EXPECT_LT(shownTransform(*to).a, 1) << c.option;  // the new view turns in
    }
    EXPECT_FALSE(finished);
    loop().advance(0.25);
    EXPECT_TRUE(finished) << c.option;
    EXPECT_EQ(container->subviews(), (std::vector<std::shared_ptr<UIView>>{to})) << c.option;
    EXPECT_TRUE(shownTransform(*to).isIdentity()) << c.option;
    EXPECT_EQ(to->alpha(), 1);
    EXPECT_TRUE(from->transform().isIdentity());
    container->removeFromSuperview();
  }
}

TEST_F(Transitions, WithViewShowsTheChangeThroughAPictureOfTheOldLook) {
  auto label = std::make_shared<UILabel>(CGRect::make(20, 20, 200, 40));
  label->setText("旧");
  show(label);
  bool finished = false;
  UIView::transitionWithView(label, 0.5, UIViewAnimationOptionTransitionCrossDissolve,
                             [&] { label->setText("新"); }, [&](bool f) { finished = f; });
  // The change block has run by the time the call returns; only the fade of the old picture takes
  // time.
  EXPECT_EQ(label->text(), "新");
  // The picture is the window's last subview, so it lies over the label, which already shows the
  // new text.
  auto picture = std::dynamic_pointer_cast<UIImageView>(window().subviews().back());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->frame(), label->frame());
  loop().advance(0.25);
  EXPECT_LT(picture->layer().presentationLayer()->opacity(), 1);
  loop().advance(0.25);
  EXPECT_TRUE(finished);
  EXPECT_EQ(picture->superviewPointer(), nullptr);
}

TEST_F(Transitions, ClassNamesAreTheClassesOwn) {
  // Declared inside the test so that its full C++ name carries the enclosing scopes; className
  // gives the bare name.
  class LocalView : public UIView {};
  EXPECT_EQ(UIView().className(), "UIView");
  EXPECT_EQ(UITableView().className(), "UITableView");
  EXPECT_EQ(LocalView().className(), "LocalView");
}

TEST_F(Transitions, PresentedViewsSitInATransitionViewThatLeavesWithThem) {
  auto root = make("R"), modal = make("M");
  showRoot(root);
  root->presentViewController(modal, true);
  loop().advance(kModalTransitionDuration);
  ASSERT_EQ(transitionViews().size(), 1u);
  EXPECT_EQ(modal->view()->superviewPointer(), transitionViews()[0].get());
  modal->dismissViewControllerAnimated(true);
  loop().advance(kModalTransitionDuration);
  EXPECT_TRUE(transitionViews().empty());
  // Removing the transition view must not take the opener's view along with it.
  EXPECT_EQ(root->view()->superviewPointer(), &window());
}

// The switch of the window's root from a tab root that presents a screen to a login page: the
// presented screen is brought to the root, flipped away, and everything of the tab root goes.
TEST_F(Transitions, APresentedScreenBecomesTheRootAndFlipsAwayLeavingNoTransitionView) {
  auto tabs = make("T"), presented = make("P"), login = make("L");
  // Weak pointers show at the end whether anything besides the test's own pointers still keeps the
  // two screens alive.
  std::weak_ptr<UIViewController> weakTabs = tabs, weakPresented = presented;
  showRoot(tabs);
  tabs->presentViewController(presented, false);
  log.clear();

  // Bring the top-most screen to the root.
  if (auto v = tabs->viewIfLoaded()) v->removeFromSuperview();
  presented->view()->removeFromSuperview();
  window().setRootViewController(presented);
  window().addSubview(presented->view());
  EXPECT_EQ(tabs->presentedViewController(), presented);
  // Moving the views by hand and changing the root tells no screen that it appeared or
  // disappeared, and the presentation link stays in place.
  EXPECT_TRUE(log.empty());

  bool switched = false;
  UIView::transitionFromView(presented->view(), login->view(), 0.65, UIViewAnimationOptionTransitionFlipFromRight,
                             [&](bool) {
                               // The order matters: the new root is set and its view is put
                               // straight into the window before the old presentation is
                               // dismissed. The lambda captures tabs by reference, so the reset
                               // drops the test's own pointer and the later expiry check can
                               // succeed.
                               window().setRootViewController(login);
                               for (auto& view : transitionViews()) view->removeFromSuperview();
                               window().addSubview(login->view());
                               tabs->dismissViewControllerAnimated(true);
                               tabs.reset();
                               switched = true;
                             });
  loop().advance(0.3);
  EXPECT_FALSE(switched);
  loop().advance(0.35);
  ASSERT_TRUE(switched);
  // Leaves time for the animated dismissal begun in the completion to run out before the leftovers
  // are counted.
  loop().advance(1);
  EXPECT_EQ(window().subviews(), (std::vector<std::shared_ptr<UIView>>{login->view()}));
  EXPECT_EQ(window().rootViewController(), login);
  EXPECT_TRUE(weakTabs.expired());
  presented.reset();
  EXPECT_TRUE(weakPresented.expired());
  // The login view loads when it is passed to the transition, hence the first entry. The presented
  // screen is told it has gone before the login page is told it appears, and the tab root adds
  // nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"L.viewDidLoad", "P.willDisappear", "P.didDisappear", "L.willAppear", "L.didAppear"}));
}

// Grows the presented view from its centre, and slides it off to the right when it goes,
// handing the opener's view back to the window.
class GrowAnimator : public UIViewControllerAnimatedTransitioning {
 public:
  explicit GrowAnimator(bool presenting, UIWindow* window) : presenting_(presenting), window_(window) {}
  std::shared_ptr<UIView> container;
  double transitionDuration(UIViewControllerContextTransitioning*) override { return 0.5; }
  // One path serves both directions: the context keys are swapped so that opener and picker name
  // the same two views whether presenting or dismissing. The picker is added last and so lies on
  // top.
  void animateTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override {
    container = context->containerView();
    auto opener = context->viewForKey(presenting_ ? UITransitionContextKey::From : UITransitionContextKey::To);
    auto picker = context->viewForKey(presenting_ ? UITransitionContextKey::To : UITransitionContextKey::From);
    container->addSubview(opener);
    container->addSubview(picker);
    if (presenting_) {
      // The frame is set before the transform, because a frame is not meaningful once a view is
      // scaled to nothing.
      picker->setFrame(window_->bounds());
      picker->setTransform(CGAffineTransform::makeScale(0, 0));
    }
    // The animation block runs during this call, so it may capture locals by reference. The
    // completion runs after the method has returned: it holds copies of context and opener, but
    // only a plain pointer to the animator, which must live until then.
    UIView::animateWithDuration(transitionDuration(context.get()), [&] {
      if (presenting_) {
        picker->setTransform(CGAffineTransform::identity());
      } else {
        CGRect f = picker->frame();
        // Moves by its own width: a view 375 wide at x 0 ends at x 375.
        picker->setFrame(f.offsetBy(f.width(), 0));
      }
    }, [context, opener, this](bool) {
      context->completeTransition(true);
      if (!presenting_) window_->addSubview(opener);
    });
  }

 private:
  bool presenting_;
  // Not owned; the window has to outlive the animation, whose completion still uses it.
  UIWindow* window_;
};

class Picker : public Screen, public UIViewControllerTransitioningDelegate {
 public:
  using Screen::Screen;
  // Handed to both animators, which dereference it, so it must be set before the picker is
  // presented.
  UIWindow* window = nullptr;
  std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
      UIViewController&, UIViewController&, UIViewController&) override {
    return std::make_shared<GrowAnimator>(true, window);
  }
  std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
      UIViewController&) override {
    return std::make_shared<GrowAnimator>(false, window);
  }
};

TEST_F(Transitions, CustomPresentationRunsTheDelegatesAnimatorsInTheTransitionView) {
  auto opener = make("O");
  auto picker = std::make_shared<Picker>("P", &log);
  picker->window = &window();
  picker->setModalPresentationStyle(UIModalPresentationStyle::Custom);
  picker->setTransitioningDelegate(picker);
  showRoot(opener);
  log.clear();
  bool presented = false;
  opener->presentViewController(picker, true, [&] { presented = true; });
  ASSERT_EQ(transitionViews().size(), 1u);
  EXPECT_EQ(picker->view()->superviewPointer(), transitionViews()[0].get());
  // The animator has moved the opener's view in here too, beside the picker's.
  EXPECT_EQ(opener->view()->superviewPointer(), transitionViews()[0].get());
  loop().advance(0.25);
  // Half of the animator's 0.5 seconds has passed, so the scale lies strictly between 0 and 1.
  EXPECT_GT(shownTransform(*picker->view()).a, 0);
  EXPECT_LT(shownTransform(*picker->view()).a, 1);
  EXPECT_FALSE(presented);
  loop().advance(0.25);
  EXPECT_TRUE(presented);
  EXPECT_EQ(picker->presentingViewController(), opener.get());
  // The opener stays on the screen and is not told it disappeared.
  EXPECT_EQ(log, (std::vector<std::string>{"P.viewDidLoad", "P.willAppear", "P.didAppear"}));
  EXPECT_NE(opener->view()->window(), nullptr);

  log.clear();
  picker->dismissViewControllerAnimated(true);
  loop().advance(0.5);
  // The opener logs nothing on the way back either, as it was never told it had left.
  EXPECT_EQ(log, (std::vector<std::string>{"P.willDisappear", "P.didDisappear"}));
  EXPECT_TRUE(transitionViews().empty());
  // Put here by the animator's completion, which takes the view out of the transition view.
  EXPECT_EQ(opener->view()->superviewPointer(), &window());
  EXPECT_EQ(picker->view()->window(), nullptr);
  EXPECT_EQ(opener->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace zelvo::platform
