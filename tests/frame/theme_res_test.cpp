/*
 * Checks how a ThemeRes turns a colour category into a colour for day, night and automatic mode,
 * and how it finds image files in a bundle or a folder. A category is looked up in the theme's
 * colour list by an index that depends on the mode, with built-in colours and the brand colour as
 * fallbacks. The mode is injected before colours are read, and entering night also prepares the
 * blended brand colour. The image tests create small files on disk and remove them one at a time
 * to reach each fallback.
 */
#include "src/frame/theme/theme_res.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/foundation/device_profile.h"
#include "platform/foundation/file_locations.h"
#include "src/core/model/color_tool.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using platform::UIColor;

UIColor hex(std::uint32_t value) { return ColorTool::colorFromHex(value); }
// Colours compared as 0xAARRGGBB, so a failure shows which one it was; 0 for none.
std::uint32_t argb(const std::optional<UIColor>& color) { return color ? ColorTool::colorToInt(*color) : 0; }

// Eleven distinct colours: entry i is 0xFF0000i0 + i.
json elevenColors() {
  json list = json::array();
  for (int i = 0; i < 11; ++i) {
    char text[16];
    // Entry 3 gives 0x30 + 3 = 0x33, so "#000033", and entry 10 gives "#0000AA". The seven
    // characters and their terminator fit easily into the buffer.
    std::snprintf(text, sizeof text, "#0000%02X", 0x10 * i + i);
    list.push_back(text);
  }
  return list;
}
// The same value as a number, with the full opacity that a colour text without alpha gets: entry 3
// is 0xFF000033. Even entry 0 is 0xFF000000, so it cannot be confused with the 0 for no colour.
std::uint32_t entry(int i) { return 0xFF000000u | static_cast<std::uint32_t>(0x10 * i + i); }

// The default factor of -1 stands for no blending of the brand colour at night.
std::shared_ptr<ThemeRes> themeWith(json config, double mixedAlpha = -1) {
  return ThemeRes::initWithColors(ColorWrapper::newInstanceWithWrappedColors(config), nullptr, mixedAlpha);
}

// Folders come first, since opening a stream does not create them. The content does not matter,
// because the searches look for names.
void touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

class ThemeResTest : public testing::AppTest {};

TEST_F(ThemeResTest, CategoriesPickTheirEntryOfTheListByDayAndByNight) {
  auto res =
      themeWith({{"main_color", "#0099FE"}, {"main_tint_background_color", "#E5F4FF"}, {"colors", elevenColors()}});
  // category → (day entry, night entry).
  const struct {
    ThemeColor category;
    int day;
    int night;
  } table[] = {{ThemeColor::Panel, 0, 7},   {ThemeColor::Line, 1, 6},  {ThemeColor::Text, 5, 4},
               {ThemeColor::BarText, 0, 7}, {ThemeColor::Page, 10, 8}, {ThemeColor::SecondaryText, 3, 5},
               {ThemeColor::Spare, 6, 3}};
  // Both modes are injected in turn on the same object, so the mode in force must pick the entry
  // at each read. Panel, for example, takes entry 0 by day and entry 7, 0xFF000077, by night.
  for (auto& [category, day, night] : table) {
    const std::int32_t number = themeColorNumber(category);
    res->injectResMode(ThemeResModeDay);
    EXPECT_EQ(argb(res->getGlobalColor(category)), entry(day)) << "category " << number << " by day";
    res->injectResMode(ThemeResModeNight);
    EXPECT_EQ(argb(res->getGlobalColor(category)), entry(night)) << "category " << number << " by night";
  }
  res->injectResMode(ThemeResModeDay);
  // These two categories have keys of their own in the configuration and do not come from the
  // list.
  EXPECT_EQ(argb(res->getGlobalColor(ThemeColor::Accent)), 0xFF0099FEu);
  EXPECT_EQ(argb(res->getGlobalColor(ThemeColor::TintFill)), 0xFFE5F4FFu);
  // Numbers outside 0 to 10 fall back to the brand colour and do not fail.
  for (int outside : {-1, 11, 100}) EXPECT_EQ(argb(res->getGlobalColor(themeColorOfNumber(outside))), 0xFF0099FEu);

  // The automatic, unresolved res mode answers the day colours.
  res->injectResMode(ThemeResModeAuto);
  EXPECT_EQ(argb(res->getGlobalColor(ThemeColor::Panel)), entry(0));
  EXPECT_EQ(argb(res->getThemeColor(7, "colors")), entry(7));
  // The direct look-up has no such fallback: with eleven entries, index 11 is one past the end and
  // gives nothing.
  EXPECT_EQ(res->getThemeColor(11, "colors"), std::nullopt);
}

