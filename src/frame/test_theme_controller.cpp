/*
 * Builds a small page on which theme switching can be watched. loadView creates the labels and
 * panels, and viewDidLoad, which needs them, ties each to a theme colour and puts a tap on the two
 * panels. The first tap goes to the theme manager, which stores and announces the new mode; the
 * second collects icons from the current theme resources and shows them in a chooser.
 */
#include "src/frame/test_theme_controller.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/graphics/font.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kMargin = 20;
constexpr double kLabelHeight = 30;
constexpr double kPanelHeight = 150;

struct Tile {
  const char* icon;
  const char* title;
};
// The order here is the order in which the chooser receives the tiles.
constexpr Tile kTiles[] = {
    {"icon_module_select_sync", "教材同步练习"},
    {"icon_module_select_common", "综合刷题"},
    {"icon_module_select_knowledge", "知识点讲解"},
};

std::shared_ptr<platform::UILabel> label(const CGRect& frame, const char* text, double fontSize) {
  auto made = std::make_shared<platform::UILabel>(frame);
  made->setText(text);
  made->setFont(platform::UIFont::systemFontOfSize(fontSize));
  made->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  return made;
}

std::shared_ptr<platform::UIView> panel(const CGRect& frame) {
  auto made = std::make_shared<platform::UIView>(frame);
  made->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  return made;
}
}  // namespace

// The interface: the two labels at the top, the two panels under them.
void TestThemeController::loadView() {
  BaseThemableController::loadView();
  auto root = view();
  // With a root 375 wide, inner is 335. The labels then start at y 20 and 50 and the panels at 100
  // and 270, as y grows by each height and, after the second label and the first panel, by a
  // margin too. The flexible width set in label() and panel() keeps the side margins when the root
  // is resized.
  const double inner = root->bounds().width() - 2 * kMargin;
  double y = kMargin;
  label1_ = label(CGRect::make(kMargin, y, inner, kLabelHeight), "主题测试", 18);
  y += kLabelHeight;
  label2_ = label(CGRect::make(kMargin, y, inner, kLabelHeight), "点上面的色块切换日夜，点下面的色块选择学习方式", 13);
  y += kLabelHeight + kMargin;
  view1_ = panel(CGRect::make(kMargin, y, inner, kPanelHeight));
  y += kPanelHeight + kMargin;
  view2_ = panel(CGRect::make(kMargin, y, inner, kPanelHeight));
  root->addSubview(label1_);
  root->addSubview(label2_);
  root->addSubview(view1_);
  root->addSubview(view2_);
}

void TestThemeController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  registerView(label1_, ThemeColor::BarText);
  registerView(label2_, ThemeColor::Text);
  registerView(view1_, ThemeColor::Panel);
  registerView(view(), ThemeColor::Panel);
  registerView(view2_, ThemeColor::Line);
  // The handlers capture a raw this, so they must not run once the controller is gone.
  UIDataGestureRecognizer::addGestureForView(*view1_, lifeToken(), [this](UIDataGestureRecognizer&) { viewClick(); });
  UIDataGestureRecognizer::addGestureForView(*view2_, lifeToken(), [this](UIDataGestureRecognizer&) { moduleClick(); });
}

void TestThemeController::viewClick() {
  auto& theme = Theme::defaultThemeManager();
  // Flips what holds now, not what is stored. Under the auto theme at 21:00 currentMode() says
  // night, so a tap stores day, and the theme is no longer auto.
  theme.changeThemeWithMode(theme.currentMode() == ThemeModeNight ? ThemeModeDay : ThemeModeNight);
}

// The chooser gets no delegate, so a tile changes nothing.
void TestThemeController::moduleClick() {
  auto res = Theme::defaultThemeManager().currentThemeRes();
  nlohmann::json contents = nlohmann::json::array();
  for (const Tile& tile : kTiles) {
    // The path is looked up at every tap, so it follows the theme of the moment. A tile whose icon
    // has no path is still listed, with an empty one.
    const std::string path = res ? res->getResPathScale(tile.icon, "png").value_or("") : "";
    // Two key and value pairs in braces become one JSON object, so each tile adds a single element
    // to the array.
    contents.push_back({{ModuleSelectorView::kIconImageNameKey, path}, {ModuleSelectorView::kItemTitleKey, tile.title}});
  }
  // Each tap makes a new chooser, and the member then lets go of the one before.
  moduleSelector_ = std::make_shared<ModuleSelectorView>("选择学习方式", contents);
  moduleSelector_->show();
}

}  // namespace zelvo
