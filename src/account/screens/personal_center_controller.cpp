#include "src/account/screens/personal_center_controller.h"

#include <algorithm>

#include "platform/foundation/json_values.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text_measurer.h"
#include "platform/services/screens/feedback_view_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/community/message_proxy.h"
#include "src/controls/common_cells.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/system_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"
#include "src/core/ui/image_async.h"
#include "src/curriculum/screens/study_info_controller.h"
#include "src/curriculum/stage.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/web/web_view_controller.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableView;
using platform::UITableViewCell;

ZELVO_SCREEN(PersonalCenterController)

namespace {
constexpr const char* kProfileTitle = "个人信息";
constexpr const char* kStudyInfoTitle = "学习信息";
constexpr const char* kNotificationTitle = "系统通知";
constexpr const char* kSettingsTitle = "设置";
constexpr const char* kPresentTitle = "礼品中心";
constexpr const char* kFeedbackTitle = "意见反馈";
constexpr const char* kPlaceholderName = "app_icon_about";
constexpr std::uint32_t kListBackground = 0xFFF5F5F5;
constexpr double kThemeButtonSide = 60;
constexpr double kThemeIconInset = 20;
constexpr double kThemeIconSide = 20;
constexpr double kRowLineInset = 12;
constexpr std::int32_t kHintBelow = 2;
constexpr std::int32_t kHintBelowLeft = 18;
constexpr const char* kJuniorHint = "设置学习阶段、考试年份和省份";
constexpr const char* kSeniorHint = "设置教材、考试时间和省份、文理";
constexpr const char* kThemeHint = "切换夜间模式";
// Devices of this model draw the list wrong on first sight until it reloads.
constexpr const char* kReloadingModel = "iPhone3";

json iconRow(const char* title, const char* icon) { return {{"style", PersonalCenterController::kIconStyle}, {"title", title}, {"icon", icon}}; }

json headerRow() { return {{"style", PersonalCenterController::kHeaderStyle}, {"title", kProfileTitle}}; }

std::int64_t rowStyle(const json& row) { return platform::integerValue(platform::fieldOf(row, "style")); }

bool isSpacerStyle(std::int64_t style) { return style == 0 || style == 1 || style == 2 || style == 3 || style == 6 || style == 7; }

std::string themeIconName() {
  return Theme::defaultThemeManager().isNight() ? "icon_theme_night" : "icon_theme_day";
}

UserInfoEntity storedUser() { return ZelvoDB::defaultDatabase().getUserInfo().value_or(UserInfoEntity{}); }

std::string identityOf(const UserInfoEntity& user) {
  return user.uniqueId() ? "ID:" + *user.uniqueId() : "";
}

std::shared_ptr<const platform::UIImage> placeholderPicture() { return platform::UIImage::imageNamed(kPlaceholderName); }

// A screen of the app the centre knows only by class name; nothing while no file registers it.
std::shared_ptr<platform::UIViewController> screenNamed(const char* className) {
  return ScreenClasses::isScreenClass(className) ? ScreenClasses::make(className) : nullptr;
}

std::shared_ptr<platform::UIViewController> webPage(const std::string& path) {
  auto page = std::make_shared<WebViewController>();
  page->setType(WebViewController::kPageType);
  page->setUrl(HostProvider::globalHost() + path);
  page->setShouldEnableShareButton(false);
  page->setShouldInterceptBackButton(true);
  return page;
}
}  // namespace

void PersonalCenterController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto root = view();
  headerBackgroundImage_ = std::make_shared<platform::UIImageView>(CGRect::make(0, 0, root->bounds().width(), kHeaderHeight));
  headerBackgroundImage_->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  headerBackgroundImage_->setClipsToBounds(true);
  if (auto placeholder = placeholderPicture()) headerBackgroundImage_->setImage(createBackgroundImageFromImage(*placeholder));
  root->addSubview(headerBackgroundImage_);

  makeTableView();
  datas_ = {headerRow()};
  headerCell_ = std::dynamic_pointer_cast<PersonalCenterHeaderCell>(
      tableViewCellForRowAtIndexPath(*tableView_, NSIndexPath{0, 0}));

  loginObservation_ = platform::observeNotification(kLoginInfoChangedNotification, [this](const auto&) { loginInfoDidChanged(); });
  // Registered for the key the listener acts on, for the screen's whole life.
  UserDataProxy::defaultProxy().registerDelegate(sharedAs<PersonalCenterController>(), {UserDataKeyLogin});
  makeThemeButton();
}

