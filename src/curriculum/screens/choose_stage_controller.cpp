/*
 * Offers two school stages in a fixed table and passes the choice on to the profile screen. The
 * rows come from one constant list in which spacers and choices alternate. Drawing tells them
 * apart by row number, while selection looks for a "stage" value, so a change to the list has to
 * suit both.
 */
#include "src/curriculum/screens/choose_stage_controller.h"

#include <vector>

#include "platform/foundation/json_values.h"
#include "src/controls/common_cells.h"
#include "src/controls/list_cells.h"
#include "src/curriculum/stage.h"
#include "src/frame/pre_setting_screen.h"
#include "src/frame/screen_classes.h"

namespace zelvo {

using nlohmann::json;
using platform::NSIndexPath;
using platform::UITableView;

namespace {

// A spacer before each choice; a choice row names its text and stage.
const std::vector<json>& stageRows() {
  // Built on first use and shared afterwards. Even indexes hold empty objects and odd ones hold
  // choices, which the cell code relies on.
  static const std::vector<json> rows{
      json::object(), {{"title", "高中"}, {"stage", 1}}, json::object(), {{"title", "初中"}, {"stage", 0}}};
  return rows;
}

}  // namespace

void ChooseStageController::viewDidLoad() {
  BaseRefreshableTableViewController::viewDidLoad();
  registerCell<ListSelectorCommonCell>(*tableView());
  // Both kinds of cell have to be registered before the reload makes the table ask for them.
  registerCell<CommonEmptyCell>(*tableView());
  setDatas(stageRows());
  tableView()->reloadData();
}

std::shared_ptr<platform::UITableViewCell> ChooseStageController::tableViewNormalCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  // Rows 0 and 2 are spacers, and rows 1 and 3 show "高中" and "初中".
  if (indexPath.row % 2 == 0) return dequeueCell<CommonEmptyCell>(tableView);
  auto cell = dequeueCell<ListSelectorCommonCell>(tableView);
  cell->contentLabel()->setText(platform::stringValue(platform::fieldOf((*datas())[static_cast<std::size_t>(indexPath.row)], "title")));
  return cell;
}

void ChooseStageController::tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas()->size())) return;
  const json& row = (*datas())[static_cast<std::size_t>(indexPath.row)];
  // A spacer is an empty object, so a tap on it stops here and the stored stage stays.
  if (!row.contains("stage")) return;
  // Stored before the profile opens; leaving it undoes nothing.
  Stage::defaultStage().setCurrentZelvoStage(static_cast<std::int32_t>(platform::integerValue(platform::fieldOf(row, "stage"))));
  auto profile = ScreenClasses::make("ProfileController");
  // The mode is set before the screen is presented. A profile that does not implement
  // PreSettingScreen is still shown, without that mode.
  if (auto preSetting = std::dynamic_pointer_cast<PreSettingScreen>(profile)) preSetting->setInPreSettingMode(true);
  presentViewController(profile, true);
}

}  // namespace zelvo
