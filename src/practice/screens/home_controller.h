#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/subscription.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "src/controls/circular_progress_bar_view.h"
#include "src/controls/due_roll_down.h"
#include "src/controls/grid_layout_view.h"
#include "src/controls/list_dialog_view.h"
#include "src/frame/base/base_theme_controller.h"

namespace zelvo {

class HomeControllerHeaderCell;

// The older home screen: the statistics and the daily question over a picture, the practice
// entries of the current course group (high-frequency items, selected long items, knowledge
// points), a subject and course-group menu under the title, and a card with an article or a
// light talk at the bottom. The chosen course and group are stored ("current_course",
// "current_subject"). Nothing opens this screen.
class HomeController : public BaseThemeController,
                       public platform::UITableViewDataSource,
                       public platform::UITableViewDelegate,
                       public CircularProgressBarDelegate,
                       public DueRollDownDelegate,
                       public GridLayoutViewDelegate,
                       public ListDialogViewDelegate {
 public:
  static constexpr double kHeaderPictureHeight = 277;
  static constexpr double kMenuItemHeight = 43;

  std::int32_t currentYear() const { return currentYear_; }
  std::int32_t preStage() const { return preStage_; }
  std::int32_t preCategory() const { return preCategory_; }
  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  // The entries shown, and those of the load.
  const std::vector<nlohmann::json>& datas() const { return datas_; }
  const std::vector<nlohmann::json>& entireDatas() const { return entireDatas_; }
  const std::shared_ptr<platform::UIImageView>& headerBackground() const { return headerBackground_; }
  const std::shared_ptr<platform::UIView>& titleView() const { return titleView_; }
  const std::shared_ptr<platform::UILabel>& titleViewTitle() const { return titleViewTitle_; }
  const std::shared_ptr<platform::UIImageView>& titleViewImage() const { return titleViewImage_; }
  const std::optional<nlohmann::json>& currentExerciseStats() const { return currentExerciseStats_; }
  const std::optional<nlohmann::json>& talks() const { return talks_; }
  // While the menu is open.
  const std::shared_ptr<DueRollDown>& rollDownWidget() const { return rollDownWidget_; }
  std::int64_t currentSelecteKemu() const { return currentSelecteKemu_; }
  std::int64_t currentKemuInt() const { return currentKemuInt_; }
  std::int64_t currentsubjectId() const { return currentsubjectId_; }
  const RollTreeItemList& rollItems() const { return rollItems_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void reloadThemeableResources() override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(platform::UITableView& tableView,
                                                                            const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidEndDisplayingCell(platform::UITableView& tableView, platform::UITableViewCell& cell,
                                     const platform::NSIndexPath& indexPath) override;

  void titleClick();
  void dailyQuestionClick();
  void footerContentClick();
  // The card's share; nothing on screen attaches it.
  void shareButtonClick();
  void menuButtonClick() {}
  const std::shared_ptr<GridLayoutView>& sharePanel() const { return sharePanel_; }
  void gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) override;

  void dueRollDownDidClickOnPrimaryItem(DueRollDown& rollDown, std::int32_t position) override;
  void dueRollDownDidClickOnSecondaryItem(DueRollDown& rollDown, std::int32_t position) override;
  void rollDownWillDismiss(DueRollDown& rollDown) override;
  // The menu is gone: a later disappearance has nothing to close.
  void rollDownDidDismiss(DueRollDown& rollDown) override;

  void listDialog(ListDialogView& dialog, std::int64_t position) override;
  void listDialogDidClickTitleButton(ListDialogView& dialog) override;
  bool implementsListDialogDidClickTitleButton() const override { return true; }
  void onProgress(double progress, double percentage) override;

  // The arrow's bobbing under the title, on its layer's "position.y".
  std::shared_ptr<platform::CAAnimation> createAnimationForTitleImage() const;

 private:
  std::int64_t entryCount() const { return static_cast<std::int64_t>(datas_.size()); }
  // A row's cell; one made only to be measured is not wired to the screen.
  std::shared_ptr<platform::UITableViewCell> makeCell(platform::UITableView& tableView,
                                                      const platform::NSIndexPath& indexPath, bool shown);
  // The stage's subject at the menu's index, and a course group of it (null when none).
  std::int64_t subjectAt(std::int64_t index) const;
  static nlohmann::json groupOf(std::int64_t subject, std::int64_t group);
  // The entries a stage and exam year show, before any hiding.
  static std::vector<nlohmann::json> entriesFor(std::int32_t stage, std::int32_t year);
  void showStats(HomeControllerHeaderCell& header);
  void drawHeaderPicture();
  void placeHeaderPicture();
  void titleChanged();
  void turnArrow(double from, double to);
  void openExercise(nlohmann::json params);
  nlohmann::json entryLaunch(std::int64_t subtype, std::int64_t tasktype) const;

  std::int32_t currentYear_ = 0;
  std::int32_t preStage_ = 0;
  std::int32_t preCategory_ = 0;
  std::shared_ptr<platform::UITableView> tableView_;
  std::vector<nlohmann::json> datas_;
  std::vector<nlohmann::json> entireDatas_;
  std::shared_ptr<platform::UIImageView> headerBackground_;
  std::shared_ptr<platform::UIView> titleView_;
  std::shared_ptr<platform::UILabel> titleViewTitle_;
  std::shared_ptr<platform::UIImageView> titleViewImage_;
  std::optional<nlohmann::json> currentExerciseStats_;
  std::shared_ptr<DueRollDown> rollDownWidget_;
  std::optional<nlohmann::json> talks_;
  std::shared_ptr<GridLayoutView> sharePanel_;
  std::int64_t currentSelecteKemu_ = 0;
  std::int64_t currentKemuInt_ = 0;
  std::int64_t currentsubjectId_ = 0;
  RollTreeItemList rollItems_;
  std::weak_ptr<HomeControllerHeaderCell> headerCell_;
  platform::Subscription offsetObservation_;
  platform::Subscription titleObservation_;
};

}  // namespace zelvo
