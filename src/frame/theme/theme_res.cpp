/*
 * Answers two kinds of question about a theme: which colour a category has, and where an image
 * lies. Colours come from the wrapper's "colors" list, then from a built-in table, then from the
 * brand colour, with resMode_ choosing the day or night side. The night brand colours are blends
 * that mixColors stores back in the wrapper, so a change of mode or alpha has to go through the
 * inject methods to refresh them. Images are sought in a bundle or in a folder under Documents,
 * depending on which factory made the object.
 */
#include "src/frame/theme/theme_res.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/json_values.h"
#include "platform/ui/screen.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_tool.h"

namespace zelvo {

using platform::NSBundle;
using platform::UIColor;

namespace {

constexpr std::uint32_t kBrandBlue = 0x0099FE;

// Where a category looks in the "colors" list by day and by night, and its built-in colours
// for a theme without a list, by category number. The accent and tint categories (4 to 7) follow
// the brand colours instead; the page category without a list takes the brand colour.
struct CategoryRule {
  std::size_t dayIndex;
  std::size_t nightIndex;
  // Empty means there is no built-in colour, and getGlobalColor then answers the main colour of
  // the current mode.
  std::optional<std::uint32_t> dayBuiltIn;
  std::optional<std::uint32_t> nightBuiltIn;
};

// Rows must stay in ThemeColor order, one for each number from 0 to 10, because getGlobalColor
// uses the number as the index. The rows for 4 to 7 merely hold their places: those categories are
// answered before the table is read.
const CategoryRule kRules[] = {
    {0, 7, 0xFFFFFFFF, 0xFF3B3B3B},  // Panel
    {1, 6, 0xFFE4E4E4, 0xFF191919},  // Line
    {5, 4, 0xFF5C5C5C, 0xFF7E7E7E},  // Text
    {0, 7, 0xFFFFFFFF, 0xFF3B3B3B},  // BarText
    {0, 0, {}, {}},                  // Accent
    {0, 0, {}, {}},                  // AccentFill
    {0, 0, {}, {}},                  // TintFill
    {0, 0, {}, {}},                  // Tint
    {10, 8, {}, {}},                 // Page
    {3, 5, 0xFF5C5C5C, 0xFFA0A0A0},  // SecondaryText
    {6, 3, kBrandBlue, kBrandBlue},  // Spare
};

}  // namespace

ThemeRes::ThemeRes(std::shared_ptr<ColorWrapper> colors, double mixedAlpha)
    : mixed_(mixedAlpha >= 0 && mixedAlpha <= 1),
      colors_(colors ? std::move(colors) : std::make_shared<ColorWrapper>()),
      mixedAlpha_(mixedAlpha) {
  // resMode_ is still day here, so this first blend goes towards the day panel colour. Switching
  // to night blends again towards the night one.
  if (mixed_) mixColors();
}

std::shared_ptr<ThemeRes> ThemeRes::initWithColorsResDirectory(std::shared_ptr<ColorWrapper> colors,
                                                               std::string directoryName, double mixedAlpha) {
  auto res = std::make_shared<ThemeRes>(std::move(colors), mixedAlpha);
  res->directoryName_ = std::move(directoryName);
  return res;
}

std::shared_ptr<ThemeRes> ThemeRes::initWithColorsResBundlePath(std::shared_ptr<ColorWrapper> colors,
                                                                std::string bundlePath, double mixedAlpha) {
  auto res = std::make_shared<ThemeRes>(std::move(colors), mixedAlpha);
  // The bundle is opened before the path is moved into the member; the other way round it would be
  // given a moved-from string.
  res->resBundle_ = NSBundle::bundleWithPath(bundlePath);
  res->resBundlePath_ = std::move(bundlePath);
  return res;
}

std::shared_ptr<ThemeRes> ThemeRes::initWithColors(std::shared_ptr<ColorWrapper> colors,
                                                   std::shared_ptr<NSBundle> bundle, double mixedAlpha) {
  auto res = std::make_shared<ThemeRes>(std::move(colors), mixedAlpha);
  // Without a bundle the path stays unset too, so image lookups on this object find nothing.
  if (bundle) res->resBundlePath_ = bundle->bundlePath().string();
  res->resBundle_ = std::move(bundle);
  return res;
}

std::shared_ptr<ThemeRes> ThemeRes::defaultThemeRes() {
  std::shared_ptr<NSBundle> bundle;
  if (auto path = NSBundle::mainBundle()->pathForResource("ThemeDefault", "bundle")) {
    bundle = NSBundle::bundleWithPath(*path);
  }
  // Starts as an empty object, so a missing bundle, file or unparsable text still yields a theme,
  // one with an empty name and a blend factor of 0.
  nlohmann::json config = nlohmann::json::object();
  if (bundle) {
    if (auto file = bundle->pathForResource("theme_config", "json")) {
      if (auto parsed = ZelvoTool::parseJSONStringToDict(platform::readFile(*file)); parsed && parsed->is_object()) {
        config = std::move(*parsed);
      }
    }
  }
  // "mixed" is a single-precision number in the theme file.
  double mixedAlpha = 0;
  if (auto it = config.find("mixed"); it != config.end() && it->is_number()) {
    mixedAlpha = static_cast<double>(platform::floatValue(*it));
  }
  auto res = initWithColors(ColorWrapper::newInstanceWithWrappedColors(config), bundle, mixedAlpha);
  if (auto it = config.find("theme_name"); it != config.end() && it->is_string()) res->themeName_ = *it;
  return res;
}

bool ThemeRes::isBackgroundColorCategory(ThemeColor category) {
  return category == ThemeColor::Panel || category == ThemeColor::Line || category == ThemeColor::AccentFill ||
         category == ThemeColor::TintFill || category == ThemeColor::Page;
}

// Blends the main colour and the tint background towards the panel colour of the current res mode.
// Both start from the plain colours rather than from an earlier blend. If either side of a blend
// has no colour, the plain one is passed on unchanged.
void ThemeRes::mixColors() {
  auto target = getGlobalColor(ThemeColor::Panel);
  auto alpha = static_cast<float>(mixedAlpha_);
  auto mix = [&](const Color& from) -> Color {
    if (!from || !target) return from;
    return ColorTool::mixColorFrom(*from, *target, alpha);
  };
  colors_->injectColor(mix(colors_->mainColor()), 1);
  colors_->injectColor(mix(colors_->tintBackgroundColor()), 3);
}

void ThemeRes::injectResMode(std::int32_t mode) {
  if (mode == resMode_) return;
  // Has to be set before mixColors, which reads the mode through getGlobalColor to pick its
  // target. Going from day to night without a list, the target is 0xFF3B3B3B; in the old order it
  // would be the white day panel.
  resMode_ = mode;
  if (mode == ThemeResModeNight) {
    mixed_ = true;
    mixColors();
  } else {
    mixed_ = false;
  }
}

void ThemeRes::injectMixedAlpha(double mixedAlpha) {
  mixedAlpha_ = mixedAlpha;
  if (mixed_) mixColors();
}

void ThemeRes::injectMixed(bool mixed) {
  mixed_ = mixed;
  if (mixed_) mixColors();
}

void ThemeRes::setResMode(std::int32_t mode) {
  // Unlike injectResMode, this touches neither mixed_ nor the blended colours.
  if (resMode_ == ThemeResModeAuto) resMode_ = mode;
}

std::optional<std::string> ThemeRes::getResPathScale(const std::string& name, const std::string& type) {
  // The cast drops any fraction. At scale 2, "icon" is tried as "icon@2x", "icon@3x" and "icon",
  // and the first one found wins.
  int scale = static_cast<int>(platform::UIScreen::mainScreen().scale());
  for (auto& candidate : {name + "@" + std::to_string(scale) + "x", name + "@3x", name}) {
    if (auto path = getResPathForName(candidate, type)) return path;
  }
  return std::nullopt;
}

std::optional<std::string> ThemeRes::getResPathForName(const std::string& name, const std::string& type) {
  // A bundle path takes precedence over a folder: when the bundle cannot be opened or lacks the
  // image, the answer is nothing and the folder is not tried.
  if (resBundlePath_) {
    if (!resBundle_) resBundle_ = NSBundle::bundleWithPath(*resBundlePath_);
    if (!resBundle_) return std::nullopt;
    auto path = resBundle_->pathForResource(name, type);
    return path ? std::optional(path->string()) : std::nullopt;
  }
  if (directoryName_) {
    namespace fs = std::filesystem;
    fs::path folder = platform::FileLocations::documentsDirectory() / *directoryName_;
    std::string wanted = name + "." + type;
    std::error_code error;
    std::vector<fs::path> matches;
    // The error code keeps a missing or unreadable folder from throwing. The walk simply ends, and
    // matches gathered before the error still count.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      if (it->path().filename() == wanted) matches.push_back(it->path());
    }
    if (matches.empty()) return std::nullopt;
    // Directory order differs between file systems; the sorted listing is the same everywhere.
    return std::min_element(matches.begin(), matches.end())->string();
  }
  return std::nullopt;
}

