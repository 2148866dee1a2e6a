#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/ui/table_view.h"
#include "src/controls/control_container.h"
#include "src/controls/list_selector_dialog.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The study tab's textbook page: one row per subject of the current stage, tinted in the
// subject's colour with its chosen textbook ("请设置" while none is), a closing note, and a
// "完成设置" bar that closes the page. A row opens the list selector dialog with the subject's
// textbooks; a new choice is stored with the server told and announced under key 4.
class FirstConfigMaterialController : public BaseThemableController,
                                      public platform::UITableViewDataSource,
                                      public platform::UITableViewDelegate,
                                      public ListSelectorDialogDelegate,
                                      public ControlContainerDelegate {
 public:
  static constexpr double kRowHeight = 44;
  static constexpr double kBottomBarHeight = 68;
  static constexpr double kSubjectSeparatorInset = 12;

  FirstConfigMaterialController();

  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  void setTableView(std::shared_ptr<platform::UITableView> table) { tableView_ = std::move(table); }
  std::vector<nlohmann::json>& datas() { return datas_; }
  void setDatas(std::vector<nlohmann::json> rows) { datas_ = std::move(rows); }
  const std::map<std::int32_t, std::uint32_t>& kemuColors() const { return kemuColors_; }
  const std::shared_ptr<ListSelectorDialog>& listSelectorDialog() const { return listSelectorDialog_; }
  std::int32_t clickedPosition() const { return clickedPosition_; }
  const std::shared_ptr<platform::UIView>& bottomBarBackground() const { return bottomBarBackground_; }
  const std::shared_ptr<ControlContainer>& bottomBarButton() const { return bottomBarButton_; }

  void viewDidLoad() override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView&, const platform::NSIndexPath&) override {
    return kRowHeight;
  }
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;

  void listSelectorDialog(ListSelectorDialog& dialog, std::int32_t position) override;
  // The "完成设置" button.
  void controlContainerDidClick(ControlContainer& control) override;

 private:
  void buildBottomBar(const platform::CGRect& page);
  void buildRows();

  std::shared_ptr<platform::UITableView> tableView_;
  std::vector<nlohmann::json> datas_;
  std::map<std::int32_t, std::uint32_t> kemuColors_;
  std::shared_ptr<ListSelectorDialog> listSelectorDialog_;
  std::int32_t clickedPosition_ = 0;
  std::shared_ptr<platform::UIView> bottomBarBackground_;
  std::shared_ptr<ControlContainer> bottomBarButton_;
};

}  // namespace zelvo
