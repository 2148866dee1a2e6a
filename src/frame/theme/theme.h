#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/frame/theme/themable.h"
#include "src/frame/theme/theme_res.h"

namespace zelvo {

// Theme modes as the user chooses them.
enum ThemeMode : std::int64_t { ThemeModeDay = 0, ThemeModeNight = 1, ThemeModeAuto = 2 };

// Posted on the default notification centre when the theme changes. The object is
// {"current_theme": the new mode, "current_res": the active resources}, the resources described
// as {"symbol": their themeResSymbol, "res_mode", "theme_name"}.
inline constexpr const char* kThemeDidChangeNotification = "zelvo_did_change_theme";

// The one theme manager: it keeps the user's theme mode, resolves the automatic mode by the hour
// (night from 20:00 to 06:00), hands out the current resources with their res mode matching, and
// tells the registered objects of every change. Screens always receive the shipped theme's
// resources; the active resources (a custom theme recorded in the user defaults, else the shipped
// one) decide the resources symbol and whether anybody is told.
class Theme {
 public:
  static Theme& defaultThemeManager();

  // Applies the stored mode; an automatic one is resolved at once only while
  // "auto_switch_theme_mode" is on.
  Theme();

  // The stored mode with the automatic mode resolved by the hour, applied and answered.
  std::int64_t currentMode();
  // Stores the mode and passes 0, 1 and 2 on to the active resources.
  void setCurrentThemeMode(std::int64_t mode);
  std::int64_t currentThemeMode() const { return currentThemeMode_; }

  // The shipped theme's resources, in the res mode of the resolved mode.
  std::shared_ptr<ThemeRes> currentThemeRes();
  void setCurrentThemeRes(std::shared_ptr<ThemeRes> res) { changeThemeWithRes(std::move(res)); }
  // The active resources (nullptr until initThemeResFromUserDefault or changeThemeWithRes).
  const std::shared_ptr<ThemeRes>& activeThemeRes() const { return activeThemeRes_; }
  // Whether the current resources are the night ones.
  bool isNight();
  // What pictures and icons are dimmed by: the night resources' blending alpha, else 1.
  double nightMixedAlpha();

  // Builds the active resources at launch from the custom theme keys, else the shipped theme.
  void initThemeResFromUserDefault();
  // Applies and stores the mode, then announces it and repaints the registered objects; a failed
  // store announces nothing.
  void changeThemeWithMode(std::int64_t mode);
  // Makes the resources active and records them as the custom theme.
  void changeThemeWithRes(std::shared_ptr<ThemeRes> res);
  void notifyThemeResChange();

  // The registered objects are held until they unregister, each once, in registration order.
  void registerThemable(const std::shared_ptr<Themable>& object);
  void unregisterThemable(const Themable* object);
  void accessThemeObjects(const std::function<void(Themable&)>& block);

  // The active resources' folder name, else their bundle path, else "".
  std::string themeResSymbol() const;

 private:
  // The stored mode, the automatic one resolved by the hour; changes nothing.
  std::int64_t resolvedMode() const;
  void postChange(nlohmann::json object);

  std::vector<std::shared_ptr<Themable>> registeredThemeObject_;
  std::shared_ptr<ThemeRes> activeThemeRes_;
  std::int64_t currentThemeMode_ = ThemeModeDay;
  // What screens receive, made on first use and kept.
  std::shared_ptr<ThemeRes> shippedThemeRes_;
};

}  // namespace zelvo