ThemeRes::Color ThemeRes::getThemeColor(std::int32_t index, const std::string& key) const {
  auto* list = colors_->colorList(key);
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one.
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return std::nullopt;
  return (*list)[index];
}

ThemeRes::Color ThemeRes::getGlobalColor(ThemeColor category) const {
  const std::int32_t number = themeColorNumber(category);
  // Guards the table access below, because themeColorOfNumber can make a category out of any
  // number.
  if (number < 0 || number > themeColorNumber(ThemeColor::Spare)) return ColorTool::colorFromHex(kBrandBlue);
  bool night = resMode_ == ThemeResModeNight;
  const Color& main = night ? colors_->mixedMainColor() : colors_->mainColor();
  if (category == ThemeColor::Accent || category == ThemeColor::AccentFill) return main;
  if (category == ThemeColor::TintFill || category == ThemeColor::Tint) {
    return night ? colors_->mixedTintBackgroundColor() : colors_->tintBackgroundColor();
  }
  const CategoryRule& rule = kRules[number];
  // For example, Text at night looks at index 4. A list of three colours is too short for that, so
  // the answer is the built-in 0xFF7E7E7E; Page at night with the same list has no built-in and
  // takes the blended main colour.
  std::size_t index = night ? rule.nightIndex : rule.dayIndex;
  // A list too short for the index falls back as a theme without a list does.
  if (auto* palette = colors_->colorList("colors"); palette && index < palette->size()) return (*palette)[index];
  auto builtIn = night ? rule.nightBuiltIn : rule.dayBuiltIn;
  return builtIn ? Color(ColorTool::colorFromHex(*builtIn)) : main;
}

void ThemeRes::walkThroughColors(const std::function<void(ThemeColor, const Color&)>& block) const {
  if (!block) return;
  for (std::int32_t number = 0; number <= themeColorNumber(ThemeColor::Spare); ++number) {
    const ThemeColor category = themeColorOfNumber(number);
    // The block receives a reference to a temporary, valid only during the call, so a colour to be
    // kept must be copied.
    block(category, getGlobalColor(category));
  }
}

}  // namespace zelvo