void PersonalCenterController::makeTableView() {
  auto root = view();
  auto self = sharedAs<PersonalCenterController>();
  tableView_ = std::make_shared<UITableView>(CGRect{{0, 0}, root->bounds().size}, platform::UITableViewStyle::Plain);
  tableView_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  tableView_->setTableFooterView(std::make_shared<platform::UIView>());
  tableView_->setContentInset({0, 0, platform::kTabBarHeight, 0});
  tableView_->setScrollIndicatorInsets({0, 0, platform::kTabBarHeight, 0});
  registerCell<PersonalCenterCommonCell>(*tableView_);
  registerCell<PersonalCenterHeaderCell>(*tableView_);
  registerCell<CommonEmptyCell>(*tableView_);
  root->addSubview(tableView_);
  // The page colour is the list's own; the list stays clear so the backdrop shows through it.
  root->setBackgroundColor(ColorTool::colorFromHex(kListBackground));
  tableView_->setBackgroundColor(platform::UIColor::clearColor());
}

void PersonalCenterController::makeThemeButton() {
  themeButtonContainer_ = std::make_shared<ControlContainer>(
      CGRect::make(view()->bounds().width() - kThemeButtonSide, 20, kThemeButtonSide, kThemeButtonSide));
  themeButtonContainer_->setDelegate(weakAs<ControlContainerDelegate>());
  themeButtonImage_ = std::make_shared<platform::UIImageView>(CGRect::make(kThemeIconInset, kThemeIconInset, kThemeIconSide, kThemeIconSide));
  themeButtonImage_->setImage(platform::UIImage::imageNamed(themeIconName()));
  themeButtonContainer_->addSubview(themeButtonImage_);
  view()->addSubview(themeButtonContainer_);
}

void PersonalCenterController::viewWillAppear(bool animated) {
  BaseThemableController::viewWillAppear(animated);
  if (shouldRefreshAvatar_) refreshAllData();
  layoutHeaderBackground();
}

void PersonalCenterController::viewDidAppear(bool animated) {
  BaseThemableController::viewDidAppear(animated);
  offsetObservation_ = platform::observeKey(tableView_, "contentOffset", [this] { layoutHeaderBackground(); });
  if (SystemTool::getCurrentModelName().starts_with(kReloadingModel)) tableView_->reloadData();
  showHintIfFirstVisit();
}

void PersonalCenterController::viewWillDisappear(bool animated) {
  BaseThemableController::viewWillDisappear(animated);
  offsetObservation_.end();
}

void PersonalCenterController::showHintIfFirstVisit() {
  if (!ZelvoUserDefaults::getBool(kFirstVisitKey, true)) return;
  const auto visible = tableView_->visibleCells();
  if (visible.size() < 2) return;
  recordedCell_ = visible[1];

  HintArgs row;
  row.kind = HintKindSpotlight;
  row.targetView = visible[1];
  row.alignment = kHintBelow;
  row.text = Stage::defaultStage().currentZelvoStage() == 0 ? kJuniorHint : kSeniorHint;

  HintArgs themeSwitch;
  themeSwitch.kind = HintKindSpotlight;
  themeSwitch.targetView = themeButtonImage_;
  themeSwitch.cutsHole = true;
  themeSwitch.rect = themeButtonContainer_->bounds();
  themeSwitch.cornerRadius = themeButtonContainer_->bounds().width() / 2;
  themeSwitch.alignment = kHintBelowLeft;
  themeSwitch.text = kThemeHint;

  hintView_ = HintView::makeWithHintArgs({row, themeSwitch});
  if (hintView_) hintView_->show();
  ZelvoUserDefaults::insertBool(false, kFirstVisitKey);
}

void PersonalCenterController::refreshAllData() {
  const UserInfoEntity user = storedUser();
  if (shouldRefreshAvatar_) {
    if (auto placeholder = placeholderPicture()) headerCell_->avatar()->setImage(createHeaderImageFromImage(*placeholder));
    if (user.avatarUri() && !user.avatarUri()->empty()) {
      downloadAvatar(*user.avatarUri());
      shouldRefreshAvatar_ = false;
    }
  }
  headerCell_->nickName()->setText(user.nickName());
  headerCell_->identity()->setText("");
  datas_ = {
      headerRow(),
      iconRow(kStudyInfoTitle, "icon_personal_profile"),
      iconRow(kNotificationTitle, "icon_personal_notification"),
      iconRow(kSettingsTitle, "icon_personal_settings"),
      iconRow(kPresentTitle, "icon_personal_present"),
      iconRow(kFeedbackTitle, "icon_personal_feedback"),
      json{{"style", kSpacerStyle}},
  };
  tableView_->reloadData();
}

