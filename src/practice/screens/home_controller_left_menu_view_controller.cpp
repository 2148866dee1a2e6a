/*
 * Builds a drawer's left pane: a table with the current stage's subjects above a strip of three
 * buttons. The list in menus_ is the shared state: buildMenus fills it, the table callbacks read
 * it at the row less one, and a selection rewrites its sign flags before the table reloads. A
 * selection then stores the course, syncs favourites, retitles the drawer and closes it. The
 * strip's taps come back through onBottomColumnClick with their index. When the pane appears
 * again, the category and stage kept by the last build decide whether the list is built anew.
 */
#include "src/practice/screens/home_controller_left_menu_view_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/services/screens/feedback_view_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_bar.h"
#include "src/controls/common_cells.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/density_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/stage.h"
#include "src/frame/screen_classes.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/screens/home_controller_menu_subject_cell.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;

namespace {
struct BottomButton {
  // Also the stem of the pressed picture: buildBottomLayout adds "_pr" to it, so "xuebaqiujiao"
  // needs a "xuebaqiujiao_pr" beside it.
  const char* icon;
  const char* title;
};
// The order matters: an entry's position travels as the tap's "index", and onBottomColumnClick
// chooses the screen by it. Moving an entry here means moving its case there.
constexpr BottomButton kBottomButtons[] = {{"xuebaqiujiao", "社区"}, {"gerenzhongxin", "个人中心"}, {"yijianfankui", "意见反馈"}};
}  // namespace

void HomeControllerLeftMenuViewController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  view()->setBackgroundColor(ColorTool::colorFromHex(kBackgroundColor));
  buildMenus();
  // The strip comes before the table, since buildTable reads its frame to know where the table
  // ends.
  buildBottomLayout();
  buildTable();
}

// Walks the course list for the order and looks each course up in the table for its icon and
// title. If either source is absent the list stays empty.
void HomeControllerLeftMenuViewController::buildMenus() {
  menus_.clear();
  auto& stage = Stage::defaultStage();
  const auto table = stage.getCoursesAndSubjects();
  const auto courses = stage.getAllCourses();
  if (table && courses) {
    for (std::int64_t course : *courses) {
      auto entry = table->find(course);
      // A listed course without a table entry gets no row, so a row number says nothing about the
      // place in the course list.
      if (entry == table->end()) continue;
      // The flag is worked out before the entry is added: the first one finds menus_ empty and
      // gets false, which shows its sign, and the later ones get true.
      menus_.push_back({{"id", course},
                        {"icon", platform::stringValue(platform::fieldOf(entry->second, "kemu_icon")).value_or("")},
                        {"title", platform::stringValue(platform::fieldOf(entry->second, "kemu_title")).value_or("")},
                        {"current_sign_hidden", !menus_.empty()}});
    }
  }
  // Kept even when the list came out empty, because viewWillAppear compares against the values
  // this build was made for.
  currentCategory_ = ZelvoUserDefaults::getSubjectCategory();
  currentStage_ = stage.getCurrentStageString();
}

void HomeControllerLeftMenuViewController::buildBottomLayout() {
  auto root = view();
  const double width = root->bounds().width();
  // Three buttons of 40 points make a strip 120 points high.
  const double height = kColumnHeight * static_cast<double>(std::size(kBottomButtons));
  bottomLayout_ = std::make_shared<platform::UIView>(CGRect::make(
      0, root->bounds().height() - platform::kNavigationBarHeight - 20 - height, width, height));
  // The columns are owned by this controller through columnViews_, so a strong pointer in their
  // actions would keep both alive for good.
  auto self = weakAs<HomeControllerLeftMenuViewController>();
  columnViews_.clear();
  for (std::size_t i = 0; i < std::size(kBottomButtons); ++i) {
    const std::string icon = kBottomButtons[i].icon;
    auto column = std::make_shared<HomeControllerMenuBottomColumn>();
    column->initWithIconName(icon, icon + "_pr", kBottomButtons[i].title,
                             CGRect::make(0, kColumnHeight * static_cast<double>(i), width, kColumnHeight));
    // The weak pointer goes in twice: the action uses it to reach the menu, and the column checks
    // it as the target before it sends anything.
    column->setClickWithSelector(
        [self](const json& data) {
          if (auto menu = self.lock()) menu->onBottomColumnClick(data);
        },
        {{"index", i}}, self);
    // The strip holds just the column's view, and that view reaches its column weakly. Without
    // this list the columns would be gone after the loop and touches would do nothing.
    columnViews_.push_back(column);
    bottomLayout_->addSubview(column->view());
  }
  // A hairline on the strip's top edge: at a scale factor of 2 it is half a point thick. It is
  // added after the columns so that the first one does not cover it.
  auto line = std::make_shared<platform::UIView>(CGRect::make(0, 0, width, 1 / DensityTool::getScaleFactor()));
  line->setBackgroundColor(ColorTool::colorFromHex(kLineColor));
  bottomLayout_->addSubview(line);
  root->addSubview(bottomLayout_);
}

