/*
 * Runs the base list's own set-up first, then registers the profile cell on its table.
 */
#include "src/curriculum/screens/pre_setting_controller.h"

#include "src/controls/profile_controller_common_cell.h"

namespace zelvo {

void PreSettingController::viewDidLoad() {
  BaseRefreshableTableViewController::viewDidLoad();
  registerCell<ProfileControllerCommonCell>(*tableView());
}

}  // namespace zelvo
