/*
 * Pins how Theme turns the stored mode, the clock and the active resources into what screens are
 * told. Tests drive the shared manager and read the outcome from the user defaults, from Painter
 * objects registered as Themable, or from the posted notification. Active resources are absent
 * until initThemeResFromUserDefault() or changeThemeWithRes() is called, and without them a mode
 * change repaints nobody. The user defaults outlive restartProcess(), so a test can set them up
 * for the next start.
 */
#include "src/frame/theme/theme.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using json = nlohmann::json;

// Records the res mode of every repaint it is asked for.
class Painter : public Themable {
 public:
  void onThemeChangeForRes(ThemeRes& res) override {
    resModes.push_back(res.resMode());
    // The mode is recorded before the hook runs, so a painter that unregisters itself there still
    // counts this repaint. The check is needed because calling an empty std::function throws.
    if (onPaint) onPaint();
  }
  std::vector<std::int32_t> resModes;
  std::function<void()> onPaint;
};

class ThemeTest : public testkit::AppTest {
 protected:
  Theme& theme() { return Theme::defaultThemeManager(); }
};

TEST_F(ThemeTest, TheAutomaticModeIsNightFromEightInTheEveningToSixInTheMorning) {
  ASSERT_EQ(ZelvoUserDefaults::getTheme(), ThemeModeAuto);
  struct Case {
    int hour, minute;
    std::int64_t mode;
  };
  // The times sit on both sides of each switch: 19:59 is still day (0) and 20:00 is night (1),
  // 5:59 is night and 6:00 is day. Midnight is included because the night range wraps past 0:00,
  // where a plain from-to comparison would fail.
  for (auto [hour, minute, mode] : {Case{19, 59, 0}, Case{20, 0, 1}, Case{5, 59, 1}, Case{6, 0, 0}, Case{0, 0, 1},
                                    Case{12, 0, 0}, Case{23, 59, 1}}) {
    standAt(2026, 6, 6, hour, minute);
    EXPECT_EQ(theme().currentMode(), mode) << hour << ":" << minute;
    EXPECT_EQ(theme().currentThemeMode(), mode);
    EXPECT_EQ(theme().currentThemeRes()->resMode(), mode) << hour << ":" << minute;
  }
  // A fixed mode ignores the hour.
  ASSERT_TRUE(ZelvoUserDefaults::setTheme(ThemeModeNight));
  standAt(2026, 6, 6, 12, 0);
  EXPECT_EQ(theme().currentMode(), ThemeModeNight);
  EXPECT_EQ(theme().currentThemeRes()->resMode(), ThemeResModeNight);
}

TEST_F(ThemeTest, TheAutomaticModeIsResolvedWhenMadeOnlyWhileAutoSwitchIsOn) {
  standAt(2026, 6, 6, 21, 0);
  EXPECT_EQ(theme().currentThemeMode(), ThemeModeNight);

  restartProcess();
  // Set after the restart but before the first theme() call, because the mode is resolved while
  // the manager is being made. The clock still stands at 21:00.
  ASSERT_TRUE(ZelvoUserDefaults::setAutoSwitchThemeMode(false));
  EXPECT_EQ(theme().currentThemeMode(), ThemeModeAuto);
  // The first question resolves it by the hour anyway.
  EXPECT_EQ(theme().currentMode(), ThemeModeNight);
}

TEST_F(ThemeTest, RegisteredObjectsAreToldOncePerChangeInTheResolvedResMode) {
  theme().initThemeResFromUserDefault();
  auto first = std::make_shared<Painter>();
  auto second = std::make_shared<Painter>();
  theme().registerThemable(first);
  theme().registerThemable(second);
  theme().registerThemable(first);  // kept once

  theme().changeThemeWithMode(ThemeModeNight);
  EXPECT_EQ(first->resModes, (std::vector<std::int32_t>{ThemeResModeNight}));
  EXPECT_EQ(second->resModes, (std::vector<std::int32_t>{ThemeResModeNight}));
  EXPECT_EQ(ZelvoUserDefaults::getTheme(), ThemeModeNight);

  // Automatic at 10:00: stored as 2, the active resources by day, screens by the hour.
  theme().changeThemeWithMode(ThemeModeAuto);
  EXPECT_EQ(ZelvoUserDefaults::getTheme(), ThemeModeAuto);
  EXPECT_EQ(theme().activeThemeRes()->resMode(), ThemeResModeDay);
  EXPECT_EQ(first->resModes.back(), ThemeResModeDay);
  standAt(2026, 6, 6, 22, 0);
  // The stored mode is already automatic, yet setting it again repaints with the mode for 22:00:
  // an unchanged setting is not skipped.
  theme().changeThemeWithMode(ThemeModeAuto);
  EXPECT_EQ(first->resModes, (std::vector<std::int32_t>{ThemeResModeNight, ThemeResModeDay, ThemeResModeNight}));

  theme().unregisterThemable(second.get());
  theme().unregisterThemable(second.get());  // not registered any more: nothing changes
  theme().changeThemeWithMode(ThemeModeDay);
  // Four changes reached the first painter: night, day at 10:00, night at 22:00, day. The second
  // left before the last one and stays at three.
  EXPECT_EQ(first->resModes.size(), 4u);
  EXPECT_EQ(second->resModes.size(), 3u);
}