TEST_F(ThemeResTest, WithoutAListTheBuiltInColoursAndTheBrandColourAnswer) {
  auto res = themeWith({{"main_color", "#0099FE"}});
  EXPECT_EQ(argb(res->getGlobalColor(ThemeColor::Panel)), 0xFFFFFFFFu);
  // Panel has a built-in colour for a missing list, while Spare and Page have none and take the
  // brand colour.
  EXPECT_EQ(argb(res->getGlobalColor(ThemeColor::Spare)), 0xFF0099FEu);
  EXPECT_EQ(argb(res->getGlobalColor(ThemeColor::Page)), 0xFF0099FEu);
  res->injectResMode(ThemeResModeNight);
  EXPECT_EQ(argb(res->getGlobalColor(ThemeColor::Panel)), 0xFF3B3B3Bu);
  EXPECT_EQ(argb(res->getGlobalColor(ThemeColor::SecondaryText)), 0xFFA0A0A0u);
  EXPECT_EQ(argb(res->getGlobalColor(ThemeColor::Spare)), 0xFF0099FEu);

  std::vector<std::int32_t> walked;
  // The walk must pass each category once, in rising order, with the colour that a single look-up
  // gives in the current mode, here night.
  res->walkThroughColors([&](ThemeColor category, const ThemeRes::Color& color) {
    walked.push_back(themeColorNumber(category));
    EXPECT_EQ(argb(color), argb(res->getGlobalColor(category)));
  });
  EXPECT_EQ(walked, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(ThemeResTest, TheNightBrandColourBlendsTowardsTheNightBackground) {
  auto res = themeWith({{"main_color", "#0099FE"}}, 0.6);
  EXPECT_TRUE(res->mixed());
  res->injectResMode(ThemeResModeNight);
  auto night = *res->getGlobalColor(ThemeColor::Accent);
  auto brand = ColorTool::colorFromHexString("#0099FE");
  auto background = hex(0xFF3B3B3B);
  // The factor is stored as a float, so the same rounding is used here before widening to double.
  double share = static_cast<double>(0.6f);
  // The brand colour keeps 0.6 and the background adds 0.4. In steps of 255, red is 0.6 × 0 + 0.4
  // × 59 = 23.6 and green is 0.6 × 153 + 0.4 × 59 = 115.4.
  EXPECT_NEAR(night.red(), share * brand.red() + (1 - share) * background.red(), 1e-6);
  EXPECT_NEAR(night.green(), share * brand.green() + (1 - share) * background.green(), 1e-6);
  EXPECT_NEAR(night.blue(), share * brand.blue() + (1 - share) * background.blue(), 1e-6);

  // Asking for the current mode again mixes nothing anew.
  res->colors()->injectColor(hex(0xFFFF0000), 0);
  res->injectResMode(ThemeResModeNight);
  EXPECT_EQ(res->getGlobalColor(ThemeColor::Accent), night);
  // Leaving night turns mixing off and keeps the night variant.
  res->injectResMode(ThemeResModeDay);
  EXPECT_FALSE(res->mixed());
  EXPECT_EQ(res->colors()->mixedMainColor(), night);

  // Without a blend factor there is no mixing until night, where the unmixed colour answers.
  auto plain = themeWith({{"main_color", "#0099FE"}});
  EXPECT_FALSE(plain->mixed());
  plain->injectResMode(ThemeResModeNight);
  EXPECT_TRUE(plain->mixed());
  EXPECT_EQ(plain->getGlobalColor(ThemeColor::Accent), brand);
}

TEST_F(ThemeResTest, SetResModeTakesAValueOnlyWhileTheModeIsAutomatic) {
  auto res = themeWith({});
  // A new theme starts in day mode, so this is ignored. Injecting sets the mode whatever it was
  // before, which is how the automatic mode gets in below.
  res->setResMode(ThemeResModeNight);
  EXPECT_EQ(res->resMode(), ThemeResModeDay);
  res->injectResMode(ThemeResModeAuto);
  res->setResMode(ThemeResModeNight);
  EXPECT_EQ(res->resMode(), ThemeResModeNight);
}

TEST_F(ThemeResTest, TheShippedThemeLoadsFromItsBundle) {
  auto res = ThemeRes::defaultThemeRes();
  ASSERT_TRUE(res->resBundlePath());
  EXPECT_EQ(fs::path(*res->resBundlePath()).filename(), "ThemeDefault.bundle");
  EXPECT_NE(res->resBundle(), nullptr);
  EXPECT_EQ(res->themeName(), "default");
  EXPECT_TRUE(res->mixed());
  // An exact comparison, which holds only against the float value of 0.6 and not the double one.
  EXPECT_DOUBLE_EQ(res->mixedAlpha(), static_cast<double>(0.6f));
  // The list needs at least eleven entries, because the day colour of Page is entry 10.
  EXPECT_GE(res->colors()->wrappedColors().at("colors").size(), 11u);
  for (int number = 0; number <= 10; ++number) EXPECT_TRUE(res->getGlobalColor(themeColorOfNumber(number))) << number;
  // Each call makes a separate object, so a mode injected into one theme is not set on the other.
  EXPECT_EQ(ThemeRes::defaultThemeRes().get() == res.get(), false);
}

TEST_F(ThemeResTest, ImagesPreferTheScreensScaleThenThreeThenTheBareName) {
  fs::path bundle = home() / "Custom.bundle";
  for (auto name : {"icon@2x.png", "icon@3x.png", "icon.png"}) touch(bundle / name);
  auto res = ThemeRes::initWithColorsResBundlePath(std::make_shared<ColorWrapper>(), bundle.string());
  EXPECT_EQ(res->getResPathScale("icon", "png"), (bundle / "icon@2x.png").string());
  // Removing the best match each time uncovers the next choice: first the 3x file, then the name
  // without a scale.
  fs::remove(bundle / "icon@2x.png");
  EXPECT_EQ(res->getResPathScale("icon", "png"), (bundle / "icon@3x.png").string());
  fs::remove(bundle / "icon@3x.png");
  EXPECT_EQ(res->getResPathScale("icon", "png"), (bundle / "icon.png").string());
  EXPECT_EQ(res->getResPathScale("missing", "png"), std::nullopt);

  touch(bundle / "icon@3x.png");
  touch(bundle / "icon@2x.png");
  // With both files back, a screen of scale 3 must take the 3x file although the 2x one exists
  // too.
  platform::DeviceProfile::current().setScale(3);
  EXPECT_EQ(res->getResPathScale("icon", "png"), (bundle / "icon@3x.png").string());
}

TEST_F(ThemeResTest, AFolderThemeFindsItsImagesAnywhereBelowItsFolder) {
  // The theme is given just the folder's name, which it resolves against the documents directory.
  fs::path folder = platform::FileLocations::documentsDirectory() / "night_theme";
  touch(folder / "deep" / "er" / "star.png");
  // A file of the same name in a nearer folder, but with another extension; the search for a png
  // must pass it over.
  touch(folder / "star.jpg");
  auto res = ThemeRes::initWithColorsResDirectory(std::make_shared<ColorWrapper>(), "night_theme");
  EXPECT_EQ(res->getResPathForName("star", "png"), (folder / "deep" / "er" / "star.png").string());
  EXPECT_EQ(res->getResPathForName("moon", "png"), std::nullopt);
  // A theme without a folder has nowhere to search, so it answers nothing even though the file
  // exists.
  EXPECT_EQ(themeWith({})->getResPathForName("star", "png"), std::nullopt);
}

}  // namespace
}  // namespace zelvo
