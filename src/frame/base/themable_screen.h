#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "src/frame/theme/themable.h"
#include "src/frame/theme/theme_res.h"

namespace zelvo {

// The themed title, the opener link, the theme cache and the views painted by colour category,
// as a newer-base screen keeps them in its fields and the themable extension beside any screen.
struct ThemableScreenState {
  std::optional<nlohmann::json> receivedData;
  std::optional<std::string> cachedReceivedDataClassName;
  std::optional<std::string> cachedThemeResSymbol;
  std::int32_t cachedThemeResMode = 0;
  std::map<ThemeColor, std::vector<std::shared_ptr<platform::UIView>>> registeredThemableViews;
  std::shared_ptr<platform::UIView> titleView;
  std::shared_ptr<platform::UILabel> titleLabel;
  platform::CGRect titleLabelFrame;
  bool navigationDidDisappear = false;
  bool isViewAppeared = false;
  std::weak_ptr<platform::UIViewController> opener;
  // The watch of the screen's "title" while it is visible.
  std::optional<std::uint64_t> titleObservation;
};

// How registered views take their category's colour: a newer-base screen paints the views (and
// tints what shows no text); the extension paints backgrounds on the views' layers and tints
// nothing.
enum class ThemePaintStyle { Views, Layers };

// The screen's class name as screens address each other.
std::string classNameOf(const platform::UIViewController& screen);

// The bar's title in BarText. The label starts at `labelFrame`, is sized to its text and
// registered under BarText; the title view takes its size, centred on the bar, and becomes
// the navigation item's title view.
void installTitleView(platform::UIViewController& screen, ThemableScreenState& state, const platform::CGRect& labelFrame,
                      bool roundTitleView);
// The screen's title changed while visible: the label shows it and the title view follows.
void updateTitleView(platform::UIViewController& screen, ThemableScreenState& state, const platform::CGRect& labelFrame,
                     bool roundTitleView);

// On appearing: tells the painter of the theme manager's current resources unless the screen last
// painted with the same symbol and res mode.
void repaintIfThemeChanged(ThemableScreenState& state, Themable& painter);
// Records the resources as the last painted with, then paints the bar and the registered views.
void repaintScreen(platform::UIViewController& screen, ThemableScreenState& state, const ThemeRes& res,
                   ThemePaintStyle style);
// Bar colours of the screen's navigation controller from the resources.
void paintNavigationBar(platform::UIViewController& screen, const ThemeRes& res);
// Every registered view, categories 0 to 10 in order, each in registration order.
void paintRegisteredViews(const ThemableScreenState& state, const ThemeRes& res, ThemePaintStyle style);
void registerThemableView(ThemableScreenState& state, std::shared_ptr<platform::UIView> view, ThemeColor category);

// The newer family's back button: "navigation_back_button_day" calling the action.
void installBackButton(platform::UIViewController& screen, std::function<void()> action);

// Opens the target as the screen's child (nothing without one): the target's opener becomes the
// screen, the target
// hides the tab bar when the screen sits in a tab, and it is pushed (the completion unused)
// or, without a navigation controller, presented.
void openScreen(platform::UIViewController& opener, const std::shared_ptr<platform::UIViewController>& target,
                bool animated, std::function<void()> completion);
// Pops the screen's navigation stack, or dismisses the modal presentation.
void closeScreen(platform::UIViewController& screen, bool animated, std::function<void()> completion);

// Hands the data to the opener's receivedData, from this screen, when there is an opener.
void sendDataToOpener(const platform::UIViewController& screen, const ThemableScreenState& state,
                      const nlohmann::json& data, const std::optional<std::string>& toController);
// Keeps the data; without an addressee hands it to `handle`; with one, stops where `handle`
// consumes it at a screen of that class, and passes it on to the opener otherwise.
bool receiveTransmission(const platform::UIViewController& screen, ThemableScreenState& state,
                         const nlohmann::json& data, const std::string& fromController,
                         const std::optional<std::string>& toController,
                         const std::function<bool(const nlohmann::json&, const std::string&)>& handle);

// Content frames: the screen's size in whole points, below the navigation bar's height when the
// screen hides the bar, and less the tab bar when it hides that.
platform::CGRect contentFrame(const platform::UIViewController& screen, bool hidesNavigationBar, bool hidesTabBar);
double topInset(const platform::UIViewController& screen, bool hidesNavigationBar);
// The tab bar's height of the tab bar controller that holds the screen's navigation controller.
double tabBarHeightOf(const platform::UIViewController& screen);

}  // namespace zelvo