TEST_F(ThemeTest, AnObjectMayUnregisterWhileTheListIsWalked) {
  theme().initThemeResFromUserDefault();
  auto leaving = std::make_shared<Painter>();
  auto staying = std::make_shared<Painter>();
  // The painter removes itself in the middle of the walk that is calling it. It is registered
  // ahead of the other, so a walk by index over the live list would skip the one behind it.
  leaving->onPaint = [&] { theme().unregisterThemable(leaving.get()); };
  theme().registerThemable(leaving);
  theme().registerThemable(staying);
  theme().changeThemeWithMode(ThemeModeNight);
  theme().changeThemeWithMode(ThemeModeDay);
  EXPECT_EQ(leaving->resModes.size(), 1u);
  EXPECT_EQ(staying->resModes.size(), 2u);
}

TEST_F(ThemeTest, WithoutActiveResourcesTheModeIsStoredAndAnnouncedButNobodyRepaints) {
  auto painter = std::make_shared<Painter>();
  theme().registerThemable(painter);
  std::vector<json> posted;
  auto listener = std::make_shared<int>(0);
  platform::NSNotificationCenter::defaultCenter().addObserver(
      listener, kThemeDidChangeNotification, [&](const platform::NSNotification& n) { posted.push_back(n.object); });

  theme().changeThemeWithMode(ThemeModeNight);
  EXPECT_TRUE(painter->resModes.empty());
  ASSERT_EQ(posted.size(), 1u);
  // The whole object is compared, so this also proves that no current_res entry is sent while
  // there are no active resources.
  EXPECT_EQ(posted[0], (json{{"current_theme", 1}}));

  theme().initThemeResFromUserDefault();
  theme().changeThemeWithMode(ThemeModeDay);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[1]["current_theme"], 0);
  EXPECT_EQ(posted[1]["current_res"]["symbol"], theme().themeResSymbol());
  EXPECT_EQ(posted[1]["current_res"]["res_mode"], 0);
  EXPECT_EQ(painter->resModes.size(), 1u);
}

TEST_F(ThemeTest, TheSymbolIsTheShippedBundlesPathWhateverTheMode) {
  EXPECT_EQ(theme().themeResSymbol(), "");
  theme().initThemeResFromUserDefault();
  auto symbol = theme().themeResSymbol();
  EXPECT_EQ(std::filesystem::path(symbol).filename(), "ThemeDefault.bundle");
  theme().changeThemeWithMode(ThemeModeNight);
  EXPECT_EQ(theme().themeResSymbol(), symbol);
}

TEST_F(ThemeTest, OnlyTheNightResourcesDimWithTheirBlendingAlpha) {
  theme().initThemeResFromUserDefault();
  theme().changeThemeWithMode(ThemeModeDay);
  EXPECT_FALSE(theme().isNight());
  EXPECT_EQ(theme().nightMixedAlpha(), 1);
  theme().changeThemeWithMode(ThemeModeNight);
  EXPECT_TRUE(theme().isNight());
  EXPECT_EQ(theme().nightMixedAlpha(), theme().currentThemeRes()->mixedAlpha());
}

TEST_F(ThemeTest, ACustomThemeIsRecordedAndRebuiltAtTheNextStart) {
  auto colors = ColorWrapper::newInstanceWithColors(
      {{0, ColorTool::colorFromHex(0xFF112233)}, {2, ColorTool::colorFromHex(0xFF445566)}});
  auto painter = std::make_shared<Painter>();
  theme().registerThemable(painter);
  // This call sets the active resources itself, which is why the painter is repainted without a
  // prior initThemeResFromUserDefault().
  theme().changeThemeWithRes(ThemeRes::initWithColorsResDirectory(colors, "my_theme"));
  EXPECT_EQ(ZelvoUserDefaults::getValue("user_default_theme_res_directory_name", nullptr), "my_theme");
  EXPECT_EQ(ZelvoUserDefaults::getValue("user_default_theme_res_main_color", nullptr), "0xFF112233");
  EXPECT_EQ(ZelvoUserDefaults::getValue("user_default_theme_res_tint_background_color", nullptr), "0xFF445566");
  EXPECT_EQ(theme().themeResSymbol(), "my_theme");
  // Screens still get the shipped theme.
  ASSERT_EQ(painter->resModes.size(), 1u);
  EXPECT_NE(theme().currentThemeRes(), theme().activeThemeRes());

  // Only the recorded defaults can bring the theme back now, so they must be enough to rebuild
  // both the directory name and the colours.
  restartProcess();
  theme().initThemeResFromUserDefault();
  EXPECT_EQ(theme().themeResSymbol(), "my_theme");
  EXPECT_EQ(theme().activeThemeRes()->colors()->mainColor(), ColorTool::colorFromHexString("0xFF112233"));

  // A bundle name is looked up among the app's resources.
  ASSERT_TRUE(ZelvoUserDefaults::insertValue("ThemeDefault.bundle", "user_default_theme_res_directory_name"));
  restartProcess();
  theme().initThemeResFromUserDefault();
  // A plain name such as my_theme is kept as the symbol, whereas this one turns into a path, so
  // only its last part is compared.
  EXPECT_EQ(std::filesystem::path(theme().themeResSymbol()).filename(), "ThemeDefault.bundle");
}

}  // namespace
}  // namespace zelvo
