/*
 * Does the title, theme and navigation work of a screen as free functions over a screen and a
 * `ThemableScreenState` owned by the caller. Titles are measured first and then centred on the
 * navigation bar. Painting caches the theme's symbol and mode, colours the bar and then goes
 * through the registered views by colour category. Opening a screen records its opener, and data
 * sent back later climbs that chain of openers, one `transmissionOf` call per step, until an
 * addressee handles it or the chain ends.
 */
#include "src/frame/base/themable_screen.h"

#include <cmath>

#include "platform/foundation/class_name.h"
#include "platform/ui/bar_items.h"
#include "platform/ui/button.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "src/core/model/system_tool.h"
#include "src/frame/theme/theme.h"
#include "src/frame/base/themable_extension.h"

namespace zelvo {

using platform::CGRect;
using platform::UIView;
using platform::UIViewController;

namespace {


std::shared_ptr<platform::UILabel> makeTitleLabel(ThemableScreenState& state, const CGRect& frame) {
  auto label = std::make_shared<platform::UILabel>(frame);
  label->setFont(platform::UIFont::systemFontOfSize(18));
  // The label may be made between two repaints, so it takes the current colour at once;
  // registering it below covers later theme changes.
  if (auto res = Theme::defaultThemeManager().currentThemeRes()) {
    if (auto color = res->getGlobalColor(ThemeColor::BarText)) label->setTextColor(*color);
  }
  registerThemableView(state, label, ThemeColor::BarText);
  return label;
}

// The title view takes the label's size, centred on the screen's navigation bar.
void placeTitleView(UIViewController& screen, ThemableScreenState& state, bool roundTitleView) {
  CGRect bar;
  if (auto* navigation = screen.navigationController()) bar = navigation->navigationBar()->frame();
  platform::CGSize size = state.titleLabel->frame().size;
  // Needs the label already sized. With a 320 x 44 bar and a 61 x 22 label, x is 160 - 30.5 =
  // 129.5 and y is 22 - 11 = 11; rounding then moves the half-point edge to whole points.
  CGRect frame = CGRect::make(bar.width() * 0.5 - size.width * 0.5, bar.height() * 0.5 - size.height * 0.5,
                              size.width, size.height);
  state.titleView->setFrame(roundTitleView ? frame.integral() : frame);
}

void sizeTitleLabel(ThemableScreenState& state, const std::optional<std::string>& title) {
  state.titleLabel->setText(title);
  // Fitting must follow the new text and precede the copy, or the stored frame would describe the
  // previous title.
  state.titleLabel->sizeToFit();
  state.titleLabelFrame = state.titleLabel->frame();
}

// Titles per control state, else text (of a label, a text field or a text view), else (newer
// base only) the tint.
void paintForeground(UIView& view, const platform::UIColor& color, ThemePaintStyle style) {
  if (auto* button = dynamic_cast<platform::UIButton*>(&view)) {
    // Only the normal state is set; UIKit uses that colour for states that have none of their own.
    button->setTitleColor(color, platform::UIControlStateNormal);
  } else if (auto* label = dynamic_cast<platform::UILabel*>(&view)) {
    label->setTextColor(color);
  } else if (auto* field = dynamic_cast<platform::UITextField*>(&view)) {
    field->setTextColor(color);
  } else if (auto* text = dynamic_cast<platform::UITextView*>(&view)) {
    text->setTextColor(color);
  } else if (style == ThemePaintStyle::Views) {
    view.setTintColor(color);
  }
}

}  // namespace

// `typeid` on a polymorphic reference gives the dynamic type, so this is the name of the most
// derived class, the one `receiveTransmission` compares addressees with.
std::string classNameOf(const UIViewController& screen) { return platform::NSStringFromClass(typeid(screen)); }

void registerThemableView(ThemableScreenState& state, std::shared_ptr<UIView> view, ThemeColor category) {
  if (!view) return;
  // The list holds a strong reference, so a registered view lives at least as long as its entry
  // here. Registering a view twice paints it twice.
  state.registeredThemableViews[category].push_back(std::move(view));
}

// Makes a new view and label on every call, whereas `updateTitleView` reuses what exists.
void installTitleView(UIViewController& screen, ThemableScreenState& state, const CGRect& labelFrame,
                      bool roundTitleView) {
  state.titleView = std::make_shared<UIView>();
  state.titleLabel = makeTitleLabel(state, labelFrame);
  sizeTitleLabel(state, screen.title());
  placeTitleView(screen, state, roundTitleView);
  state.titleView->addSubview(state.titleLabel);
  screen.navigationItem().setTitleView(state.titleView);
}

void updateTitleView(UIViewController& screen, ThemableScreenState& state, const CGRect& labelFrame,
                     bool roundTitleView) {
  // Label and container are checked separately, and a reused label is not registered again. The
  // container must exist before the final placing, which sets its frame.
  if (!state.titleLabel) state.titleLabel = makeTitleLabel(state, labelFrame);
  sizeTitleLabel(state, screen.title());
  if (!state.titleView) {
    state.titleView = std::make_shared<UIView>();
    state.titleView->addSubview(state.titleLabel);
    screen.navigationItem().setTitleView(state.titleView);
  }
  placeTitleView(screen, state, roundTitleView);
}

void repaintIfThemeChanged(ThemableScreenState& state, Themable& painter) {
  auto& theme = Theme::defaultThemeManager();
  auto res = theme.currentThemeRes();
  if (!res) return;
  std::string symbol = theme.themeResSymbol();
  // Both parts must match to skip the repaint: the same symbol in another mode, or another symbol
  // in the same mode, still paints. An unset symbol, as before the first paint, never matches.
  if (state.cachedThemeResSymbol && *state.cachedThemeResSymbol == symbol && state.cachedThemeResMode == res->resMode()) {
    return;
  }
  // Stored before painting, so a nested call during the repaint finds the theme unchanged and
  // returns.
  state.cachedThemeResSymbol = symbol;
  state.cachedThemeResMode = res->resMode();
  painter.onThemeChangeForRes(*res);
}

void repaintScreen(UIViewController& screen, ThemableScreenState& state, const ThemeRes& res, ThemePaintStyle style) {
  // Repaints can also arrive straight from a theme change, without `repaintIfThemeChanged`;
  // caching here spares the next appearance a second paint.
  state.cachedThemeResMode = res.resMode();
  state.cachedThemeResSymbol = Theme::defaultThemeManager().themeResSymbol();
  paintNavigationBar(screen, res);
  paintRegisteredViews(state, res, style);
}

void paintNavigationBar(UIViewController& screen, const ThemeRes& res) {
  auto* navigation = screen.navigationController();
  if (!navigation) return;
  auto& bar = *navigation->navigationBar();
  auto title = res.getGlobalColor(ThemeColor::BarText);
  // Starts from the bar's present attributes so that only the colour changes and the others are
  // kept.
  platform::TextAttributes attributes = bar.titleTextAttributes();
  attributes.foregroundColor = title;
  bar.setTitleTextAttributes(attributes);
  auto background = res.resMode() == ThemeResModeNight ? res.colors()->mixedMainColor() : res.colors()->mainColor();
  bar.setBackgroundColor(background);
  // The bar tint exists from iOS 7 on, where bars are also translucent by default; turning that
  // off keeps content from showing through the colour.
  if (SystemTool::getIOSVersion() >= 7) {
    bar.setBarTintColor(background);
    bar.setTranslucent(false);
  }
  bar.setTintColor(title);
}

void paintRegisteredViews(const ThemableScreenState& state, const ThemeRes& res, ThemePaintStyle style) {
  res.walkThroughColors([&](ThemeColor category, const ThemeRes::Color& color) {
    // Secondary text and the spare colour are never painted onto registered views.
    if (category == ThemeColor::SecondaryText || category == ThemeColor::Spare) return;
    auto found = state.registeredThemableViews.find(category);
    if (found == state.registeredThemableViews.end()) return;
    // A copy: a view's repaint may register more.
    auto views = found->second;
    for (auto& view : views) {
      // A background category passes its colour on even when it is empty, while an empty
      // foreground colour leaves the view untouched.
      if (ThemeRes::isBackgroundColorCategory(category)) {
        if (style == ThemePaintStyle::Views) {
          view->setBackgroundColor(color);
        } else {
          view->layer().setBackgroundColor(color);
        }
      } else if (color) {
        paintForeground(*view, *color, style);
      }
    }
  });
}

void installBackButton(UIViewController& screen, std::function<void()> action) {
  // The wrapper drops the bar item argument, so callers can supply a plain action.
  auto item = platform::UIBarButtonItem::itemWithImage(
      platform::UIImage::imageNamed("navigation_back_button_day"), platform::UIBarButtonItemStyle::Bordered,
      screen.lifeToken(), [action = std::move(action)](platform::UIBarButtonItem&) { action(); });
  screen.navigationItem().setLeftBarButtonItem(item);
}

void openScreen(UIViewController& opener, const std::shared_ptr<UIViewController>& target, bool animated,
                std::function<void()> completion) {
  if (!target) return;
  // Comes before the push or presentation because that can load the target's view, and the back
  // button is installed only when an opener is already known.
  transmissionOf(*target).setCCTPDelegate(opener.sharedAs<UIViewController>());
  auto* navigation = opener.navigationController();
  // UIKit reads this flag at the push, so setting it afterwards would leave the tab bar visible.
  if (navigation && navigation->tabBarController()) target->setHidesBottomBarWhenPushed(true);
  if (navigation) {
    navigation->pushViewController(target, animated);
  } else {
    opener.presentViewController(target, animated, std::move(completion));
  }
}

void closeScreen(UIViewController& screen, bool animated, std::function<void()> completion) {
  if (auto* navigation = screen.navigationController()) {
    // A pop removes the top of the stack, so the screen is expected to be the topmost one when
    // this is called.
    navigation->popViewControllerAnimated(animated);
  } else {
    screen.dismissViewControllerAnimated(animated, std::move(completion));
  }
}

void sendDataToOpener(const UIViewController& screen, const ThemableScreenState& state, const nlohmann::json& data,
                      const std::optional<std::string>& toController) {
  auto opener = state.opener.lock();
  // With no living opener the data goes nowhere and the sender is not told.
  if (!opener) return;
  transmissionOf(*opener).receivedData(data, classNameOf(screen), toController);
}

bool receiveTransmission(const UIViewController& screen, ThemableScreenState& state, const nlohmann::json& data,
                         const std::string& fromController, const std::optional<std::string>& toController,
                         const std::function<bool(const nlohmann::json&, const std::string&)>& handle) {
  // Kept even when the data is only passing through to another screen.
  state.receivedData = data;
  if (!toController) {
    // Without an addressee the first receiver is the destination: its handler's answer is ignored
    // and nothing is forwarded.
    handle(data, fromController);
    return true;
  }
  state.cachedReceivedDataClassName = toController;
  // Say A opened B and B opened C, and C sends to "A": B's name differs, so its handler is not
  // called and the data moves to A, which handles it. A matching screen whose handler returns
  // false passes it on too.
  if (*toController == classNameOf(screen) && handle(data, fromController)) return true;
  // The original sender's name is forwarded, not this screen's, so the final handler still sees
  // where the data began.
  if (auto opener = state.opener.lock()) transmissionOf(*opener).receivedData(data, fromController, toController);
  return true;
}

double tabBarHeightOf(const UIViewController& screen) {
  auto* navigation = screen.navigationController();
  auto* tabs = navigation ? navigation->tabBarController() : nullptr;
  // Gives 0 when the screen has no navigation controller or that one is in no tab bar controller.
  return tabs ? tabs->tabBar()->frame().height() : 0;
}

CGRect contentFrame(const UIViewController& screen, bool hidesNavigationBar, bool hidesTabBar) {
  CGRect bounds = platform::UIScreen::mainScreen().bounds();
  // Sizes and bar heights are floored one by one before subtracting, so the resulting frame has
  // whole-point values.
  double width = std::floor(bounds.width());
  double height = std::floor(bounds.height());
  double y = 0;
  if (hidesNavigationBar) {
    auto* navigation = screen.navigationController();
    y = navigation ? std::floor(navigation->navigationBar()->frame().height()) : 0;
    height -= y;
  }
  if (hidesTabBar) height -= std::floor(tabBarHeightOf(screen));
  return CGRect::make(0, y, width, height);
}

double topInset(const UIViewController& screen, bool hidesNavigationBar) {
  if (hidesNavigationBar) return 0;
  auto* navigation = screen.navigationController();
  // Unlike in `contentFrame`, the height is not floored here.
  return navigation ? navigation->navigationBar()->frame().height() : 0;
}

}  // namespace zelvo
