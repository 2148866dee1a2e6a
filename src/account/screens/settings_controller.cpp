/*
 * Shows the settings as one table driven by datas_, a fixed list of JSON rows made at load. A
 * row's style picks its cell, height and separator, while its title decides what a tap or a switch
 * change does. Cells report back to the screen: the switch through cellSwitchCheck, the logout
 * button through its container's sign. Logging out goes through an alert, and only its confirm
 * button clears the account and changes the root screen.
 */
#include "src/account/screens/settings_controller.h"

#include "platform/foundation/json_values.h"
#include "src/account/account_proxy.h"
#include "src/account/screens/settings_controller_cells.h"
#include "src/controls/common_cells.h"
#include "src/controls/list_cells.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/system_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/about_view_controller.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/outside/sns_share_grid.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableView;
using platform::UITableViewCell;

ZELVO_SCREEN(SettingsController)

namespace {
// The titles are also keys: the row list and the tap handler must use the same constant, or a tap
// on the row does nothing.
constexpr const char* kRateTitle = "评       价";
constexpr const char* kShareTitle = "告诉同学";
constexpr const char* kAboutTitle = "关       于";
constexpr const char* kLogoutSign = "logout";
constexpr std::int64_t kSwitchStyle = 2;
// In UIAlertView the cancel button takes index 0, so the first other button, the confirming one,
// is 1.
constexpr std::int64_t kConfirmButton = 1;
constexpr double kArrowLineInset = 15;

// Without a title the key is left out altogether, as for spacers and the logout row.
json row(std::int64_t style, const char* title = nullptr) {
  json made = {{"style", style}};
  if (title) made["title"] = title;
  return made;
}

std::int64_t styleOf(const json& row) { return platform::integerValue(platform::fieldOf(row, "style")); }

// These styles share one cell class, and switchStyle then sets up the variant. The list uses 0 for
// plain rows and 2 for the switch.
bool isArrowStyle(std::int64_t style) { return style >= 0 && style <= 3; }

bool isSpacerOrText(std::int64_t style) {
  return style == SettingsController::kSpacerStyle || style == SettingsController::kTextStyle;
}

// The arrow dims with the night theme's blending.
double arrowAlpha() {
  return Theme::defaultThemeManager().nightMixedAlpha();
}
}  // namespace

void SettingsController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto self = sharedAs<SettingsController>();
  tableView_ = std::make_shared<UITableView>(view()->bounds());
  tableView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  tableView_->setDelegate(self);
  tableView_->setDataSource(self);
  // An empty footer stops a plain table from drawing separators for blank rows below the last one.
  tableView_->setTableFooterView(std::make_shared<platform::UIView>(CGRect{}));
  view()->addSubview(tableView_);

  // Each cell class has to be registered before the table first asks for a row, since the cells
  // are obtained by dequeueing.
  registerCell<CommonEmptyCell>(*tableView_);
  registerCell<CommonTextCell>(*tableView_);
  registerCell<SettingsControllerArrowCell>(*tableView_);
  registerCell<SettingsControllerLogOutCell>(*tableView_);

  // Order matters here: applySeparator looks at the style of the following row to choose each
  // line.
  datas_ = {
      row(kSpacerStyle),
      row(kSwitchStyle, kAutoSwitchTitle),
      row(kTextStyle, "在20:00-06:00之间自动切换为夜间模式。"),
      row(0, kRateTitle),
      row(0, kShareTitle),
      row(kSpacerStyle),
      row(0, kAboutTitle),
      row(kSpacerStyle),
      row(kLogoutStyle),
  };

  // Margins and insets are cleared on the table as well as on the cells, so that a zero inset
  // really reaches the left edge.
  tableView_->setLayoutMargins({});
  tableView_->setSeparatorInset({});
  tableView_->setSeparatorColor(themeColor(ThemeColor::Line));
  registerView(tableView_, ThemeColor::Page);
}

void SettingsController::reloadThemableResource(ThemeRes& res) {
  tableView_->setSeparatorColor(res.getGlobalColor(ThemeColor::Line));
  // The cells take their theme colours when they are configured, so a theme change has to build
  // them again.
  tableView_->reloadData();
}

