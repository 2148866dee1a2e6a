/*
 * Declares a screen that serves as data source and delegate of its own table and also receives the
 * callbacks of the alert, the share grid and the logout container. The row list, filled in
 * viewDidLoad, is the shared state behind the row count, cells, heights, separators and taps, so a
 * change to it needs a table reload.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/table_view.h"
#include "src/controls/control_container.h"
#include "src/controls/grid_layout_view.h"
#include "src/controls/zv_switch.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// "设置": the automatic night switch with its note, rating the app, telling classmates, the
// about screen and the logout button, which after a confirmation wipes the local account and
// returns the app to the login page.
class SettingsController : public BaseThemableController,
                           public platform::UIAlertViewDelegate,
                           public GridLayoutViewDelegate,
                           public ControlContainerDelegate,
                           public platform::UITableViewDataSource,
                           public platform::UITableViewDelegate {
 public:
  // This text is both the row's visible title and the key by which the switch is recognised, so
  // both uses must share it.
  static constexpr const char* kAutoSwitchTitle = "自动关灯";
  // Row styles must stay outside 0 to 3, which the arrow cell takes first.
  static constexpr std::int64_t kSpacerStyle = 6;
  static constexpr std::int64_t kTextStyle = 7;
  static constexpr std::int64_t kLogoutStyle = 12;
  static constexpr std::int32_t kShareGridStyle = 3;

  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  const std::vector<nlohmann::json>& datas() const { return datas_; }
  const std::shared_ptr<GridLayoutView>& sharePanel() const { return sharePanel_; }

  void viewDidLoad() override;
  // It uses the table directly, so viewDidLoad must have run before.
  void reloadThemableResource(ThemeRes& res) override;

  // The section is ignored because the table has a single list of rows.
  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override {
    return static_cast<std::int64_t>(datas_.size());
  }
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;

  // It stores the new state only for the automatic night switch and ignores switches with other
  // titles.
  void cellSwitchCheck(ZVSwitch& toggle);
  void controlContainerDidClick(ControlContainer& container) override;
  void logoutButtonClick();
  void alertViewDidDismissWithButtonIndex(platform::UIAlertView& alertView, std::int64_t buttonIndex) override;
  void gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) override;

 private:
  // The row must be a valid index into datas_; the cell's own style and the next row's style
  // decide the line.
  void applySeparator(platform::UITableViewCell& cell, std::int64_t row) const;
  void showSharePanel();
  void openAbout();

  std::shared_ptr<platform::UITableView> tableView_;
  std::vector<nlohmann::json> datas_;
  // This is null until the share row is first tapped, and it keeps the last panel after that one
  // is dismissed.
  std::shared_ptr<GridLayoutView> sharePanel_;
};

}  // namespace zelvo
