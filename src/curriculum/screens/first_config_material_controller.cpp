/*
 * Lists the current stage's subjects with their textbooks and stores each new pick as soon as it
 * is made. viewDidLoad builds the table, the bottom bar and the rows. A tap on a subject remembers
 * its row in clickedPosition_ and shows a dialog, whose callback uses that number to find the
 * subject again. The row list drives drawing, selection and separators alike, and all three rely
 * on the note being its last entry. The button at the bottom just closes the screen, since nothing
 * is left to save by then.
 */
#include "src/curriculum/screens/first_config_material_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/controls/gradient_layer.h"
#include "src/controls/list_cells.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/user_data_proxy.h"
#include "src/curriculum/course_proxy.h"
#include "src/curriculum/screens/first_config_material_cell.h"
#include "src/curriculum/screens/subject_editions.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/screen_classes.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableView;

ZELVO_SCREEN(FirstConfigMaterialController)

namespace {
constexpr std::int64_t kNoteStyle = 1;
constexpr std::int64_t kSubjectStyle = 2;
constexpr const char* kNote = "教材可以在个人中心-学习信息中设置";
constexpr std::uint32_t kFirstConfigMaterialPageColor = 0xFFF5F5F5;
constexpr std::uint32_t kButtonColor = 0xFFFFCC00;
constexpr std::uint32_t kFirstConfigMaterialTextColor = 0xFF5C5C5C;
constexpr std::uint32_t kFirstConfigMaterialUnsetColor = 0xFF00BFFF;
constexpr double kStatusBarHeight = 20;
constexpr double kButtonWidth = 150;
constexpr double kFirstConfigMaterialButtonHeight = 44;

std::string rowText(const json& row, const char* key) {
  return platform::stringValue(platform::fieldOf(row, key)).value_or("");
}
}  // namespace

// Maps a kemu number to the ARGB colour of its icon. Numbers share colours in pairs: 3 and 5 both
// have 0xFF91ADEA.
FirstConfigMaterialController::FirstConfigMaterialController()
    : kemuColors_{{1, 0xFF00BFFF},  {2, 0xFF00BFFF},  {7, 0xFFFFA6B2},  {11, 0xFFFFA6B2}, {8, 0xFFBCB1F3},
                  {12, 0xFFBCB1F3}, {3, 0xFF91ADEA},  {5, 0xFF91ADEA},  {4, 0xFFFFBA5B},  {6, 0xFFFFBA5B},
                  {9, 0xFFB8D501},  {13, 0xFFB8D501}, {15, 0xFF46CFDD}, {18, 0xFF46CFDD}, {16, 0xFF83D487},
                  {17, 0xFF83D487}, {10, 0xFFF79D87}, {14, 0xFFF79D87}} {}

void FirstConfigMaterialController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  const CGRect screen = platform::UIScreen::mainScreen().bounds();
  const double barHeight = navigationController() ? navigationController()->navigationBar()->frame().height() : 0;
  // The page is what remains below the status and navigation bars. A 568-point screen with a
  // 44-point navigation bar leaves 568 - 20 - 44 = 504.
  const CGRect page = CGRect::make(0, 0, screen.width(), screen.height() - kStatusBarHeight - barHeight);
  tableView_ = std::make_shared<UITableView>(page);
  // The table's delegate and data source are shared pointers to this controller, which could not
  // be handed out from its constructor.
  auto self = sharedAs<FirstConfigMaterialController>();
  tableView_->setDelegate(self);
  tableView_->setDataSource(self);
  // An empty footer stops the table from drawing separator lines for the unused space below the
  // last row.
  tableView_->setTableFooterView(std::make_shared<platform::UIView>());
  tableView_->setBackgroundColor(ColorTool::colorFromHex(kFirstConfigMaterialPageColor));
  // The list ends above the bottom bar, and above the tab bar while that shows.
  double bottom = kBottomBarHeight;
  if (!hidesBottomBarWhenPushed()) {
    auto app = ZelvoAppDelegate::getAppDelegate();
    if (app && app->rootController()) bottom += app->rootController()->tabBar()->frame().height();
  }
  // The table keeps the full page height and scrolls beneath the bar. The inset lets the last row
  // be pulled clear of it, and the indicator gets the same limit.
  tableView_->setContentInset({0, 0, bottom, 0});
  tableView_->setScrollIndicatorInsets({0, 0, bottom, 0});
  view()->addSubview(tableView_);
  // Comes after the table is added, so that the bar lies on top of it.
  buildBottomBar(page);
  registerCell<FirstConfigMaterialCell>(*tableView_);
  registerCell<CommonTextCell>(*tableView_);
  // The rows need the registered cell types and have to exist before the reload below.
  buildRows();
  tableView_->reloadData();
}

