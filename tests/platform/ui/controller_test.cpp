/*
 * Runs screens through root changes, pushes, pops, edge pans, modal presentations and tab
 * switches, and checks the order of their appearance callbacks. The screens write into one shared
 * log, which a test clears before the step it wants to look at. Animated steps move only when the
 * test advances the loop's clock, so a test can look at the start, the middle and the end of a
 * transition. The will callbacks are expected at the request and the did callbacks once the
 * animation has run out. The last tests cover property observers, including one that destroys the
 * object it observes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tab_bar_controller.h"
#include "tests/support/ui/logging_screen.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::WindowTest;
using Screen = testkit::LoggingScreen;

// Supplies named screens that share one log. An entry reads as the name, a dot and the callback,
// such as "A.didAppear", so one vector shows how the callbacks of several screens interleave.
class Controllers : public WindowTest {
 protected:
  // The screens log into `log`: let them go while it still exists.
  void TearDown() override { window().setRootViewController(nullptr); }
  std::vector<std::string> log;
  // The screen gets the address of `log`, not a copy, so clearing the log between steps affects
  // the screens already made.
  std::shared_ptr<Screen> make(const std::string& name) { return std::make_shared<Screen>(name, &log); }
};

TEST_F(Controllers, ReplacingTheRootLetsTheOldOneGo) {
  auto a = make("A"), b = make("B");
  showRoot(a);
  EXPECT_EQ(log, (std::vector<std::string>{"A.viewDidLoad", "A.willAppear", "A.didAppear"}));
  EXPECT_EQ(a->view()->frame(), window().bounds());
  log.clear();
  showRoot(b);
  // The old root is completely gone before the new one even loads its view; the callbacks of the
  // two don't interleave as they do in a push.
  EXPECT_EQ(log, (std::vector<std::string>{"A.willDisappear", "A.didDisappear", "B.viewDidLoad", "B.willAppear",
                                           "B.didAppear"}));
  EXPECT_EQ(a->view()->window(), nullptr);
  // A hidden window's root appears when the window is shown.
  auto other = std::make_shared<UIWindow>();
  auto c = make("C");
  log.clear();
  other->setRootViewController(c);
  // Setting a root on a window not yet shown loads the view but sends no appearance callbacks.
  // Those wait for the window to become visible.
  EXPECT_EQ(log, (std::vector<std::string>{"C.viewDidLoad"}));
  other->makeKeyAndVisible();
  EXPECT_EQ(log, (std::vector<std::string>{"C.viewDidLoad", "C.willAppear", "C.didAppear"}));
  EXPECT_EQ(UIApplication::sharedApplication().keyWindow(), other);
  EXPECT_EQ(UIApplication::sharedApplication().windows().back(), other);
  // TearDown empties the fixture's own window and not this one, so the second window is hidden and
  // lets its root go here.
  other->setHidden(true);
  other->setRootViewController(nullptr);
}

TEST_F(Controllers, PushAndPopAnimateOnTheClock) {
  auto a = make("A"), b = make("B");
  auto nav = std::make_shared<UINavigationController>(a);
  showRoot(nav);
  log.clear();
  nav->pushViewController(b, true);
  // The new view loads first, then the leaving screen is told before the arriving one. The stack
  // itself has already changed, although the animation hasn't moved yet.
  EXPECT_EQ(log, (std::vector<std::string>{"B.viewDidLoad", "A.willDisappear", "B.willAppear"}));
  EXPECT_EQ(nav->topViewController(), b);
  EXPECT_EQ(b->navigationController(), nav.get());
  EXPECT_TRUE(nav->isTransitioning());
  loop().advance(kNavigationTransitionDuration / 2);
  // The presentation values hold the position on screen in the middle of the animation. The test
  // asks just for a place strictly between 0 and the width of 375, so the timing curve can change
  // without breaking it.
  double x = b->view()->layer().presentationProperties().frame().minX();
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 375);
  loop().advance(kNavigationTransitionDuration / 2);
  EXPECT_EQ(log, (std::vector<std::string>{"B.viewDidLoad", "A.willDisappear", "B.willAppear", "A.didDisappear",
                                           "B.didAppear"}));
  // The covered screen stays in the stack, but its view leaves the hierarchy when the push ends.
  EXPECT_EQ(a->view()->superview(), nullptr);
  log.clear();
  auto popped = nav->popViewControllerAnimated(true);
  EXPECT_EQ(popped, b);
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "A.willAppear"}));
  loop().advance(kNavigationTransitionDuration);
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
  EXPECT_EQ(b->navigationController(), nullptr);
  // A pop with one screen left returns null and changes nothing, so callers have to expect a null
  // result.
  EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);  // the root stays
}

TEST_F(Controllers, PopToRootSkipsTheMiddleAndARequestMidwayFinishesTheRunningOne) {
  auto a = make("A"), b = make("B"), c = make("C");
  auto nav = std::make_shared<UINavigationController>(a);
  showRoot(nav);
  nav->pushViewController(b, false);
  nav->pushViewController(c, true);
  log.clear();
  // The request first completes the running push, which gives the first two entries, and then
  // makes its own transition from C to A. B is among the two popped screens but gets no further
  // callbacks, since it had already disappeared.
  auto popped = nav->popToRootViewControllerAnimated(false);  // while C's push still runs
  EXPECT_EQ(popped.size(), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"B.didDisappear", "C.didAppear", "C.willDisappear", "A.willAppear",
                                           "C.didDisappear", "A.didAppear"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_FALSE(nav->isTransitioning());
}

TEST_F(Controllers, AControllerLetGoMidPushTakesItsScreensWithIt) {
  std::weak_ptr<UINavigationController> weakNav;
  std::weak_ptr<Screen> weakB;
  {
    // The strong pointers live in this block alone. After it, the window's root is what keeps the
    // navigation controller alive, and the controller keeps B.
    auto nav = std::make_shared<UINavigationController>(make("A"));
    auto b = make("B");
    weakNav = nav;
    weakB = b;
    showRoot(nav);
    nav->pushViewController(b, true);
    ASSERT_TRUE(nav->isTransitioning());
  }
  // Both must expire here, before the clock moves: a running animation that held a strong
  // reference would keep them alive until it ended.
  window().setRootViewController(nullptr);
  EXPECT_TRUE(weakNav.expired());
  EXPECT_TRUE(weakB.expired());
  loop().advance(kNavigationTransitionDuration);  // the animation's end finds nothing to finish
}

// Notes the kind and order of the calls and not which screen they were for; the tests check that
// through the top controller.
class ShowRecorder : public UINavigationControllerDelegate {
 public:
  std::vector<std::string> shown;
  void navigationControllerWillShowViewController(UINavigationController&, UIViewController&, bool) override {
    shown.push_back("will");
  }
  void navigationControllerDidShowViewController(UINavigationController&, UIViewController&, bool) override {
    shown.push_back("did");
  }
};

TEST_F(Controllers, TheEdgePanPopsButNotDuringAPushAndNotWhenDisabled) {
  auto a = make("A"), b = make("B");
  auto nav = std::make_shared<UINavigationController>(a);
  auto delegate = std::make_shared<ShowRecorder>();
  nav->setDelegate(delegate);
  showRoot(nav);
  EXPECT_EQ(delegate->shown, (std::vector<std::string>{"will", "did"}));  // the first screen shows
  // With one screen there is nothing to go back to.
  testkit::pan(window(), {5, 300}, {300, 300});
  EXPECT_EQ(nav->viewControllers().size(), 1u);

  nav->pushViewController(b, true);
  testkit::pan(window(), {5, 300}, {300, 300}, 0.2, 4);  // during the push animation
  // Lets the push finish. The pan came while it was running, so it neither popped B nor was kept
  // for later.
  loop().advance(1);
  EXPECT_EQ(nav->topViewController(), b);

  // Half way and let go slowly: the screen comes back.
  log.clear();
  // The finger travels 95 of the 375 points, about a quarter of the width.
  testkit::pan(window(), {5, 300}, {100, 300}, 1, 10);
  loop().advance(1);
  EXPECT_EQ(nav->topViewController(), b);
  // An abandoned pan first announces the pop and then takes it back with a second pair of will
  // callbacks. The did callbacks come once, for the state that finally holds, so code that counts
  // will calls alone would go wrong here.
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "A.willAppear", "A.willDisappear", "B.willAppear",
                                           "A.didDisappear", "B.didAppear"}));
  EXPECT_EQ(b->view()->frame().minX(), 0);

  // Far enough: it pops, and the delegate is told.
  log.clear();
  delegate->shown.clear();
  // This time the finger travels 295 of 375 points. The callbacks are then the same as for a pop
  // made by a call.
  testkit::pan(window(), {5, 300}, {300, 300}, 1, 10);
  loop().advance(1);
  EXPECT_EQ(nav->topViewController(), a);
  EXPECT_EQ(log, (std::vector<std::string>{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
  EXPECT_EQ(delegate->shown, (std::vector<std::string>{"will", "did"}));

  // The last pan popped B, so it is pushed again. Without a second screen the next pan would have
  // nothing to pop, and the check on the disabled recognizer would prove nothing.
  nav->pushViewController(b, false);
  nav->interactivePopGestureRecognizer()->setEnabled(false);
  testkit::pan(window(), {5, 300}, {300, 300}, 1, 10);
  loop().advance(1);
  EXPECT_EQ(nav->topViewController(), b);
}

TEST_F(Controllers, TheBarFollowsTheTopItemAndHidesOnTheClock) {
  auto a = make("A"), b = make("B");
  a->setTitle("首页");
  auto nav = std::make_shared<UINavigationController>(a);
  showRoot(nav);
  auto bar = nav->navigationBar();
  // The bar starts 20 below the top of the window and is 44 high, so its lower edge is at 64, the
  // offset used for the content below.
  EXPECT_EQ(bar->frame(), CGRect::make(0, 20, 375, 44));
  EXPECT_EQ(bar->titleLabel()->text(), "首页");
  EXPECT_FALSE(bar->showsBackButton());
  // The content lies under a translucent bar and below an opaque one.
  EXPECT_EQ(a->view()->frame().minY(), 0);
  bar->setTranslucent(false);
  // Changing the translucency alters where the content goes, but the frame is checked after an
  // update has carried out the layout.
  testkit::updateUI();
  EXPECT_EQ(a->view()->frame(), CGRect::make(0, 64, 375, 667 - 64));

  nav->pushViewController(b, false);
  EXPECT_TRUE(bar->showsBackButton());
  // The title is set while B is already on top, so the bar has to follow later changes and not
  // just read the item at the push.
  b->setTitle("练习");
  EXPECT_EQ(bar->titleLabel()->text(), "练习");
  auto title = std::make_shared<UIView>(CGRect::make(0, 0, 100, 18));
  b->navigationItem().setTitleView(title);
  testkit::updateUI();
  EXPECT_EQ(title->superview(), bar);
  // Centred in the bar's own coordinates: (375 - 100) / 2 = 137.5 and (44 - 18) / 2 = 13.
  EXPECT_EQ(title->frame(), CGRect::make(137.5, 13, 100, 18));
  bool tapped = false;
  b->navigationItem().setLeftBarButtonItem(UIBarButtonItem::itemWithTitle("返回", UIBarButtonItemStyle::Bordered,
                                                                          {}, [&](UIBarButtonItem&) { tapped = true; }));
  // A left item takes the place of the back button even though there is still a screen to go back
  // to.
  EXPECT_FALSE(bar->showsBackButton());
  // The new item's button has to be created and laid out before a tap can land on it.
  testkit::updateUI();
  testkit::tap(*bar->leftButtonViews().front());
  EXPECT_TRUE(tapped);

  nav->setNavigationBarHidden(true, true);
  // The flag turns at the request, while the bar view stays visible until the animation ends. Code
  // that needs to know whether the bar can still be seen must ask the view.
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_FALSE(bar->isHidden());
  loop().advance(UINavigationControllerHideShowBarDuration);
  EXPECT_TRUE(bar->isHidden());
  // The bar is still opaque, but once hidden it takes no room, so the content starts at 0 instead
  // of 64.
  EXPECT_EQ(b->view()->frame().minY(), 0);
}

TEST_F(Controllers, PresentAndDismissCoverTheWholeHierarchy) {
  auto a = make("A"), b = make("B"), modal = make("M");
  auto nav = std::make_shared<UINavigationController>(a);
  showRoot(nav);
  nav->pushViewController(b, false);
  log.clear();
  bool presented = false;
  // B makes the call, but the presentation is carried by the outermost controller, which is why
  // the presenting controller below is the navigation controller. B still reports the modal as its
  // presented controller and receives the disappearance callbacks.
  b->presentViewController(modal, true, [&] { presented = true; });
  EXPECT_EQ(log, (std::vector<std::string>{"M.viewDidLoad", "B.willDisappear", "M.willAppear"}));
  loop().advance(kModalTransitionDuration);
  EXPECT_TRUE(presented);
  EXPECT_EQ(b->presentedViewController(), modal);
  EXPECT_EQ(nav->visibleViewController(), modal);
  EXPECT_EQ(modal->presentingViewController(), nav.get());
  EXPECT_EQ(nav->view()->window(), nullptr);  // covered
  // A second presentation is refused while one stands.
  auto refused = make("R");
  // The refusal is silent: nothing is thrown, and the screen simply ends up without a presenting
  // controller.
  b->presentViewController(refused, false);
  EXPECT_EQ(refused->presentingViewController(), nullptr);

  log.clear();
  bool dismissed = false;
  modal->dismissViewControllerAnimated(true, [&] { dismissed = true; });
  // The order is reversed from the presentation: the returning screen is told before the leaving
  // one.
  EXPECT_EQ(log, (std::vector<std::string>{"B.willAppear", "M.willDisappear"}));
  // The covered hierarchy goes back into the window at the start of the dismissal, so that it is
  // there while the modal moves away.
  EXPECT_EQ(nav->view()->window(), &window());
  loop().advance(kModalTransitionDuration);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(log, (std::vector<std::string>{"B.willAppear", "M.willDisappear", "M.didDisappear", "B.didAppear"}));
  EXPECT_EQ(b->presentedViewController(), nullptr);
  EXPECT_EQ(modal->view()->window(), nullptr);
}

TEST_F(Controllers, ReplacingTheRootTakesItsPresentationsAway) {
  auto a = make("A"), modal = make("M"), next = make("N");
  showRoot(a);
  a->presentViewController(modal, false);
  log.clear();
  showRoot(next);
  // A has no entries, because it had already disappeared under the modal. The modal goes
  // completely before the next root loads its view.
  EXPECT_EQ(log, (std::vector<std::string>{"M.willDisappear", "M.didDisappear", "N.viewDidLoad", "N.willAppear",
                                           "N.didAppear"}));
  EXPECT_EQ(modal->view()->window(), nullptr);
  EXPECT_EQ(a->presentedViewController(), nullptr);
}

// Answers the question whether a tab may be selected with `allow` and notes each selection it is
// told about. The pointers are raw and used for comparison, so the controllers have to be kept
// alive by the test.
class TabRecorder : public UITabBarControllerDelegate {
 public:
  bool allow = true;
  std::vector<UIViewController*> selected;
  bool tabBarControllerShouldSelectViewController(UITabBarController&, UIViewController&) override { return allow; }
  void tabBarControllerDidSelectViewController(UITabBarController&, UIViewController& vc) override {
    selected.push_back(&vc);
  }
};

TEST_F(Controllers, TabsSwitchByTapAskingTheDelegate) {
  auto study = make("S"), me = make("P");
  study->tabBarItem().setTitle("学习");
  me->setTitle("我");
  auto studyNav = std::make_shared<UINavigationController>(study);
  auto tabs = std::make_shared<UITabBarController>();
  auto delegate = std::make_shared<TabRecorder>();
  tabs->setDelegate(delegate);
  tabs->setViewControllers({studyNav, me});
  showRoot(tabs);
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_EQ(tabs->tabBar()->frame(), CGRect::make(0, 667 - 49, 375, 49));
  ASSERT_EQ(tabs->tabBar()->buttons().size(), 2u);
  // The first tab's item got its title directly. This one shows that a controller's own title
  // reaches its tab button too.
  EXPECT_EQ(tabs->tabBar()->buttons()[1]->titleLabel()->text(), "我");
  log.clear();
  testkit::tap(*tabs->tabBar()->buttons()[1]);
  EXPECT_EQ(tabs->selectedViewController(), me);
  // The second tab's view loads at its first selection, not when the tabs are set, so
  // P.viewDidLoad falls between the will callbacks.
  EXPECT_EQ(log, (std::vector<std::string>{"S.willDisappear", "P.viewDidLoad", "P.willAppear", "S.didDisappear",
                                           "P.didAppear"}));
  EXPECT_EQ(delegate->selected, std::vector<UIViewController*>{me.get()});
  delegate->allow = false;
  testkit::tap(*tabs->tabBar()->buttons()[0]);
  EXPECT_EQ(tabs->selectedIndex(), 1u);
  // The delegate still refuses at this point, yet the index changes. The count below stays at 1,
  // so it isn't told afterwards either.
  tabs->setSelectedIndex(0);  // from code: the delegate is not asked
  EXPECT_EQ(tabs->selectedViewController(), studyNav);
  EXPECT_EQ(delegate->selected.size(), 1u);

  // A pushed screen that hides the bottom bar hides the tab bar until it is popped.
  auto exercise = make("E");
  // The flag is set before the push, which is when the tab bar is hidden for the screen.
  exercise->setHidesBottomBarWhenPushed(true);
  studyNav->pushViewController(exercise, false);
  EXPECT_TRUE(tabs->tabBar()->isHidden());
  studyNav->popViewControllerAnimated(false);
  EXPECT_FALSE(tabs->tabBar()->isHidden());
  // The tab controller is found through the navigation controller that lies between it and the
  // screen.
  EXPECT_EQ(study->tabBarController(), tabs.get());
}

TEST_F(Controllers, TheTitleIsObservable) {
  auto a = make("A");
  std::vector<std::string> seen;
  // The observer gets no value and reads the title itself, so it must run after the change is
  // stored. It captures `a` by reference, which avoids a cycle of ownership between the screen and
  // its observer.
  auto id = a->addObserver("title", [&] { seen.push_back(a->title().value_or("nil")); });
  a->setTitle("一");
  a->setTitle(std::nullopt);
  a->removeObserver(id);
  a->setTitle("二");
  EXPECT_EQ(seen, (std::vector<std::string>{"一", "nil"}));
  // The third title isn't in `seen`, because the observer was removed, but it still reaches the
  // navigation item.
  EXPECT_EQ(a->navigationItem().title(), "二");
}

TEST_F(Controllers, TheNavigationItemsTitleIsObservableWhoeverSetsIt) {
  auto a = make("A");
  std::vector<std::string> seen;
  a->navigationItem().addObserver("title", [&] { seen.push_back(a->navigationItem().title().value_or("nil")); });
  a->setTitle("一");
  a->navigationItem().setTitle("二");
  // Setting the controller's title passes through the item and announces once, just as setting the
  // item's title does.
  EXPECT_EQ(seen, (std::vector<std::string>{"一", "二"}));
}

TEST_F(Controllers, ObserversOfOtherPropertiesAndObjectsAreToldToo) {
  auto layer = CALayer::layer();
  auto scroll = std::make_shared<UIScrollView>(CGRect::make(0, 0, 100, 100));
  int angles = 0, sizes = 0;
  layer->addObserver("endAngle", [&] { ++angles; });
  auto sizeId = scroll->addObserver("contentSize", [&] { ++sizes; });
  layer->setValueForKey("endAngle", 1.5);
  // Observers are matched by key: this change of another property must leave `angles` at 1.
  layer->setValueForKey("startAngle", 1.0);
  scroll->setContentSize({100, 300});
  scroll->setContentSize({100, 300});  // unchanged: no announcement
  EXPECT_EQ(angles, 1);
  EXPECT_EQ(sizes, 1);
  // An observer that lets its object go stops the others.
  scroll->addObserver("contentSize", [&] { scroll.reset(); });
  // The observer registered just before this one drops the last strong pointer to the view.
  // Observers run in the order they were added, so this one must be skipped and not called on an
  // object that is gone.
  scroll->addObserver("contentSize", [&] { ADD_FAILURE() << "ran on a destroyed object"; });
  scroll->removeObserver(sizeId);
  // The height differs from the stored 300, since an equal size would call no observer. The view
  // is destroyed during this very call, so the code that notifies mustn't touch its members after
  // an observer returns without checking that the object still exists.
  scroll->setContentSize({100, 400});
  EXPECT_EQ(scroll, nullptr);
}

}  // namespace
}  // namespace zelvo::platform
