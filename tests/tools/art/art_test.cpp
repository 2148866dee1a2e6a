/*
 * Checks the rendered art against art.json, the table that lists it. The table is expanded into
 * names with their expected sizes, and each name is looked up the way its kind is loaded: through
 * UIImage for app pictures, through the bundle for theme ones. Further tests check that theme
 * pictures stay out of the general lookup and that the day and night bundles hold the right
 * variant. The screen scale is global state, so the fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/app_info.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/file_locations.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/image.h"
#include "platform/graphics/screen_metrics_override.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

using nlohmann::json;

// One picture to look up: the name carries any variant suffix, and the size is in points, so it is
// the same at each scale.
struct Named {
  std::string name;
  bool theme;
  CGSize size;
};

// Every name the art table promises, its variants spelled out, read here on its own so a name
// the generator skipped shows.
std::vector<Named> tableNames() {
  // A missing file becomes an empty text, which the parser rejects with an exception, so the test
  // fails instead of passing over an empty list.
  const json table = json::parse(readFile(resourcesDirectory() / "art.json").value_or(""));
  std::vector<Named> names;
  for (const char* section : {"icons", "pictures"}) {
    for (const auto& entry : table.at(section)) {
      const auto& size = entry.at("size");
      // A single number means a square: 24 gives 24 by 24, while [24, 30] gives width 24 and
      // height 30.
      const CGSize points = size.is_array() ? CGSize{size[0].get<double>(), size[1].get<double>()}
                                            : CGSize{size.get<double>(), size.get<double>()};
      const bool theme = entry.value("bundle", "") == "theme";
      const std::string name = entry.at("name");
      if (!entry.contains("variants")) {
        names.push_back({name, theme, points});
        continue;
      }
      // An entry with variants adds only its suffixed names; the bare name is not expected to
      // exist.
      for (auto& [suffix, ignored] : entry.at("variants").items()) names.push_back({name + suffix, theme, points});
    }
  }
  return names;
}

// "name@3x.png" exists at 3x only.
int fixedScale(const std::string& name) {
  // Reads one digit between the last '@' and an 'x': "name@3x" gives 3, and a name without such a
  // mark gives 0, meaning no fixed scale.
  auto at = name.rfind('@');
  return at != std::string::npos && at + 2 < name.size() && name[at + 2] == 'x' ? name[at + 1] - '0' : 0;
}

// One pixel with any alpha is enough, so this tells only a fully transparent picture from a drawn
// one.
bool hasInk(const UIImage& image) {
  auto bitmap = bitmapOfImage(image);
  if (!bitmap) return false;
  for (int y = 0; y < bitmap->height(); ++y) {
    for (int x = 0; x < bitmap->width(); ++x) {
      if (bitmap->pixelAt(x, y).a > 0) return true;
    }
  }
  return false;
}

class ArtTest : public testkit::AppTest {
 protected:
  ~ArtTest() override { setMainScreenMetrics({375, 667}, 2); }
};

TEST_F(ArtTest, EveryNameOfTheTableResolvesToAPictureAtOneAndTwoTimes) {
  const auto names = tableNames();
  // The loop below would pass on a nearly empty table, so a minimum count comes first.
  ASSERT_GT(names.size(), 100u);
  auto theme = NSBundle::bundleWithPath(NSBundle::mainBundle()->pathForResource("ThemeDefault", "bundle").value());
  ASSERT_TRUE(theme);
  for (const auto& entry : names) {
    const int only = fixedScale(entry.name);
    for (int scale : {1, 2}) {
      // A name with a fixed scale is checked once, on the first pass, with the screen set to that
      // scale: "name@3x" runs at 3 and skips the second pass.
      if (only && scale != 1) continue;
      const int expected = only ? only : scale;
      setMainScreenMetrics({375, 667}, only ? only : scale);
      std::shared_ptr<const UIImage> image;
      if (entry.theme) {
        // As the theme looks it up: "<name>@<s>x", else the bare name.
        auto path = theme->pathForResource(entry.name + (scale == 1 ? "" : "@2x"), "png");
        ASSERT_TRUE(path) << entry.name << " in the theme at " << scale << "x";
        image = UIImage::imageWithContentsOfFile(*path, scale);
      } else {
        image = UIImage::imageNamed(entry.name);
      }
      ASSERT_TRUE(image) << entry.name << " at " << expected << "x";
      EXPECT_EQ(image->scale(), expected) << entry.name;
      EXPECT_EQ(image->size(), entry.size) << entry.name << " at " << expected << "x";
      EXPECT_TRUE(hasInk(*image)) << entry.name << " at " << expected << "x is blank";
    }
  }
}

TEST_F(ArtTest, ThemeImagesStayInTheThemeBundle) {
  auto theme = NSBundle::bundleWithPath(NSBundle::mainBundle()->pathForResource("ThemeDefault", "bundle").value());
  ASSERT_TRUE(theme);
  // The theme's own file still comes first; its pictures come from the rendered art.
  EXPECT_EQ(theme->pathForResource("theme_config", "json"),
            resourcesDirectory() / "ThemeDefault.bundle" / "theme_config.json");
  EXPECT_EQ(theme->pathForResource("module_indicator@2x", "png"),
            (artDirectory() / "ThemeDefault.bundle" / "module_indicator@2x.png").lexically_normal());
  // The picture exists in the theme, yet the general lookup must not find it; the next check is
  // the reverse, a name the theme bundle must not answer for.
  EXPECT_EQ(UIImage::imageNamed("module_indicator"), nullptr);
  EXPECT_EQ(theme->pathForResource("finished@2x", "png"), std::nullopt);
}

TEST_F(ArtTest, TheModeBundlesHoldTheirVariantOfEachNamedPictureUnderTheBareName) {
  const json table = json::parse(readFile(resourcesDirectory() / "art.json").value_or(""));
  const json& modeBundles = table.at("mode_bundles");
  ASSERT_EQ(modeBundles.at("bundles"), (json{{"ThemeDay", "_day"}, {"ThemeNight", "_night"}}));
  // An empty list would let the loops below pass without comparing anything.
  ASSERT_FALSE(modeBundles.at("pictures").empty());
  for (const auto& [bundleName, suffix] : modeBundles.at("bundles").items()) {
    auto path = NSBundle::mainBundle()->pathForResource(bundleName, "bundle");
    ASSERT_TRUE(path) << bundleName;
    auto bundle = NSBundle::bundleWithPath(*path);
    ASSERT_TRUE(bundle) << bundleName;
    for (const auto& entry : modeBundles.at("pictures")) {
      const std::string name = entry.get<std::string>();
      for (const std::string scale : {"", "@2x"}) {
        auto file = bundle->pathForResource(name + scale, "png");
        ASSERT_TRUE(file) << name << scale << " in " << bundleName;
        const auto variant = artDirectory() / "images" / (name + suffix.get<std::string>() + scale + ".png");
        EXPECT_EQ(readFile(*file), readFile(variant)) << name << scale << " in " << bundleName;
      }
    }
  }
}

}  // namespace
}  // namespace zelvo::platform