void FirstConfigMaterialController::buildBottomBar(const CGRect& page) {
  // The bar is placed from the page height, not the view's, so it ends where the table's frame
  // ends.
  bottomBarBackground_ = std::make_shared<platform::UIView>(
      CGRect::make(0, page.height() - kBottomBarHeight, view()->bounds().width(), kBottomBarHeight));
  bottomBarBackground_->layer().setBackgroundColor(platform::UIColor::whiteColor());
  const CGRect bar = bottomBarBackground_->bounds();
  bottomBarButton_ = std::make_shared<ControlContainer>(CGRect::make(
      (bar.width() - kButtonWidth) / 2, (bar.height() - kFirstConfigMaterialButtonHeight) / 2, kButtonWidth, kFirstConfigMaterialButtonHeight));
  bottomBarButton_->setClipsToBounds(true);
  bottomBarButton_->layer().setBackgroundColor(ColorTool::colorFromHex(kButtonColor));
  // Half the button's height, 22 points, gives it fully round ends.
  bottomBarButton_->layer().setCornerRadius(kFirstConfigMaterialButtonHeight / 2);
  bottomBarButton_->setDelegate(sharedAs<FirstConfigMaterialController>());
  auto label = std::make_shared<platform::UILabel>(bottomBarButton_->bounds());
  label->setFont(platform::UIFont::systemFontOfSize(18));
  label->setTextColor(platform::UIColor::whiteColor());
  label->setTextAlignment(platform::NSTextAlignment::Center);
  label->setText("完成设置");
  bottomBarButton_->addSubview(label);
  bottomBarBackground_->addSubview(bottomBarButton_);
  auto shade = GradientLayer::layer();
  // The shade lies in the 4 points above the bar's top edge, outside its bounds. Clipping the bar
  // to its bounds would make it disappear.
  shade->setFrame(CGRect::make(0, -4, bar.width(), 4));
  // A faint black, with an alpha of 0x10 or 16 out of 255, that fades to fully transparent.
  shade->setStartColor(ColorTool::colorFromHex(0x10000000));
  shade->setEndColor(ColorTool::colorFromHex(0));
  shade->setDirection(2);
  bottomBarBackground_->layer().addSublayer(shade);
  view()->addSubview(bottomBarBackground_);
}

// Rebuilds the list from the stage and the stored textbooks. A stage without courses leaves the
// note as the only row.
void FirstConfigMaterialController::buildRows() {
  datas_.clear();
  auto& store = CourseProxy::getInstance();
  for (std::int64_t number : Stage::defaultStage().getAllCourses().value_or(std::vector<std::int64_t>{})) {
    const auto kemu = static_cast<std::int32_t>(number);
    const std::string key = ZelvoKemu::getStringKemu(kemu);
    // Looked up with find, since operator[] would add an entry for an unknown number. Such a
    // number gets colour 0 below, which has no alpha.
    auto color = kemuColors_.find(kemu);
    datas_.push_back({{"style", kSubjectStyle},
                      {"title_string", key},
                      {"title", ZelvoKemu::getChineseKemu(kemu).value_or("")},
                      {"color", color == kemuColors_.end() ? 0 : color->second},
                      {"subTitle", store.getCurrentMaterialNameByCourseNullable(key).value_or("")}});
  }
  // Must stay the last entry: selection skips the final row, and the separators are chosen by
  // distance from the end.
  datas_.push_back({{"style", kNoteStyle}, {"title", kNote}});
}

std::int64_t FirstConfigMaterialController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(datas_.size());
}