std::shared_ptr<UITableViewCell> SettingsController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas_.size())) return nullptr;
  const json& data = datas_[static_cast<std::size_t>(indexPath.row)];
  const std::int64_t style = styleOf(data);
  const auto title = platform::stringValue(platform::fieldOf(data, "title"));
  std::shared_ptr<UITableViewCell> cell;
  if (isArrowStyle(style)) {
    auto arrow = dequeueCell<SettingsControllerArrowCell>(tableView);
    arrow->switchStyle(style);
    auto toggle = arrow->cellSwitch();
    // The switch carries its row's title, which is how cellSwitchCheck knows which setting was
    // changed.
    toggle->setExtraData({{"title", title.value_or("")}});
    // Cells are reused, so the earlier handler is removed first; otherwise one change would call
    // the handler several times.
    toggle->removeTarget(nullptr, platform::UIControlEventValueChanged);
    toggle->addTarget(
        weak_from_this(),
        [this](platform::UIControl& sender, platform::UIEvent*) { cellSwitchCheck(static_cast<ZVSwitch&>(sender)); },
        platform::UIControlEventValueChanged);
    if (style == kSwitchStyle) {
      // The row itself has no tap action, so it should not light up when touched.
      arrow->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
      // The state is read from the stored setting each time, so a reused cell does not show an old
      // value.
      if (title == kAutoSwitchTitle) toggle->setOn(ZelvoUserDefaults::shouldAutoSwitchThemeMode());
    }
    arrow->cellTitle()->setText(title);
    if (auto subtitle = platform::stringValue(platform::fieldOf(data, "subtitle"))) arrow->cellSubTitle()->setText(subtitle);
    arrow->cellTitle()->setTextColor(themeColor(ThemeColor::Text));
    arrow->cellSubTitle()->setTextColor(themeColor(ThemeColor::SecondaryText));
    arrow->setBackgroundColor(themeColor(ThemeColor::Panel));
    arrow->cellArrow()->setAlpha(arrowAlpha());
    cell = arrow;
  } else if (style == kSpacerStyle) {
    cell = dequeueCell<CommonEmptyCell>(tableView);
    cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(themeColor(ThemeColor::Page));
  } else if (style == kTextStyle) {
    auto text = dequeueCell<CommonTextCell>(tableView);
    text->label()->setText(title);
    text->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    text->setBackgroundColor(themeColor(ThemeColor::Page));
    cell = text;
  } else if (style == kLogoutStyle) {
    auto logout = dequeueCell<SettingsControllerLogOutCell>(tableView);
    logout->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    auto container = logout->logoutButtonContainer();
    // The container gets a weak delegate, so the cell does not keep the screen alive.
    container->setDelegate(weakAs<ControlContainerDelegate>());
    container->setPositionForSuperView(0);
    // The sign is what controlContainerDidClick checks before it starts the logout.
    container->setSign(kLogoutSign);
    logout->setBackgroundColor(themeColor(ThemeColor::Page));
    cell = logout;
  }
  // A style that no branch handles ends here, and the height method then gives the row 0.
  if (!cell) return nullptr;
  auto selected = std::make_shared<platform::UIView>(cell->bounds());
  selected->setBackgroundColor(themeColor(ThemeColor::Line));
  cell->setSelectedBackgroundView(selected);
  applySeparator(*cell, indexPath.row);
  return cell;
}

void SettingsController::applySeparator(UITableViewCell& cell, std::int64_t row) const {
  // A left inset as wide as the table pushes the line out of sight.
  const double none = tableView_->bounds().width();
  const std::int64_t style = styleOf(datas_[static_cast<std::size_t>(row)]);
  const bool last = row + 1 == static_cast<std::int64_t>(datas_.size());
  // The last row has no successor; -1 matches no style and is never used as an index.
  const std::int64_t next = last ? -1 : styleOf(datas_[static_cast<std::size_t>(row + 1)]);
  cell.setLayoutMargins({});
  // Hidden, full or inset: rows 7 (spacer before logout) and 8 (last) have no line. Row 3, rating,
  // is followed by another arrow row and gets the 15-point inset. The others touch a spacer or the
  // note and get a full-width line.
  if (last || (isSpacerOrText(style) && next == kLogoutStyle)) {
    cell.setSeparatorInset({0, none, 0, 0});
  } else if (isSpacerOrText(style) || isSpacerOrText(next)) {
    cell.setSeparatorInset({});
  } else {
    cell.setSeparatorInset({0, kArrowLineInset, 0, 0});
  }
}