void HomeControllerLeftMenuViewController::buildTable() {
  menusTableView_ = view()->addSubview<platform::UITableView>(CGRect::make(0, 0, kTableWidth, bottomLayout_->frame().minY()));
  registerCell<HomeControllerMenuSubjectCell>(*menusTableView_);
  registerCell<CommonEmptyCell>(*menusTableView_);
  menusTableView_->setBackgroundColor(platform::UIColor::clearColor());
  auto self = sharedAs<HomeControllerLeftMenuViewController>();
  // Handed over weakly, as the controller owns the table.
  menusTableView_->setDataSource(std::weak_ptr<platform::UITableViewDataSource>(self));
  menusTableView_->setDelegate(std::weak_ptr<platform::UITableViewDelegate>(self));
  menusTableView_->setSeparatorStyle(platform::UITableViewCellSeparatorStyle::None);
  menusTableView_->setShowsVerticalScrollIndicator(false);
}

void HomeControllerLeftMenuViewController::viewWillAppear(bool animated) {
  BaseThemeController::viewWillAppear(animated);
  // A stage change alone keeps the category, so both tell whether the list is still the right one.
  if (ZelvoUserDefaults::getSubjectCategory() == currentCategory_ &&
      Stage::defaultStage().getCurrentStageString() == currentStage_) {
    return;
  }
  // From here the category or stage differs from the last build. The first subject is made current
  // below, since that is the one buildMenus marks with the sign.
  buildMenus();
  menusTableView_->reloadData();
  // With no subjects the stored course and the drawer's title stay as they were.
  if (menus_.empty()) return;
  const std::int64_t first = platform::integerValue(platform::fieldOf(menus_.front(), "id"));
  ZelvoUserDefaults::setCurrentCourse(first);
  ZelvoUserDefaults::setCurrentSubjectById(0);
  showTitleOfCourse(first);
}

std::int64_t HomeControllerLeftMenuViewController::tableViewNumberOfRowsInSection(platform::UITableView&,
                                                                                  std::int64_t) {
  // One row more than there are subjects, for the empty cell at the top: five subjects give six
  // rows.
  return static_cast<std::int64_t>(menus_.size()) + 1;
}

double HomeControllerLeftMenuViewController::tableViewHeightForRowAtIndexPath(platform::UITableView&,
                                                                              const platform::NSIndexPath& indexPath) {
  // The empty cell's height is asked of a temporary one, so this needs nothing from the table.
  return indexPath.row == 0 ? CommonEmptyCell().getCellHeight() : kRowHeight;
}

std::shared_ptr<platform::UITableViewCell> HomeControllerLeftMenuViewController::tableViewCellForRowAtIndexPath(
    platform::UITableView& tableView, const platform::NSIndexPath& indexPath) {
  if (indexPath.row == 0) return dequeueCell<CommonEmptyCell>(tableView);
  // Row 1 is the first subject. A row past the list makes at() throw instead of reading beyond the
  // end.
  const json& entry = menus_.at(static_cast<std::size_t>(indexPath.row - 1));
  auto cell = dequeueCell<HomeControllerMenuSubjectCell>(tableView);
  cell->title()->setText(platform::stringValue(platform::fieldOf(entry, "title")).value_or(""));
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  // Only a literal false shows the sign; a value of another kind counts as hidden.
  const bool hidden = platform::fieldOf(entry, "current_sign_hidden") != false;
  cell->currentSign()->setHidden(hidden);
  const std::string icon = platform::stringValue(platform::fieldOf(entry, "icon")).value_or("");
  // The current subject also takes the "_pr" picture, so the icon and the sign change together.
  cell->icon()->setImage(platform::UIImage::imageNamed(hidden ? icon : icon + "_pr"));
  return cell;
}

