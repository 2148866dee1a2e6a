/*
 * Runs the plan page as a table of fixed rows and serves as data source and delegate of that
 * table, and as delegate of the share grid and the continue bar. The views are made in
 * viewDidLoad, and the layout pass places the decorative ones from the table's scroll offset. The
 * row numbers below tie together cell choice and taps, so they have to change together with the
 * row count.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/subscription.h"
#include "platform/graphics/image.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view.h"
#include "src/controls/arc_layer.h"
#include "src/controls/grid_layout_view.h"
#include "src/controls/round_button_bar.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The state of today's study plan: a ring with the share of competitors today's answers beat,
// the counts, the link to the plan setting and a share button. The exercise screen pushes it
// in exercise mode, which adds "继续刷题" to slide back to the items.
class PlanController : public BaseThemableController,
                       public RoundButtonBarDelegate,
                       public GridLayoutViewDelegate,
                       public platform::UITableViewDataSource,
                       public platform::UITableViewDelegate {
 public:
  // Rows 0, 2 and 4 carry content; 1 and 3 get the empty cell.
  static constexpr std::int64_t kRowCount = 5;
  static constexpr std::int64_t kHeaderRow = 0;
  static constexpr std::int64_t kPlanLinkRow = 2;
  static constexpr std::int64_t kStateRow = 4;
  // The backdrop's height at scroll offset zero; layout subtracts the offset from it.
  static constexpr double kHeaderHeight = 240;
  // The ripple offset in the source file comes from half of this, 87.5, so the two must change
  // together.
  static constexpr double kRippleSide = 175;

  static std::shared_ptr<PlanController> newInstance() { return BaseThemableController::newInstance<PlanController>(); }

  // Set by the opener before the page loads.
  bool inExerciseMode() const { return inExerciseMode_; }
  // Has no effect after viewDidLoad, where the bar is made or left out.
  void setInExerciseMode(bool inExerciseMode) { inExerciseMode_ = inExerciseMode; }

  // Null until viewDidLoad has run, like the backdrop and the ripple below.
  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  const std::shared_ptr<platform::UIView>& circularBackground() const { return circularBackground_; }
  const std::shared_ptr<ArcLayer>& rippleLayer() const { return rippleLayer_; }
  const std::shared_ptr<platform::UIView>& rippleView() const { return rippleView_; }
  // Stays null outside exercise mode.
  const std::shared_ptr<RoundButtonBar>& continueBar() const { return continueBar_; }
  // Null before the header row is first built and again once its label is gone.
  std::shared_ptr<platform::UILabel> totalPercentageLabel() const { return totalPercentageLabel_.lock(); }
  // Null until the first tap on the share button; each further tap replaces it.
  const std::shared_ptr<const platform::UIImage>& shareImageCache() const { return shareImageCache_; }
  const std::shared_ptr<GridLayoutView>& sharePanel() const { return sharePanel_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void reloadThemableResource(ThemeRes& res) override;
  bool handleData(const nlohmann::json& data, const std::string& fromController) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override {
    // The same for every section.
    return kRowCount;
  }
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;

  void settingPlanButtonClick();
  void shareButtonClick();
  void gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) override;
  // Slides the page out to the left, then dismisses it.
  void roundButtonBar(RoundButtonBar& bar, std::int64_t position) override;

 private:
  void contentOffsetChanged();
  void startRipple();

  bool inExerciseMode_ = false;
  std::shared_ptr<platform::UITableView> tableView_;
  std::shared_ptr<platform::UIView> circularBackground_;
  std::shared_ptr<ArcLayer> rippleLayer_;
  std::shared_ptr<platform::UIView> rippleView_;
  std::shared_ptr<RoundButtonBar> continueBar_;
  // Weak because the label belongs to the header cell; it is set again each time that row is
  // built.
  std::weak_ptr<platform::UILabel> totalPercentageLabel_;
  // Kept as a member because the target is picked later, after the share panel has opened.
  std::shared_ptr<const platform::UIImage> shareImageCache_;
  std::shared_ptr<GridLayoutView> sharePanel_;
  // Active from viewWillAppear to viewWillDisappear.
  platform::Subscription offsetObservation_;
};

}  // namespace zelvo