double SettingsController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // The height comes from a fully configured cell, so each height query also runs the whole setup
  // above, and that setup must stay free of side effects beyond the cell.
  auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
  if (!cell) return 0;
  // The note measures its text at the list's width.
  cell->setFrame(CGRect::make(0, 0, tableView.bounds().width(), cell->frame().height()));
  return rowHeightOf(*cell);
}

void SettingsController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  // The index is used unchecked, so the path must point into datas_.
  const json& data = datas_[static_cast<std::size_t>(indexPath.row)];
  if (styleOf(data) == kLogoutStyle) return;
  // Spacers have no title and become an empty string, which matches no action; the note and switch
  // titles match none either.
  const std::string title = platform::stringValue(platform::fieldOf(data, "title")).value_or("");
  if (title == kRateTitle) {
    SystemTool::commentOnAppStore();
  } else if (title == kShareTitle) {
    showSharePanel();
  } else if (title == kAboutTitle) {
    openAbout();
  }
}

void SettingsController::showSharePanel() {
  // The panel is kept in a member so that it can be reached after this method returns; a new one
  // replaces it at each tap.
  sharePanel_ = std::make_shared<GridLayoutView>(SnsShareGrid::items(), kShareGridStyle);
  sharePanel_->setDelegate(sharedAs<SettingsController>());
  sharePanel_->show();
}

void SettingsController::gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) {
  auto delegate = ZelvoAppDelegate::getAppDelegate();
  // Without an app delegate or a configuration the comment is empty, and the share goes on without
  // that text.
  const auto comment = delegate && delegate->CONFIG() ? delegate->CONFIG()->getAppShareComment() : std::nullopt;
  auto entity = std::make_shared<SnsShareEntity>();
  entity->setCategory(SnsShareEntity::kWebPage);
  entity->setImageName(std::string("icon.png"));
  entity->setTitle(std::string("分享"));
  entity->setTextContent(comment);
  entity->setDesc(comment);
  entity->setUrlContent(SystemTool::getAppStoreAddress());
  // The grid position is passed on unchanged, so the panel must show SnsShareGrid's items in their
  // own order.
  SnsShareGrid::shareAtPosition(position, entity);
  grid.dismiss();
}

void SettingsController::openAbout() { startViewController(std::make_shared<AboutViewController>(), true); }

void SettingsController::cellSwitchCheck(ZVSwitch& toggle) {
  // The comparison is by text, and a switch without a title equals nothing and is ignored.
  if (platform::stringValue(platform::fieldOf(toggle.extraData(), "title")) == kAutoSwitchTitle) {
    ZelvoUserDefaults::setAutoSwitchThemeMode(toggle.isOn());
  }
}

void SettingsController::controlContainerDidClick(ControlContainer& container) {
  if (container.sign() == kLogoutSign) logoutButtonClick();
}

void SettingsController::logoutButtonClick() {
  // Nothing is cleared here; the work waits for the alert's answer in
  // alertViewDidDismissWithButtonIndex.
  auto alert = std::make_shared<platform::UIAlertView>(
      "泽沃高中", "一旦退出您在本机上的所有数据将会被清空,请谨慎哟~~",
      weakAs<platform::UIAlertViewDelegate>(), "取消",
      std::vector<std::string>{"确定"});
  alert->show();
}

void SettingsController::alertViewDidDismissWithButtonIndex(platform::UIAlertView&, std::int64_t buttonIndex) {
  // Cancelling leaves the account and the screen untouched.
  if (buttonIndex != kConfirmButton) return;
  // The screen leaves the stack below; it must live to the end of this step.
  auto keep = sharedAs<SettingsController>();
  // The logout is called before the screen closes and before the wipeData message goes out. The
  // root switch comes last, because it replaces the screens that the earlier steps work with.
  AccountProxy::logout();
  setHidesBottomBarWhenPushed(false);
  dismiss(true);
  sendData({{"wipeData", true}});
  if (auto app = ZelvoAppDelegate::getAppDelegate()) app->switchRootViewController(ZelvoAppDelegate::kLoginRoot);
}

}  // namespace zelvo
