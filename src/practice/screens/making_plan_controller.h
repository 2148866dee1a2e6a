/*
 * Declares the controller that serves as data source and delegate of a one-row table and as
 * delegate of the slider and the button bar. It owns those three views through shared pointers and
 * only watches the cell, which belongs to the table. Slider moves and button presses come in
 * through the delegate methods, and the switch through a handler attached when the cell is made.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/table_view.h"
#include "src/controls/round_button_bar.h"
#include "src/controls/se_filter_control.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/practice/screens/make_plan_cell.h"

namespace zelvo {

// The plan setting: the daily target on a five-stop slider and the 12:30 reminder switch. The
// confirm button stores the target and hands {"planTargetCount"} back to the opener.
class MakingPlanController : public BaseThemableController,
                             public SEFilterControlDelegate,
                             public RoundButtonBarDelegate,
                             public platform::UITableViewDataSource,
                             public platform::UITableViewDelegate {
 public:
  // The target that stands for no limit, shown "∞".
  static constexpr std::int64_t kUnlimitedTarget = 1000000;
  // Must agree with the height the cell gives itself in its constructor, also 431; the two
  // constants are separate, so change them together.
  static constexpr double kRowHeight = 431;

  static std::shared_ptr<MakingPlanController> newInstance() {
    return BaseThemableController::newInstance<MakingPlanController>();
  }

  // This and the next two accessors return null until viewDidLoad has created the views.
  const std::shared_ptr<SEFilterControl>& filterControl() const { return filterControl_; }
  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  const std::shared_ptr<RoundButtonBar>& buttonBar() const { return buttonBar_; }
  // Null before the table has asked for its row and after the cell is destroyed, so callers test
  // it first.
  std::shared_ptr<MakePlanCell> currentCell() const { return currentCell_.lock(); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override {
    return 1;
  }
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override {
    return kRowHeight;
  }

  void filterControlDidSelectIndexAt(std::int64_t index) override;
  void roundButtonBar(RoundButtonBar& bar, std::int64_t position) override;
  void planNotificationSwitch(platform::UISwitch& sender);

 private:
  std::shared_ptr<SEFilterControl> filterControl_;
  std::shared_ptr<platform::UITableView> tableView_;
  std::shared_ptr<RoundButtonBar> buttonBar_;
  // Set by the cell callback to the latest cell, so that slider moves can update the figure
  // without reloading the table.
  std::weak_ptr<MakePlanCell> currentCell_;
};

}  // namespace zelvo
