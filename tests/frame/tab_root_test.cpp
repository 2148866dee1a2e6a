#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/frame/zelvo_app_delegate.h"
#include "tests/frame/screen_fixture.h"
#include "tests/support/screens/screen_stand_ins.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::UIViewController;

// How many times the tab screens of a test disappeared.
int disappearances = 0;

// A newer-base screen that counts its disappearances.
class TabScreen : public testkit::RecordingScreen {
 public:
  // The base class records the event first; the counter is shared by all instances, so it adds up
  // over both tabs and a presented screen.
  void viewDidDisappear(bool animated) override {
    RecordingScreen::viewDidDisappear(animated);
    ++disappearances;
  }
};

template <class Window>
class TabRootOn : public testkit::ScreenFixtureOn<Window> {
 protected:
  // Declared before the delegate and the window, so it is destroyed after them and the
  // replacements outlast both.
  testkit::ScreenStandIns standIns;

  TabRootOn() {
    // The counter is a global and would otherwise carry over from the test before.
    disappearances = 0;
    for (const char* name : {"StudyController", "PersonalCenterController", "ZVLoginController"}) {
      // The replacement must be in place before the delegate builds its tabs, because screens are
      // made by class name at that time.
      standIns.replace(name, [] { return std::make_shared<TabScreen>(); });
    }
    delegate = std::make_shared<ZelvoAppDelegate>();
    platform::UIApplication::sharedApplication().setDelegate(delegate);
    appWindow = std::make_shared<ZVSlidingMenuWindow>();
    appWindow->makeKeyAndVisible();
    delegate->setWindow(appWindow);
  }
  ~TabRootOn() override {
    // Takes the controllers out of the window and hides it before the application forgets its
    // delegate, so screens that disappear here can still reach the delegate.
    appWindow->setRootViewController(nullptr);
    appWindow->setHidden(true);
    platform::UIApplication::sharedApplication().setDelegate(nullptr);
  }
  // The tab root as the window's root, as a launch for a logged-in user makes it.
  void showTabRoot() {
    // Building only creates the controller; it shows once it has been made the window's root.
    delegate->buildTabRoot();
    appWindow->setRootViewController(delegate->rootController());
    this->settle();
  }
  void showLoginRoot() {
    delegate->setWelcomeController(ScreenClasses::make("ZVLoginController"));
    appWindow->setRootViewController(delegate->welcomeController());
    this->settle();
  }
  std::shared_ptr<TabScreen> tabScreen(std::size_t index) {
    auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(
        delegate->rootController()->viewControllers().at(index));
    return std::dynamic_pointer_cast<TabScreen>(navigation->viewControllers().front());
  }

  std::shared_ptr<ZelvoAppDelegate> delegate;
  std::shared_ptr<ZVSlidingMenuWindow> appWindow;
};

using TabRootTest = TabRootOn<testkit::WindowTest>;

TEST_F(TabRootTest, TwoTitledTabsInBlueBarsWithUntintedImages) {
  showTabRoot();
  auto& tabs = *delegate->rootController();
  ASSERT_EQ(tabs.viewControllers().size(), 2u);
  // Each pair is a title and the stem of its image names: tab_sync stands for tab_sync_normal and
  // tab_sync_highlight.
  const std::pair<const char*, const char*> expected[] = {{"学习", "tab_sync"}, {"我的", "tab_personal"}};
  for (std::size_t i = 0; i < 2; ++i) {
    auto& page = *tabs.viewControllers()[i];
    EXPECT_EQ(page.tabBarItem().title(), expected[i].first);
    EXPECT_EQ(tabScreen(i)->title(), expected[i].first);
    ASSERT_TRUE(page.tabBarItem().image() && page.tabBarItem().selectedImage());
    EXPECT_EQ(page.tabBarItem().image()->name(), std::string(expected[i].second) + "_normal");
    EXPECT_EQ(page.tabBarItem().selectedImage()->name(), std::string(expected[i].second) + "_highlight");
    // This mode keeps the bar from recolouring the image with its tint.
    EXPECT_EQ(page.tabBarItem().image()->renderingMode(), platform::UIImageRenderingMode::AlwaysOriginal);
    auto bar = std::dynamic_pointer_cast<platform::UINavigationController>(tabs.viewControllers()[i])->navigationBar();
    EXPECT_EQ(ColorTool::colorToInt(*bar->barTintColor()), 0xFF0099FEu);
    EXPECT_FALSE(bar->isTranslucent());
  }
  EXPECT_EQ(ColorTool::colorToInt(tabs.tabBar()->tintColor()), 0xFF00BFFFu);
  // The translucent colour sits on the layer, so it is read from there and not from the view's own
  // background.
  auto background = tabs.tabBar()->layer().backgroundColor();
  ASSERT_TRUE(background);
  EXPECT_NEAR(background->alpha(), 0.94, 1e-6);
  EXPECT_EQ(delegate->currentTabType(), 0);
}

