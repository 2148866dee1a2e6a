/*
 * Runs screens built on BaseThemeController in a navigation stack and checks bar colours, back
 * button images, titles, swipe back, results handed to an opener, content frames, the empty view
 * and the files behind mode resources. Tests that need a stack show a root first, then push
 * through the screen itself, and settle() lets a transition finish before its outcome is read.
 * Theme mode, clock, device model and screen metrics are shared state rather than arguments, so
 * they are set before the call that depends on them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/device_profile.h"
#include "platform/foundation/app_info.h"
#include "platform/foundation/file_locations.h"
#include "platform/graphics/screen_metrics_override.h"
#include "platform/ui/application.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/core/model/color_tool.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/zv_navigation_controller.h"
#include "tests/frame/screen_fixture.h"

namespace zelvo {
namespace {

using platform::CGRect;

// Records what the base asks of a screen. Neither reloadThemeableResources nor receiveData calls
// the base version, so only the count and the log show that they ran.
class OlderScreen : public BaseThemeController {
 public:
  // Unset means the base's own title is used. An empty string counts as set and is returned as it
  // stands, which the title test relies on.
  std::optional<std::string> fixedTitle;
  int reloads = 0;
  std::vector<std::pair<nlohmann::json, std::string>> received;

  std::optional<std::string> getTitleForNavigationBar() const override {
    return fixedTitle ? fixedTitle : BaseThemeController::getTitleForNavigationBar();
  }
  void reloadThemeableResources() override { ++reloads; }
  void receiveData(const nlohmann::json& data, const std::string& fromClass) override {
    received.emplace_back(data, fromClass);
  }
};

// Differs from OlderScreen in its class name alone, so the name passed along with a result can be
// told from the opener's.
class Picker : public OlderScreen {};

class BaseThemeTest : public testkit::ScreenFixture {
 protected:
  // Settles before returning, so the caller can read the root's bar colour and reload count
  // straight away.
  std::shared_ptr<ZVNavigationController> showStack(const std::shared_ptr<platform::UIViewController>& root) {
    auto navigation = std::make_shared<ZVNavigationController>(root);
    showRoot(navigation);
    settle();
    return navigation;
  }
  // Empty when the bar has no background colour, in which case a comparison with a colour simply
  // fails.
  static std::optional<platform::UIColor> barColor(platform::UINavigationController& navigation) {
    return navigation.navigationBar()->backgroundColor();
  }
};

TEST_F(BaseThemeTest, TheModePaintsTheBarAndPicksTheBackButtonImage) {
  auto first = std::make_shared<OlderScreen>();
  auto navigation = showStack(first);
  // The bar is 0x0099FE by day and 0x343434 by night. The root has nothing to go back to, so it
  // gets no left button.
  EXPECT_EQ(barColor(*navigation), ColorTool::colorFromHex(0x0099FE));
  EXPECT_EQ(first->navigationItem().leftBarButtonItem(), nullptr);
  EXPECT_EQ(first->reloads, 1);

  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  // The older screen does not follow changes while visible.
  EXPECT_EQ(barColor(*navigation), ColorTool::colorFromHex(0x0099FE));
  // The bar is shared by the whole stack, so the newly pushed screen brings it to the mode now in
  // force, for the first screen as well.
  auto second = std::make_shared<OlderScreen>();
  first->pushViewController(second);
  settle();
  EXPECT_EQ(barColor(*navigation), ColorTool::colorFromHex(0x343434));
  auto back = second->navigationItem().leftBarButtonItem();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->image(), nullptr);
  EXPECT_EQ(back->image()->name(), "navigation_back_button_night");
  // Stands for a tap on the button; the pop it starts has to settle before the top screen is
  // compared.
  back->performAction();
  settle();
  EXPECT_EQ(navigation->topViewController(), first);

  // Automatic at 21:00 is night; in the morning it is day.
  standAt(2026, 6, 6, 21);
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeAuto);
  // Changing the manager's mode does not repaint a visible older screen, so the mode is handed to
  // it by hand, and again after the clock moves.
  first->switchThemeByMode(Theme::defaultThemeManager().currentMode());
  EXPECT_EQ(barColor(*navigation), ColorTool::colorFromHex(0x343434));
  standAt(2026, 6, 7, 9);
  first->switchThemeByMode(Theme::defaultThemeManager().currentMode());
  EXPECT_EQ(barColor(*navigation), ColorTool::colorFromHex(0x0099FE));
  // Automatic is resolved here too, by the clock left at 09:00. The name comes back without the
  // extension that was passed in.
  EXPECT_EQ(BaseThemeController::getResourcesByMode(ThemeModeAuto, "navigation_back_button", "png"),
            "navigation_back_button_day");
}

TEST_F(BaseThemeTest, OnlyATextTitleReplacesTheTitle) {
  auto screen = std::make_shared<OlderScreen>();
  screen->setTitle("原来");
  // An empty title counts as none: loading the view must leave the earlier title alone instead of
  // blanking it.
  screen->fixedTitle = "";
  screen->view();
  EXPECT_EQ(screen->title(), "原来");
  auto named = std::make_shared<OlderScreen>();
  named->setTitleString("关于我们");
  // Asking for the view is what loads the screen, so the title can be checked without a window.
  // fixedTitle is unset, so the override falls through to the base.
  named->view();
  EXPECT_EQ(named->title(), "关于我们");
}

TEST_F(BaseThemeTest, ThePushedScreensSetUpNeverTurnsSwipeBackOn) {
  auto first = std::make_shared<OlderScreen>();
  auto navigation = showStack(first);
  auto& pop = *navigation->interactivePopGestureRecognizer();
  auto second = std::make_shared<OlderScreen>();
  first->pushViewController(second);
  // Read before settle() on purpose. The push has already loaded the second screen's view while
  // the transition still runs, and swipe back has to stay off until the transition ends.
  EXPECT_TRUE(second->isViewLoaded());
  EXPECT_FALSE(pop.isEnabled());
  settle();
  EXPECT_TRUE(pop.isEnabled());
}

TEST_F(BaseThemeTest, OnAModelWithoutSwipeBackItStaysOff) {
  // Set before any screen exists, so the model is in place whenever the screens look at it.
  platform::DeviceProfile::current().setModel("iPhone3,1");
  auto first = std::make_shared<OlderScreen>();
  auto navigation = showStack(first);
  first->pushViewController(std::make_shared<OlderScreen>());
  settle();
  EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());
}

TEST_F(BaseThemeTest, AnOpenedScreenHandsItsResultToTheOpenerThatTakesIt) {
  auto opener = std::make_shared<OlderScreen>();
  showStack(opener);
  auto picker = std::make_shared<Picker>();
  opener->pushViewController(picker);
  settle();
  // Pushing through the opener is what links the two; both ways of reading the link must lead back
  // to it.
  EXPECT_EQ(picker->CCPDelegate(), opener);
  EXPECT_EQ(transmissionOf(*picker).CCTPDelegate(), opener);
  // Gives null for a controller that does not take results, so a sender has to check before it
  // calls.
  auto* taker = CrossControllerProtocol::implementedBy(picker->CCPDelegate().get());
  ASSERT_NE(taker, nullptr);
  taker->receiveData({{"selected", "北京"}}, classNameOf(*picker));
  ASSERT_EQ(opener->received.size(), 1u);
  EXPECT_EQ(opener->received[0].second, "Picker");
  // The newer base does not take results this way.
  testkit::RecordingScreen newer;
  EXPECT_EQ(CrossControllerProtocol::implementedBy(&newer), nullptr);
}

TEST_F(BaseThemeTest, ContentFramesSubtractTheVisibleBars) {
  auto screen = std::make_shared<OlderScreen>();
  auto tabs = std::make_shared<platform::UITabBarController>();
  tabs->setViewControllers({std::make_shared<ZVNavigationController>(screen)});
  tabs->setSelectedIndex(0);
  showRoot(tabs);
  settle();
  CGRect view = screen->view()->frame();
  // With both flags false the size is the whole screen, while the origin still comes from the
  // view's own frame.
  EXPECT_EQ(screen->getFrameWithNavigation(false, false), CGRect::make(view.minX(), view.minY(), 375, 667));
  // 667 - 44 - 20 - 49 leaves 554.
  EXPECT_EQ(screen->getFrameWithNavigation(true, true).height(), 667 - 44 - 20 - 49);
  // Shown with the tab bar: less the status bar, the bar and the tab bar.
  EXPECT_EQ(screen->getFrameForContent().height(), 667 - 20 - 44 - 49);
  auto pushed = std::make_shared<OlderScreen>();
  screen->pushViewController(pushed);
  settle();
  // A pushed screen hides the tab bar and so gets its 49 points back: 667 - 44 - 20 is 603.
  EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
  EXPECT_EQ(pushed->getFrameForContent().height(), 667 - 44 - 20);
  // The extension's frame works on an older screen too.
  EXPECT_EQ(UIViewControllerThemable::of(*pushed).getContentFrame(), CGRect::make(0, 0, 375, 618));
}

TEST_F(BaseThemeTest, TheEmptyViewIsAddedHiddenAndTakesFrameAndAlphaFromExtraData) {
  auto screen = std::make_shared<OlderScreen>();
  showStack(screen);
  // The view is already in the screen's tree when it is first handed out, but hidden.
  auto empty = screen->emptyView();
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->isHidden());
  EXPECT_EQ(empty->superviewPointer(), screen->view().get());
  // Adjusts the existing view and returns it, so a pointer taken earlier sees the new frame and
  // alpha.
  auto same = screen->getEmptyViewWithExtraData({{"frame", {{"x", 0}, {"y", 10}, {"width", 100}, {"height", 50}}},
                                                 {"alpha", 0.5}});
  EXPECT_EQ(same, empty);
  EXPECT_EQ(empty->frame(), CGRect::make(0, 10, 100, 50));
  EXPECT_DOUBLE_EQ(empty->alpha(), 0.5);
}

TEST_F(BaseThemeTest, ModeResourcesComeFromTheDayOrNightBundleAtTheScreensScale) {
  auto screen = std::make_shared<OlderScreen>();
  showStack(screen);
  const auto art = platform::artDirectory();
  // A path is given only where a picture is expected. Scale 2 adds "@2x" to the file name and
  // scale 1 adds nothing. A name that already ends in "_day" finds no file, because the bundle
  // itself stands for the mode.
  struct Case {
    ThemeMode mode;
    double scale;
    const char* name;
    std::optional<std::filesystem::path> path;
  } cases[] = {
      {ThemeModeDay, 2, "navigation_back_button", art / "ThemeDay.bundle" / "navigation_back_button@2x.png"},
      {ThemeModeNight, 2, "navigation_back_button", art / "ThemeNight.bundle" / "navigation_back_button@2x.png"},
      {ThemeModeDay, 1, "paint_save_button", art / "ThemeDay.bundle" / "paint_save_button.png"},
      {ThemeModeNight, 1, "menu_icon_light", art / "ThemeNight.bundle" / "menu_icon_light.png"},
      {ThemeModeNight, 3, "navigation_back_button", std::nullopt},
      {ThemeModeDay, 2, "navigation_back_button_day", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.mode) + " at " + std::to_string(c.scale));
    Theme::defaultThemeManager().changeThemeWithMode(c.mode);
    // The lookup takes neither mode nor scale as an argument, so both are set afresh in each
    // round.
    platform::setMainScreenMetrics({375, 667}, c.scale);
    const auto path = screen->getCurrentModeResourcePath(c.name, "png");
    // Both sides are normalized, so two spellings of the same path still compare equal.
    EXPECT_EQ(path ? std::optional(std::filesystem::path(*path).lexically_normal()) : std::nullopt,
              c.path ? std::optional(c.path->lexically_normal()) : std::nullopt);
    if (!path) continue;
    // The bundle's picture is the one the mode's name stands for among the app's images.
    const auto variant = art / "images" /
                         (BaseThemeController::getResourcesByMode(c.mode, c.name, "png") + (c.scale == 1 ? ".png" : "@2x.png"));
    const auto bytes = platform::readFile(*path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes, platform::readFile(variant));
  }
  // Both settings outlive the loop, so they are put back to scale 2 and day whichever case ran
  // last.
  platform::setMainScreenMetrics({375, 667}, 2);
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeDay);
}

}  // namespace
}  // namespace zelvo