void PersonalCenterController::downloadAvatar(const std::string& address) {
  ImageAsync::defaultImageLoader().downloadImage(
      address, [weak = weakAs<PersonalCenterController>()](
                   std::shared_ptr<const platform::UIImage> image, const std::optional<platform::NSError>&,
                   platform::ImageCacheType, bool finished, const std::string&) {
        auto self = weak.lock();
        if (!self || !finished || !image) return;
        self->cachedAvatarImage_ = image;
        self->showAvatar(image);
      });
}

void PersonalCenterController::showAvatar(const std::shared_ptr<const platform::UIImage>& picture) {
  if (!picture) return;
  headerCell_->avatar()->setImage(createHeaderImageFromImage(*picture));
  headerBackgroundImage_->setImage(createBackgroundImageFromImage(*picture));
}

void PersonalCenterController::layoutHeaderBackground() {
  const double y = tableView_->contentOffset().y;
  const double width = view()->bounds().width();
  headerBackgroundImage_->setFrame(y < 0 ? CGRect::make(0, 0, width, kHeaderHeight - y)
                                         : CGRect::make(0, -y, width, kHeaderHeight));
}

bool PersonalCenterController::handleData(const json& data, const std::string&) {
  if (!data.is_object()) return false;
  if (data.contains("state_change")) {
    shouldRefreshAvatar_ = true;
    refreshAllData();
  } else if (data.contains("wipeData")) {
    shouldRefreshAvatar_ = true;
  }
  return true;
}

void PersonalCenterController::loginInfoDidChanged() {
  shouldRefreshAvatar_ = true;
  refreshAllData();
  layoutHeaderBackground();
}

void PersonalCenterController::userDataDidChange(const json& change) {
  if (platform::intValue(platform::fieldOf(change, "user_data_changed_key")) != UserDataKeyLogin) return;
  if (!platform::boolValue(platform::fieldOf(change, "user_data_changed_new_value"))) return;
  shouldRefreshAvatar_ = true;
  refreshAllData();
}

void PersonalCenterController::controlContainerDidClick(ControlContainer& container) {
  if (&container != themeButtonContainer_.get()) return;
  auto& theme = Theme::defaultThemeManager();
  theme.changeThemeWithMode(theme.currentMode() == ThemeModeNight ? ThemeModeDay : ThemeModeNight);
  themeButtonImage_->setImage(platform::UIImage::imageNamed(themeIconName()));
}

void PersonalCenterController::reloadThemableResource(ThemeRes& res) {
  if (cachedAvatarImage_) {
    showAvatar(cachedAvatarImage_);
  } else {
    showAvatar(placeholderPicture());
  }
  tableView_->setSeparatorColor(res.getGlobalColor(ThemeColor::Line));
  tableView_->reloadData();
}

std::shared_ptr<UITableViewCell> PersonalCenterController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                           const NSIndexPath& indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas_.size())) return nullptr;
  const json& row = datas_[static_cast<std::size_t>(indexPath.row)];
  const std::int64_t style = rowStyle(row);
  std::shared_ptr<UITableViewCell> cell;
  if (style == kHeaderStyle) {
    if (!headerCell_) {
      headerCell_ = dequeueCell<PersonalCenterHeaderCell>(tableView);
    }
    const UserInfoEntity user = storedUser();
    headerCell_->nickName()->setTextColor(themeColor(ThemeColor::BarText));
    headerCell_->identity()->setTextColor(themeColor(ThemeColor::BarText));
    headerCell_->nickName()->setText(user.nickName());
    headerCell_->identity()->setText(identityOf(user));
    headerCell_->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    headerCell_->setBackgroundColor(platform::UIColor::clearColor());
    cell = headerCell_;
  } else if (style == kIconStyle) {
    auto common = dequeueCell<PersonalCenterCommonCell>(tableView);
    common->icon()->setImage(platform::UIImage::imageNamed(platform::stringValue(platform::fieldOf(row, "icon")).value_or("")));
    common->label()->setText(platform::stringValue(platform::fieldOf(row, "title")));
    common->label()->setTextColor(themeColor(ThemeColor::Text));
    auto selected = std::make_shared<platform::UIView>(common->bounds());
    selected->setBackgroundColor(themeColor(ThemeColor::Line));
    common->setSelectedBackgroundView(selected);
    common->setBackgroundColor(themeColor(ThemeColor::Panel));
    showBadge(*common);
    cell = common;
  } else if (isSpacerStyle(style)) {
    cell = dequeueCell<CommonEmptyCell>(tableView);
    cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    cell->layer().setBackgroundColor(platform::UIColor::clearColor());
  }
  if (cell) applySeparator(*cell, indexPath.row);
  return cell;
}