TEST_F(TabRootTest, TheChosenTabIsStored) {
  showTabRoot();
  // A tap counts as the user's choice and is stored. The default of -1 tells a missing value apart
  // from tab 0.
  testkit::tap(*delegate->rootController()->tabBar()->buttons()[1]);
  EXPECT_EQ(ZelvoUserDefaults::getValue("last_selected_tab", -1), 1);
  delegate->rootController()->setSelectedIndex(0);  // from code: not the user's choice
  EXPECT_EQ(ZelvoUserDefaults::getValue("last_selected_tab", -1), 1);
}

TEST_F(TabRootTest, LogoutFlipsToTheLoginPageInSixtyFiveHundredthsAndFreesTheTabs) {
  showTabRoot();
  // Weak pointers, so that the test itself does not keep the old tabs alive and can see them freed
  // at the end.
  std::weak_ptr<platform::UITabBarController> oldTabs = delegate->rootController();
  std::weak_ptr<TabScreen> study = tabScreen(0);
  delegate->switchRootViewController(ZelvoAppDelegate::kLoginRoot);
  ASSERT_TRUE(delegate->welcomeController());
  // The flip takes 0.65 seconds: at 0.6 the old root must still be in place, and the next 0.1
  // takes the clock to 0.7, past the end.
  loop().advance(0.6);
  EXPECT_EQ(appWindow->rootViewController(), oldTabs.lock());
  loop().advance(0.1);
  EXPECT_EQ(appWindow->rootViewController(), delegate->welcomeController());
  EXPECT_EQ(delegate->rootController(), nullptr);
  // A transition view left in the window would show that the flip had not cleaned up its
  // container.
  for (const auto& view : appWindow->subviews()) EXPECT_NE(view->className(), "UITransitionView");
  // The shown tab's screen disappeared, left the theme's list and went with its tab root.
  EXPECT_EQ(disappearances, 1);
  // Some references may last until pending work has run, so the weak pointers are checked after
  // settling.
  settle();
  EXPECT_TRUE(oldTabs.expired());
  EXPECT_TRUE(study.expired());
}

TEST_F(TabRootTest, OverAPresentedScreenThePresentedOneFlipsAway) {
  showTabRoot();
  std::weak_ptr<platform::UITabBarController> oldTabs = delegate->rootController();
  auto presented = std::make_shared<TabScreen>();
  tabScreen(0)->presentViewController(presented, false);
  settle();
  delegate->switchRootViewController(ZelvoAppDelegate::kLoginRoot);
  // The presented screen becomes the window's root at once, so that the flip starts from what the
  // user sees and not from the tabs hidden beneath it.
  EXPECT_EQ(appWindow->rootViewController(), presented);
  loop().advance(0.7);
  EXPECT_EQ(appWindow->rootViewController(), delegate->welcomeController());
  settle();
  // The link back to the presenter must be cut. The test still holds the presented screen, and
  // through that link it could keep the old tabs in use.
  EXPECT_EQ(presented->presentingViewController(), nullptr);
  EXPECT_TRUE(oldTabs.expired());
}

TEST_F(TabRootTest, TheTabRootAlreadyShownIsOnlyPutBack) {
  showTabRoot();
  auto tabs = delegate->rootController();
  // Asking for the root that is already shown must not build a second one or start a flip; the
  // same controller and view stay in the window.
  delegate->switchRootViewController(ZelvoAppDelegate::kTabRoot);
  EXPECT_EQ(appWindow->rootViewController(), tabs);
  EXPECT_EQ(delegate->rootController(), tabs);
  EXPECT_EQ(tabs->view()->superview().get(), appWindow.get());
  // One second is longer than a flip's 0.65, so a late completion that replaced or dropped the
  // tabs would show up here.
  loop().advance(1);
  EXPECT_EQ(delegate->rootController(), tabs);
}

