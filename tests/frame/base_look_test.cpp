/*
 * Takes screenshots of themed screens and checks where texts and pictures land and which colours
 * lie under them. One fixture builds a plain screen of three rows, which is shown with a banner
 * toast in both modes and with the progress overlay. The last test sets the day and night picture
 * bundles one above the other on a single older screen. The theme is shared by the whole app, so
 * each test that changes it does so before making whatever depends on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/app_info.h"
#include "platform/foundation/file_locations.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/core/model/color_tool.h"
#include "src/frame/base/base_theme_controller.h"
#include "tests/frame/screen_fixture.h"
#include "tests/support/screens/overlay_probe.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::RGBA8;
using platform::UIColor;
using testkit::RecordingScreen;

// Whether the pixel is the colour, allowing for rounding of blended edges.
bool near(RGBA8 pixel, const UIColor& colour) {
  // The colour's channels run from 0 to 1 and the pixel's from 0 to 255. A wanted 0.5 becomes
  // 127.5, so readings from 125 to 130 pass.
  auto channel = [](std::uint8_t got, double want) { return std::abs(got - want * 255) <= 3; };
  return channel(pixel.r, colour.red()) && channel(pixel.g, colour.green()) && channel(pixel.b, colour.blue());
}

// A newer-base screen of fixture rows, its labels under the theme's text category.
class BaseLookTest : public testkit::ScreenFixtureOn<testkit::ScreenshotTest> {
 protected:
  std::shared_ptr<RecordingScreen> fixtureScreen() {
    auto screen = std::make_shared<RecordingScreen>();
    // The title comes before view(), since a title set on a loaded screen that is not yet shown
    // does not reach its label.
    screen->setTitle("学习计划");
    screen->view();
    const char* rows[] = {"今日任务 3 项", "已完成 1 项", "连续学习 12 天"};
    for (int i = 0; i < 3; ++i) {
      // The rows start at 20, 70 and 120 in the view, which is 84, 134 and 184 on the screen once
      // the 64 points of the bars are added.
      auto label = std::make_shared<platform::UILabel>(CGRect::make(16, 20 + 50.0 * i, 343, 30));
      label->setText(rows[i]);
      screen->view()->addSubview(label);
      // Registering does not paint; the label takes the theme's text colour when the screen is
      // shown.
      screen->registerView(label, ThemeColor::Text);
    }
    return screen;
  }
  UIColor colorOf(ThemeColor category) {
    return *Theme::defaultThemeManager().currentThemeRes()->getGlobalColor(category);
  }
};

class BaseLookModeTest : public BaseLookTest, public ::testing::WithParamInterface<ThemeMode> {};

TEST_P(BaseLookModeTest, AScreenWithItsTitleAndABannerToast) {
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  // A toast's text is white on its banner.
  keepFixedColours({UIColor::whiteColor()});
  auto screen = fixtureScreen();
  auto navigation = showInNavigation(screen);
  screen->showNegativeToastWithMessage("网络连接失败");
  // Half a second brings the banner in while it is still on show for the picture.
  loop().advance(0.5);
  auto shot = screenshot();

  ASSERT_TRUE(shot.textInside("学习计划", CGRect::make(0, 20, 375, 44)));
  auto title = shot.text("学习计划");
  EXPECT_NEAR(title->frame.midX(), 375 / 2.0, 1);
  EXPECT_TRUE(shot.textInside("网络连接失败", CGRect::make(0, 64, 375, 32)));
  // The first row covers 84 to 114 on the screen, inside this strip from 64 to 124. The third
  // covers 184 to 214, inside the strip from 164 to 224.
  EXPECT_TRUE(shot.textInside("今日任务 3 项", CGRect::make(0, 64, 375, 60)));
  EXPECT_TRUE(shot.textInside("连续学习 12 天", CGRect::make(0, 164, 375, 60)));
  EXPECT_TRUE(shot.image("icon_toast_negative"));

  // This point lies in the bar, well to the left of the centred title, so no letter can cover it.
  EXPECT_TRUE(near(shot.pixelAt({20, 40}), *navigation->navigationBar()->backgroundColor()));
  EXPECT_TRUE(near(shot.pixelAt({20, 500}), colorOf(ThemeColor::Page)));
  // The negative banner is red over the page.
  RGBA8 banner = shot.pixelAt({360, 70});
  // Loose limits are enough to tell red from the page and leave room for blending with what lies
  // beneath.
  EXPECT_GT(banner.r, 200);
  EXPECT_LT(banner.g, 160);
  loop().advance(3);
}

INSTANTIATE_TEST_SUITE_P(Modes, BaseLookModeTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

TEST_F(BaseLookTest, TheProgressOverlayWithItsResult) {
  auto screen = fixtureScreen();
  showInNavigation(screen);
  screen->showHUDProgressingBar();
  screen->dismissHUDProgressingBarWithSuccess("已保存");
  // The picture is taken 0.2 seconds after the dismissal, while the box still shows the result.
  loop().advance(0.2);
  auto shot = screenshot();
  // The box is 80 wide and centred: 147.5 + 40 is 187.5, half of 375. The mark below is centred on
  // the same line, 10 points under the top of the box.
  const CGRect box = CGRect::make(147.5, 293.5, 80, 90);
  ASSERT_EQ(testkit::OverlayProbe::progressOverlay().frame, box);
  EXPECT_TRUE(shot.textInside("已保存", box));
  auto mark = shot.image("finished");
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->frame, CGRect::make(162.5, 303.5, 50, 50));
  // The box is dark over the page beside it.
  RGBA8 inBox = shot.pixelAt({152, 320});
  EXPECT_LT(inBox.r, 120);
  EXPECT_TRUE(near(shot.pixelAt({20, 500}), colorOf(ThemeColor::Page)));
  loop().advance(2);
}

// The older screens' pictures of both mode bundles, each row on the bar colour of its mode. The
// older screen's view lies under the navigation bar.
TEST_F(BaseLookTest, TheDayAndNightBundlesHoldTheOlderScreensPictures) {
  // The last argument turns exceptions off: text that cannot be parsed gives a value that is no
  // object, and the assertion below ends the test.
  const auto table = nlohmann::json::parse(platform::readFile(platform::resourcesDirectory() / "art.json").value_or(""),
                                           nullptr, false);
  ASSERT_TRUE(table.is_object());
  std::vector<std::string> names;
  for (const auto& name : table["mode_bundles"]["pictures"]) names.push_back(name.get<std::string>());
  ASSERT_GE(names.size(), 11u);

  auto screen = std::make_shared<BaseThemeController>();
  screen->setTitle("日夜图标");
  // The first four fields are fixed per mode. The panel is filled in by the loop and kept so that
  // its place on the screen can be found after the screenshot.
  struct Row {
    ThemeMode mode;
    std::uint32_t bar;
    const char* bundle;
    CGRect frame;
    std::shared_ptr<platform::UIView> panel;
  } rows[] = {{ThemeModeDay, 0xFF0099FE, "ThemeDay.bundle", CGRect::make(0, 84, 375, 120), nullptr},
              {ThemeModeNight, 0xFF343434, "ThemeNight.bundle", CGRect::make(0, 224, 375, 120), nullptr}};
  for (auto& row : rows) {
    // The resource path follows the current mode, so the switch must come before the names are
    // looked up.
    Theme::defaultThemeManager().changeThemeWithMode(row.mode);
    auto panel = row.panel = std::make_shared<platform::UIView>(row.frame);
    panel->setBackgroundColor(ColorTool::colorFromHex(row.bar));
    auto label = std::make_shared<platform::UILabel>(CGRect::make(16, 8, 343, 20));
    label->setText(row.bundle);
    label->setTextColor(UIColor::whiteColor());
    panel->addSubview(label);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto path = screen->getCurrentModeResourcePath(names[i], "png");
      ASSERT_TRUE(path) << names[i] << " in " << row.bundle;
      auto icon = std::make_shared<platform::UIImageView>(platform::UIImage::imageWithContentsOfFile(*path, 2));
      // Six pictures to a row: index 7 falls in column 1 of row 1, at x 74 and y 80. A panel 120
      // high holds two such rows. A thirteenth picture would start at y 120 and fail the check
      // below that each lies inside its panel.
      icon->setFrame(CGRect::make(16 + 58.0 * static_cast<double>(i % 6), 40 + 40.0 * static_cast<double>(i / 6), 22, 22));
      panel->addSubview(icon);
    }
    screen->view()->addSubview(panel);
  }
  // The panels keep the pictures loaded from their own files, so going back to day does not change
  // the night row.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeDay);
  showInNavigation(screen);
  auto shot = screenshot();

  for (const auto& row : rows) {
    SCOPED_TRACE(row.bundle);
    const CGRect onScreen = testkit::frameOnScreen(*row.panel);
    EXPECT_TRUE(shot.textInside(row.bundle, onScreen));
    std::size_t drawn = 0;
    for (const auto& image : shot.images()) {
      const auto& file = image.image ? image.image->filePath() : std::nullopt;
      // Pictures without a file, or from another folder, do not belong to this row's bundle and
      // are not counted.
      if (!file || file->parent_path().filename() != row.bundle) continue;
      ++drawn;
      // The intersection equals the picture's frame just when the picture lies wholly inside the
      // panel.
      EXPECT_EQ(onScreen.intersection(image.frame), image.frame) << file->string();
    }
    // A picture that was loaded but not drawn would leave this count short.
    EXPECT_EQ(drawn, names.size());
  }
}

}  // namespace
}  // namespace zelvo
