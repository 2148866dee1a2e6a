/*
 * Decides which theme mode holds and tells the app when the mode or the resources change. The
 * stored theme is the reference: currentMode() reads it afresh on each call and settles auto by
 * the hour. Two resource sets are kept apart: the active one stands for the chosen theme and is
 * described in the posted notification, while the shipped one is what currentThemeRes() hands out
 * and registered objects repaint with. A change is stored first, then posted, then passed to the
 * registered objects, so whoever asks back finds the new state.
 */
#include "src/frame/theme/theme.h"

#include <algorithm>
#include <filesystem>

#include "platform/foundation/calendar.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"

namespace zelvo {

namespace {

constexpr const char* kDirectoryNameKey = "user_default_theme_res_directory_name";
constexpr const char* kMainColorKey = "user_default_theme_res_main_color";
constexpr const char* kTintBackgroundColorKey = "user_default_theme_res_tint_background_color";
// The night blend factor of the brand colours, a single-precision number.
const double kNightMixedAlpha = static_cast<double>(0.6f);

std::int64_t modeByHour() {
  int hour = platform::dateComponents(platform::clock().wallNow()).hour;
  // Night lasts from 20:00 to 05:59: hours 20 and 5 are night, 19 and 6 are day.
  return (hour < 6 || hour >= 20) ? ThemeModeNight : ThemeModeDay;
}

std::optional<std::string> storedText(const char* key) {
  auto value = ZelvoUserDefaults::getValue(key, nullptr);
  // A value of another type counts as missing, just like none at all.
  if (!value.is_string()) return std::nullopt;
  return platform::stringValue(value);
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string symbolOf(const ThemeRes& res) {
  // The directory name goes before the bundle path; a set made of colours alone has neither and
  // gives an empty text.
  if (res.directoryName()) return *res.directoryName();
  if (res.resBundlePath()) return *res.resBundlePath();
  return "";
}

nlohmann::json describe(const ThemeRes& res) {
  return {{"symbol", symbolOf(res)}, {"res_mode", res.resMode()}, {"theme_name", res.themeName()}};
}

// Night turns mixing on with the night blend factor; any other res mode turns it off.
void applyMixing(ThemeRes& res) {
  if (res.resMode() == ThemeResModeNight) {
    res.injectMixedAlpha(kNightMixedAlpha);
    res.injectMixed(true);
  } else {
    res.injectMixed(false);
  }
}

}  // namespace

Theme& Theme::defaultThemeManager() {
  static platform::SharedInstance<Theme> instance;
  return instance.get();
}

Theme::Theme() {
  // This first mode may still be auto, when automatic switching is off. It lasts until the first
  // call of currentMode(), which resolves the stored theme again.
  std::int64_t stored = ZelvoUserDefaults::getTheme();
  if (stored == ThemeModeAuto && ZelvoUserDefaults::shouldAutoSwitchThemeMode()) {
    setCurrentThemeMode(modeByHour());
  } else {
    setCurrentThemeMode(stored);
  }
}

std::int64_t Theme::resolvedMode() const {
  std::int64_t stored = ZelvoUserDefaults::getTheme();
  return stored == ThemeModeAuto ? modeByHour() : stored;
}

std::int64_t Theme::currentMode() {
  // Asking also writes: the resolved mode is remembered and handed to the active resources. Under
  // auto the answer can change between two calls, say at 20:00, and nobody is notified of that
  // here.
  setCurrentThemeMode(resolvedMode());
  return currentThemeMode_;
}

void Theme::setCurrentThemeMode(std::int64_t mode) {
  currentThemeMode_ = mode;
  // The number is passed on unchanged, so this relies on theme modes and resource modes sharing
  // their values. A mode outside the range is remembered but does not reach the resources.
  if (activeThemeRes_ && mode >= ThemeModeDay && mode <= ThemeModeAuto) {
    activeThemeRes_->injectResMode(static_cast<std::int32_t>(mode));
  }
}

// The shipped set is loaded on the first call and kept. Its mode is refreshed on every call, so
// code that holds the pointer from earlier sees the new mode as well.
std::shared_ptr<ThemeRes> Theme::currentThemeRes() {
  if (!shippedThemeRes_) shippedThemeRes_ = ThemeRes::defaultThemeRes();
  shippedThemeRes_->injectResMode(currentMode() == ThemeModeNight ? ThemeResModeNight : ThemeResModeDay);
  return shippedThemeRes_;
}

bool Theme::isNight() {
  auto res = currentThemeRes();
  return res && res->resMode() == ThemeResModeNight;
}

double Theme::nightMixedAlpha() {
  auto res = currentThemeRes();
  // By day the factor is 1, so callers need no mode test of their own.
  return res && res->resMode() == ThemeResModeNight ? res->mixedAlpha() : 1;
}

void Theme::initThemeResFromUserDefault() {
  auto name = storedText(kDirectoryNameKey);
  auto main = storedText(kMainColorKey);
  auto tint = storedText(kTintBackgroundColorKey);
  // The name and the main colour are both needed; if either is missing, the default resources are
  // used. The tint is optional.
  if (name && main) {
    std::map<std::int32_t, platform::UIColor> colors{{0, ColorTool::colorFromHexString(*main)}};
    if (tint) colors[2] = ColorTool::colorFromHexString(*tint);
    auto wrapper = ColorWrapper::newInstanceWithColors(colors);
    double mixedAlpha = currentThemeMode_ == ThemeModeNight ? kNightMixedAlpha : -1;
    // The ending tells how the name was stored: "blue.bundle" is split into "blue" and "bundle"
    // and looked up in the main bundle, any other name is a resource directory. If the bundle is
    // not found, the stored colours are used without one.
    if (endsWith(*name, "bundle")) {
      std::filesystem::path file(*name);
      std::string type = file.extension().string();
      if (!type.empty()) type.erase(0, 1);
      auto path = platform::NSBundle::mainBundle()->pathForResource(file.stem().string(), type);
      activeThemeRes_ = path ? ThemeRes::initWithColorsResBundlePath(wrapper, path->string(), mixedAlpha)
                             : std::make_shared<ThemeRes>(wrapper, mixedAlpha);
    } else {
      activeThemeRes_ = ThemeRes::initWithColorsResDirectory(wrapper, *name, mixedAlpha);
    }
  } else {
    activeThemeRes_ = ThemeRes::defaultThemeRes();
  }
  // Whichever branch made the set, auto is settled here, so it starts out as day or night.
  activeThemeRes_->setResMode(resolvedMode() == ThemeModeNight ? ThemeResModeNight : ThemeResModeDay);
}

void Theme::changeThemeWithMode(std::int64_t mode) {
  setCurrentThemeMode(mode);
  // Storing must come before the notices, because listeners that ask for currentMode() or
  // currentThemeRes() make the manager read the stored theme again. If storing fails nothing is
  // announced, and the next currentMode() returns to what is stored.
  if (!ZelvoUserDefaults::setTheme(mode)) return;
  nlohmann::json object{{"current_theme", mode}};
  if (activeThemeRes_) {
    activeThemeRes_->injectResMode(mode == ThemeModeNight ? ThemeResModeNight : ThemeResModeDay);
    // Mode and mixing are set before the set is described, so "res_mode" in the notification
    // carries the new mode.
    applyMixing(*activeThemeRes_);
    object["current_res"] = describe(*activeThemeRes_);
  }
  postChange(std::move(object));
  notifyThemeResChange();
}

void Theme::changeThemeWithRes(std::shared_ptr<ThemeRes> res) {
  if (!res) return;
  // The set becomes active before the checks below. One without a main colour, or with neither
  // bundle path nor directory name, therefore stays active in memory but is neither stored nor
  // announced.
  activeThemeRes_ = res;
  if (res->resMode() == ThemeResModeAuto) {
    res->setResMode(resolvedMode() == ThemeModeNight ? ThemeResModeNight : ThemeResModeDay);
  }
  applyMixing(*res);
  auto& main = res->colors()->mainColor();
  if (!main || (!res->resBundlePath() && !res->directoryName())) return;

  bool colorsStored = ZelvoUserDefaults::insertValue(ColorTool::colorToHexString(*main), kMainColorKey);
  if (colorsStored) {
    auto& tint = res->colors()->tintBackgroundColor();
    // A missing tint is written as null, not skipped: skipping it would leave the former theme's
    // tint stored beside the new main colour.
    colorsStored = ZelvoUserDefaults::insertValue(
        tint ? nlohmann::json(ColorTool::colorToHexString(*tint)) : nlohmann::json(nullptr), kTintBackgroundColorKey);
  }
  bool nameStored = false;
  if (res->resBundlePath()) {
    // Just the last part of the path is stored, "blue.bundle" for "/themes/blue.bundle";
    // initThemeResFromUserDefault finds the bundle again by that name.
    auto bundleName = std::filesystem::path(*res->resBundlePath()).filename().string();
    nameStored = ZelvoUserDefaults::insertValue(bundleName, kDirectoryNameKey) || nameStored;
  }
  if (res->directoryName()) {
    // Both names share one key, so a directory name, written second, replaces the bundle name. The
    // call stands before the "||" so that it runs even when the first write succeeded; one success
    // is enough.
    nameStored = ZelvoUserDefaults::insertValue(*res->directoryName(), kDirectoryNameKey) || nameStored;
  }
  if (!colorsStored || !nameStored) return;
  postChange({{"current_res", describe(*res)}});
  notifyThemeResChange();
}

void Theme::notifyThemeResChange() {
  // The active set only decides whether objects are told; what they receive is currentThemeRes(),
  // already in the current mode.
  if (!activeThemeRes_ || (!activeThemeRes_->directoryName() && !activeThemeRes_->resBundlePath())) return;
  auto res = currentThemeRes();
  accessThemeObjects([&](Themable& object) { object.onThemeChangeForRes(*res); });
}

void Theme::registerThemable(const std::shared_ptr<Themable>& object) {
  if (!object) return;
  // An object registered twice would be repainted twice for each change, so the second
  // registration is dropped.
  if (std::find(registeredThemeObject_.begin(), registeredThemeObject_.end(), object) != registeredThemeObject_.end()) {
    return;
  }
  // The list shares ownership: an object stays alive at least until it is unregistered.
  registeredThemeObject_.push_back(object);
}

void Theme::unregisterThemable(const Themable* object) {
  // Compares addresses only, and an object that is not in the list is simply not found.
  std::erase_if(registeredThemeObject_, [object](const auto& entry) { return entry.get() == object; });
}

void Theme::accessThemeObjects(const std::function<void(Themable&)>& block) {
  if (!block) return;
  // A snapshot: an object may unregister (or register another) while it is being told.
  auto objects = registeredThemeObject_;
  for (auto& object : objects) block(*object);
}

std::string Theme::themeResSymbol() const { return activeThemeRes_ ? symbolOf(*activeThemeRes_) : ""; }

void Theme::postChange(nlohmann::json object) {
  platform::NSNotificationCenter::defaultCenter().postNotificationName(kThemeDidChangeNotification, object, nullptr,
                                                                       this);
}

}  // namespace zelvo