void PersonalCenterController::showBadge(PersonalCenterCommonCell& cell) const {
  auto badge = cell.badgeCount();
  const std::int64_t unread = cell.label()->text() == kNotificationTitle ? MessageProxy::getUnreadCount() : 0;
  if (unread < 1) {
    badge->setHidden(true);
    return;
  }
  badge->setHidden(false);
  badge->setText(std::to_string(unread));
  const CGRect frame = badge->frame();
  if (frame.width() < frame.height()) {
    cell.setBadgeCountWidthConstraint(frame.height());
  } else {
    const double textWidth = platform::measureText(std::to_string(unread), badge->font(), {9999, frame.height()}).width;
    cell.setBadgeCountWidthConstraint(std::max(frame.height(), textWidth));
  }
}

void PersonalCenterController::applySeparator(UITableViewCell& cell, std::int64_t row) const {
  const double width = tableView_->bounds().width();
  const std::int64_t style = rowStyle(datas_[static_cast<std::size_t>(row)]);
  const bool last = row + 1 == static_cast<std::int64_t>(datas_.size());
  const std::int64_t next = last ? -1 : rowStyle(datas_[static_cast<std::size_t>(row + 1)]);
  cell.setLayoutMargins({});
  if (style == kHeaderStyle || (isSpacerStyle(style) && last)) {
    cell.setSeparatorInset({0, width, 0, 0});
  } else if (style == kIconStyle && next == kIconStyle) {
    cell.setSeparatorInset({0, kRowLineInset, 0, kRowLineInset});
  } else {
    cell.setSeparatorInset({});
  }
}

double PersonalCenterController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
  return cell ? rowHeightOf(*cell) : 0;
}

void PersonalCenterController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  auto cell = tableView.cellForRowAtIndexPath(indexPath);
  if (std::dynamic_pointer_cast<PersonalCenterHeaderCell>(cell)) {
    openRow(kProfileTitle);
  } else if (auto common = std::dynamic_pointer_cast<PersonalCenterCommonCell>(cell)) {
    openRow(common->label()->text().value_or(""));
  }
}

void PersonalCenterController::openRow(const std::string& title) {
  std::shared_ptr<platform::UIViewController> screen;
  if (title == kProfileTitle) {
    screen = screenNamed("ProfileController");
  } else if (title == kStudyInfoTitle) {
    screen = std::make_shared<StudyInfoController>();
  } else if (title == "泽沃君面授") {
    screen = webPage("/course/web?utm_source=zelvoapp&utm_medium=link");
  } else if (title == kPresentTitle) {
    screen = webPage("/campaign/prize/show");
  } else if (title == kSettingsTitle) {
    screen = screenNamed("SettingsController");
  } else if (title == kNotificationTitle) {
    screen = screenNamed("SystemNotificationController");
  } else if (title == "排行榜") {
    screen = screenNamed("RankController");
  } else if (title == "论坛足迹") {
    screen = screenNamed("ForumTraceController");
  } else if (title == "调试") {
    screen = screenNamed("DebugController");
  } else if (title == kFeedbackTitle) {
    presentFeedback();
    return;
  }
  if (!screen) return;
  if (auto* older = dynamic_cast<BaseThemeController*>(screen.get())) {
    older->setTitleString(title);
  } else {
    screen->setTitle(title);
  }
  startViewController(screen, true);
}

void PersonalCenterController::presentFeedback() {
  presentViewController(std::make_shared<platform::FeedbackViewController>(), true);
  platform::UIApplication::sharedApplication().setStatusBarStyle(platform::UIStatusBarStyle::Default, true);
}

}  // namespace zelvo