void HomeControllerLeftMenuViewController::tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                                                            const platform::NSIndexPath& indexPath) {
  // Lets through the subject rows alone: with three subjects these are rows 1 to 3, and the empty
  // row 0 does nothing.
  if (indexPath.row < 1 || indexPath.row > static_cast<std::int64_t>(menus_.size())) return;
  const auto entry = static_cast<std::size_t>(indexPath.row - 1);
  // The flags change before the reload, because the cells made by it read them.
  markCurrent(entry);
  tableView.reloadData();
  const std::int32_t course = platform::intValue(platform::fieldOf(menus_[entry], "id"));
  ZelvoUserDefaults::setCurrentCourse(course);
  ZelvoUserDefaults::setCurrentSubjectById(0);
  FavoriteProxy::defaultProxy().syncFromServer(course);
  showTitleOfCourse(course);
  if (auto d = drawer()) d->close();
}

void HomeControllerLeftMenuViewController::tableViewDidDeselectRowAtIndexPath(platform::UITableView& tableView,
                                                                              const platform::NSIndexPath& indexPath) {
  // The cast gives null for the empty row or when the table has no cell there. Only the cell on
  // screen changes; the flag in menus_ stays.
  auto cell = std::dynamic_pointer_cast<HomeControllerMenuSubjectCell>(tableView.cellForRowAtIndexPath(indexPath));
  if (cell) cell->currentSign()->setHidden(true);
}

void HomeControllerLeftMenuViewController::tableViewDidEndDisplayingCell(platform::UITableView& tableView,
                                                                         platform::UITableViewCell&,
                                                                         const platform::NSIndexPath&) {
  // Clears whatever row is selected, whichever cell has left the screen.
  if (auto selected = tableView.indexPathForSelectedRow()) tableView.deselectRowAtIndexPath(*selected, true);
}

// Takes an index into menus_, not a table row. One pass clears the old mark and sets the new one,
// so no two entries are current.
void HomeControllerLeftMenuViewController::markCurrent(std::size_t entry) {
  for (std::size_t i = 0; i < menus_.size(); ++i) menus_[i]["current_sign_hidden"] = i != entry;
}

void HomeControllerLeftMenuViewController::showTitleOfCourse(std::int64_t course) {
  auto d = drawer();
  // Without a drawer, a table entry or a first group that is an object, the old title stays. A
  // group that is there but has no text title sets an empty one.
  if (!d) return;
  const auto table = Stage::defaultStage().getCoursesAndSubjects();
  if (!table) return;
  auto entry = table->find(course);
  if (entry == table->end()) return;
  const json& first = platform::elementOf(platform::fieldOf(entry->second, "kemu_subject"), 0);
  if (!first.is_object()) return;
  d->navigationItem().setTitle(platform::stringValue(platform::fieldOf(first, "subject_title")).value_or(""));
}

void HomeControllerLeftMenuViewController::onBottomColumnClick(const json& data) {
  const json& index = platform::fieldOf(data, "index");
  switch (platform::intValue(index)) {
    case 0:
      pushViewController(ScreenClasses::make("CommunityController"));
      break;
    case 1:
      pushViewController(ScreenClasses::make("PersonalCenterController"));
      break;
    case 2:
      // Feedback is presented over the drawer, where the other two screens are pushed.
      if (auto d = drawer()) d->presentViewController(std::make_shared<platform::FeedbackViewController>(), true);
      platform::UIApplication::sharedApplication().setStatusBarStyle(platform::UIStatusBarStyle::Default, true);
      break;
    default:
      break;
  }
  if (auto d = drawer()) d->close();
}

}  // namespace zelvo