TEST_F(TabRootTest, LoginAfterLogoutBuildsANewTabRootOnItsFirstTab) {
  showTabRoot();
  // Stores tab 1 as the last choice, so that the new root's starting on tab 0 is a real result and
  // not just the default.
  testkit::tap(*delegate->rootController()->tabBar()->buttons()[1]);
  // Held strongly on purpose: the old screen stays allocated, so the new one cannot get the same
  // address and the comparison below is reliable.
  auto firstStudy = tabScreen(0);
  delegate->switchRootViewController(ZelvoAppDelegate::kLoginRoot);
  settle();
  std::weak_ptr<UIViewController> login = delegate->welcomeController();
  delegate->switchRootViewController(ZelvoAppDelegate::kTabRoot);
  // Just past the 0.65 second flip; by now the delegate has let go of the login page, and settling
  // frees it.
  loop().advance(0.7);
  ASSERT_TRUE(delegate->rootController());
  EXPECT_EQ(appWindow->rootViewController(), delegate->rootController());
  EXPECT_EQ(delegate->rootController()->selectedIndex(), 0u);
  EXPECT_NE(tabScreen(0), firstStudy);
  EXPECT_EQ(delegate->welcomeController(), nullptr);
  settle();
  EXPECT_TRUE(login.expired());
}

TEST_F(TabRootTest, TheTabBarFollowsTheThemeWhileRegistered) {
  showTabRoot();
  // Theme changes reach the delegate only while it is registered with the manager, so this comes
  // before the first change.
  Theme::defaultThemeManager().registerThemable(delegate);
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  auto res = Theme::defaultThemeManager().currentThemeRes();
  // The expected colour is taken from the theme after the change, with the same 0.94 opacity the
  // tab bar has by day.
  auto expected = res->getGlobalColor(ThemeColor::Panel)->colorWithAlphaComponent(0.94);
  EXPECT_EQ(ColorTool::colorToInt(*delegate->rootController()->tabBar()->layer().backgroundColor()),
            ColorTool::colorToInt(expected));
  EXPECT_EQ(platform::UIApplication::sharedApplication().statusBarStyle(), platform::UIStatusBarStyle::Default);
  // Going back to day checks the change in the other direction too, and leaves the shared manager
  // in day mode.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeDay);
  EXPECT_EQ(platform::UIApplication::sharedApplication().statusBarStyle(), platform::UIStatusBarStyle::LightContent);
  // The manager is shared and outlives this test, so the delegate is taken off its list before it
  // goes.
  Theme::defaultThemeManager().unregisterThemable(delegate.get());
}

class TabRootLook : public TabRootOn<testkit::ScreenshotTest> {};

TEST_F(TabRootLook, TitledItemsUnderAShade) {
  showTabRoot();
  auto shot = screenshot();
  // The tab bar covers the lowest 49 points of a 375 by 667 screen, so it begins at y = 618.
  const CGRect bar = CGRect::make(0, 667 - 49, 375, 49);
  // The study tab's title is drawn in its bar at the top too.
  std::optional<CGRect> study;
  // The title is drawn twice, so a match counts only when its centre lies inside the tab bar.
  for (const auto& drawn : shot.texts()) {
    if (drawn.text == "学习" && bar.contains({drawn.frame.midX(), drawn.frame.midY()})) study = drawn.frame;
  }
  ASSERT_TRUE(study);
  EXPECT_TRUE(shot.textInside("我的", bar));
  EXPECT_LT(study->midX(), shot.text("我的")->frame.midX());
  // The first tab is selected, so it shows its highlight image while the second shows the normal
  // one.
  EXPECT_TRUE(shot.image("tab_sync_highlight"));
  EXPECT_TRUE(shot.image("tab_personal_normal"));
  // The shade just above the bar is darker than the page above it.
  auto shade = shot.pixelAt({187, 667 - 49 - 1});
  // Both samples are at the middle of the width: y = 617 is the last point above the bar, and y =
  // 598 is far enough up to be plain page.
  auto page = shot.pixelAt({187, 667 - 49 - 20});
  EXPECT_LT(shade.r + shade.g + shade.b, page.r + page.g + page.b);
}

TEST_F(TabRootLook, AtNight) {
  // The mode is set before the tabs are built, so this checks their first painting and not a later
  // repaint.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  showTabRoot();
  auto shot = screenshot();
  EXPECT_TRUE(shot.textInside("我的", CGRect::make(0, 667 - 49, 375, 49)));
  // The point (4, 663) lies in the bar's lower left corner, clear of images and titles, so it
  // shows the bar's background.
  EXPECT_LT(shot.pixelAt({4, 667 - 4}).r, 0x60);
}

}  // namespace
}  // namespace zelvo
