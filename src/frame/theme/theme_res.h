#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/bundle.h"
#include "platform/graphics/color.h"
#include "src/frame/theme/color_wrapper.h"

namespace zelvo {

// Res modes of a theme's resources.
enum ThemeResMode : std::int32_t { ThemeResModeDay = 0, ThemeResModeNight = 1, ThemeResModeAuto = 2 };

// The colour categories a theme colours, named for what screens use each for. The brand colour
// and the brand tint background each come twice: plain for text and tints, "Fill" for
// backgrounds.
enum class ThemeColor : std::int32_t {
  Panel = 0,           // backgrounds of cells, panels and headers; night colours blend towards it
  Line = 1,            // separators, borders and lines
  Text = 2,            // primary text
  BarText = 3,         // the navigation bar's title and tint, and other text on the brand colour
  Accent = 4,          // accent text and tints: the brand colour
  AccentFill = 5,      // accent fills and borders: the brand colour
  TintFill = 6,        // the brand tint background, as a background
  Tint = 7,            // the brand tint background, as text or tint
  Page = 8,            // page and list backgrounds
  SecondaryText = 9,   // secondary text
  Spare = 10,          // a spare colour, which question titles take
};

// A category's number, where numbers stand for categories (the theme's table, tests); a number
// outside 0 to 10 names no category and takes the fallback colour.
constexpr std::int32_t themeColorNumber(ThemeColor color) { return static_cast<std::int32_t>(color); }
constexpr ThemeColor themeColorOfNumber(std::int32_t number) { return static_cast<ThemeColor>(number); }

// One theme's resources: its colours by colour category for the current res mode, the blend
// factor that derives the night brand colours, and where its images lie (a bundle, or a folder
// under Documents).
class ThemeRes {
 public:
  using Color = std::optional<platform::UIColor>;

  // A mixedAlpha outside 0 to 1 (the default -1) means no blending.
  static std::shared_ptr<ThemeRes> initWithColorsResDirectory(std::shared_ptr<ColorWrapper> colors,
                                                              std::string directoryName, double mixedAlpha = -1);
  static std::shared_ptr<ThemeRes> initWithColorsResBundlePath(std::shared_ptr<ColorWrapper> colors,
                                                               std::string bundlePath, double mixedAlpha = -1);
  static std::shared_ptr<ThemeRes> initWithColors(std::shared_ptr<ColorWrapper> colors,
                                                  std::shared_ptr<platform::NSBundle> bundle, double mixedAlpha = -1);
  // The shipped theme, bundle "ThemeDefault" with "theme_config.json"; a new one on every call.
  static std::shared_ptr<ThemeRes> defaultThemeRes();

  // Whether views of a category take it as their background (else as text, title or tint).
  static bool isBackgroundColorCategory(ThemeColor category);

  // Switching to night turns mixing on and mixes the night variants anew; any other mode turns
  // it off and keeps them. The current mode changes nothing.
  void injectResMode(std::int32_t mode);
  void injectMixedAlpha(double mixedAlpha);
  void injectMixed(bool mixed);
  // Takes the mode only while the res mode is still automatic (2).
  void setResMode(std::int32_t mode);

  // The themed image for the screen's scale: "<name>@<scale>x", then "<name>@3x", then the bare
  // name.
  std::optional<std::string> getResPathScale(const std::string& name, const std::string& type);
  std::optional<std::string> getResPathForName(const std::string& name, const std::string& type);

  // The element at the index of a named colour list, or nothing.
  Color getThemeColor(std::int32_t index, const std::string& key) const;
  // The colour of a category in the current res mode; 0x0099FE for a number outside 0 to 10.
  Color getGlobalColor(ThemeColor category) const;
  // Calls the block for categories 0 to 10 in order.
  void walkThroughColors(const std::function<void(ThemeColor category, const Color& color)>& block) const;

  bool mixed() const { return mixed_; }
  std::int32_t resMode() const { return resMode_; }
  const std::string& themeName() const { return themeName_; }
  const std::shared_ptr<ColorWrapper>& colors() const { return colors_; }
  const std::optional<std::string>& directoryName() const { return directoryName_; }
  const std::shared_ptr<platform::NSBundle>& resBundle() const { return resBundle_; }
  const std::optional<std::string>& resBundlePath() const { return resBundlePath_; }
  double mixedAlpha() const { return mixedAlpha_; }

  ThemeRes(std::shared_ptr<ColorWrapper> colors, double mixedAlpha);

 private:
  void mixColors();

  bool mixed_ = false;
  std::int32_t resMode_ = ThemeResModeDay;
  std::string themeName_;
  std::shared_ptr<ColorWrapper> colors_;
  std::optional<std::string> directoryName_;
  std::shared_ptr<platform::NSBundle> resBundle_;
  std::optional<std::string> resBundlePath_;
  double mixedAlpha_ = -1;
};

}  // namespace zelvo