std::shared_ptr<platform::UITableViewCell> FirstConfigMaterialController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas_.size())) return nullptr;
  const json& row = datas_[static_cast<std::size_t>(indexPath.row)];
  std::shared_ptr<platform::UITableViewCell> cell;
  if (platform::integerValue(platform::fieldOf(row, "style")) == kSubjectStyle) {
    auto subject = dequeueCell<FirstConfigMaterialCell>(tableView);
    const std::string key = rowText(row, "title_string");
    // The row holds the text key, so it is turned back into a number to get the name of the icon's
    // image.
    subject->icon()->setImage(platform::UIImage::imageNamed(ZelvoKemu::getStringKemuWithOutTitle(ZelvoKemu::getIntKemu(key))));
    // Follows setImage because it changes the rendering mode of the image that is already there. A
    // reused cell also needs this anew for its new image.
    subject->setTintIcon(true);
    // Read as a 64-bit value because an opaque colour does not fit a signed 32-bit one: 0xFF00BFFF
    // is 4278239231, above 2147483647.
    subject->setTintColor(ColorTool::colorFromHex(static_cast<std::uint32_t>(platform::longLongValue(platform::fieldOf(row, "color")))));
    subject->label()->setText(rowText(row, "title"));
    const std::string material = rowText(row, "subTitle");
    // An empty textbook becomes a prompt in blue. Text and colour are both set for each row, so a
    // reused cell carries nothing over.
    subject->subLabel()->setText(material.empty() ? "请设置" : material);
    subject->subLabel()->setTextColor(ColorTool::colorFromHex(material.empty() ? kFirstConfigMaterialUnsetColor : kFirstConfigMaterialTextColor));
    subject->setBackgroundColor(platform::UIColor::whiteColor());
    cell = subject;
  } else {
    auto note = dequeueCell<CommonTextCell>(tableView);
    note->label()->setText(rowText(row, "title"));
    note->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    cell = note;
  }
  cell->setLayoutMargins({});
  // With three subjects the list has four entries and last is 3. Rows 0 and 1 get a line indented
  // on both sides, row 2 gets a full-width line above the note, and row 3 gets none, as its inset
  // is as wide as the table.
  const auto last = static_cast<std::int64_t>(datas_.size()) - 1;
  if (indexPath.row == last) {
    cell->setSeparatorInset({0, tableView.bounds().width(), 0, 0});
  } else if (indexPath.row == last - 1) {
    cell->setSeparatorInset({});
  } else {
    cell->setSeparatorInset({0, kSubjectSeparatorInset, 0, kSubjectSeparatorInset});
  }
  return cell;
}

void FirstConfigMaterialController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  // The upper bound leaves out the note, so a tap on it just clears the selection.
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas_.size()) - 1) return;
  // The dialog reports only an index into its own items, so the tapped subject is remembered here
  // for the callback.
  clickedPosition_ = static_cast<std::int32_t>(indexPath.row);
  const json& row = datas_[static_cast<std::size_t>(indexPath.row)];
  auto names = CourseProxy::getInstance().getMaterialsForCourse(rowText(row, "title"));
  // The last name of the list is not offered. The check matters because pop_back on an empty
  // vector is undefined.
  if (!names.empty()) names.pop_back();
  const auto editions = editionsOfSubject(names, rowText(row, "title_string"));
  // A subject with no editions opens no dialog.
  if (editions.empty()) return;
  // -1 marks no item. It stays when the stored textbook is empty or is not among the editions on
  // offer.
  std::int32_t selected = -1;
  if (auto current = platform::stringValue(platform::fieldOf(row, "subTitle"))) {
    for (std::size_t i = 0; i < editions.size(); ++i) {
      if (editions[i] == *current) selected = static_cast<std::int32_t>(i);
    }
  }
  // The member keeps the dialog alive after this method returns, and the next tap on a subject
  // replaces it.
  listSelectorDialog_ = ListSelectorDialog::dialogWithItems(editions, selected);
  listSelectorDialog_->setDelegate(sharedAs<FirstConfigMaterialController>());
  listSelectorDialog_->show();
}

void FirstConfigMaterialController::listSelectorDialog(ListSelectorDialog& dialog, std::int32_t position) {
  // Tapping the marked item leaves the dialog open and stores nothing, as the dismissal comes
  // after this check.
  if (position == dialog.selectedIndex()) return;
  dialog.dismiss();
  const auto& items = dialog.items();
  if (position < 0 || position >= static_cast<std::int32_t>(items.size())) return;
  // The remembered row is checked again, since it was recorded by an earlier call and the list may
  // have been rebuilt.
  if (clickedPosition_ < 0 || clickedPosition_ >= static_cast<std::int32_t>(datas_.size())) return;
  json& row = datas_[static_cast<std::size_t>(clickedPosition_)];
  const std::string textbook = items[static_cast<std::size_t>(position)];
  const std::string key = ZelvoKemu::getKemuFromChinese(rowText(row, "title"));
  // On failure the row and its table cell keep the old textbook, and nothing is announced.
  if (!CourseProxy::getInstance().setMaterialName(textbook, key, true)) {
    showNegativeToastWithMessage("修改失败");
    return;
  }
  const std::int32_t previous = dialog.selectedIndex();
  // The dialog may have been opened with nothing marked. With an index of -1 the old textbook is
  // announced as empty text instead of being read from outside the list.
  const bool marked = previous >= 0 && previous < static_cast<std::int32_t>(items.size());
  UserDataProxy::defaultProxy().announceChange(UserDataKeyTextbook, textbook,
                                               marked ? items[static_cast<std::size_t>(previous)] : std::string());
  showPositiveToastWithMessage("修改成功");
  // The row is changed only after the store has accepted the pick, so the table does not show a
  // textbook that was not saved.
  row["subTitle"] = textbook;
  tableView_->reloadData();
}

// The button is the one control this screen listens to, so the sender needs no check.
void FirstConfigMaterialController::controlContainerDidClick(ControlContainer&) { dismiss(true); }

}  // namespace zelvo
