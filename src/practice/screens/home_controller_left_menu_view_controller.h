#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/side_drawer_controller.h"
#include "platform/ui/table_view.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/practice/screens/home_controller_menu_bottom_column.h"

namespace zelvo {

// The menu in a side drawer's left pane: the subjects of the current stage, one of them the
// current subject, over three buttons for the community, the personal centre and feedback.
// Choosing a subject makes it the current course, pulls its favourites and closes the drawer.
// The list is built again when it appears after the subject category or the stage changed.
class HomeControllerLeftMenuViewController : public BaseThemeController,
                                             public platform::SideDrawerChild,
                                             public platform::UITableViewDataSource,
                                             public platform::UITableViewDelegate {
 public:
  static constexpr std::uint32_t kBackgroundColor = 0xFF333333;
  static constexpr std::uint32_t kLineColor = 0xFF00B1F3;
  static constexpr double kTableWidth = 240;
  static constexpr double kRowHeight = 60;
  static constexpr double kColumnHeight = 40;

  const std::shared_ptr<platform::UITableView>& menusTableView() const { return menusTableView_; }
  const std::shared_ptr<platform::UIView>& bottomLayout() const { return bottomLayout_; }
  // {"id", "icon", "title", "current_sign_hidden"}, one per subject.
  const std::vector<nlohmann::json>& menus() const { return menus_; }
  const std::vector<std::shared_ptr<HomeControllerMenuBottomColumn>>& columnViews() const { return columnViews_; }
  std::int32_t currentCategory() const { return currentCategory_; }
  std::shared_ptr<platform::SideDrawerController> drawer() const { return drawer_.lock(); }
  void setDrawer(std::weak_ptr<platform::SideDrawerController> drawer) override { drawer_ = std::move(drawer); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;
  void tableViewDidDeselectRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void tableViewDidEndDisplayingCell(platform::UITableView& tableView, platform::UITableViewCell& cell,
                                     const platform::NSIndexPath& indexPath) override;

  // {"index": 0} the community, 1 the personal centre, 2 feedback; every index closes the drawer.
  void onBottomColumnClick(const nlohmann::json& data);

 private:
  void buildMenus();
  void buildBottomLayout();
  void buildTable();
  void markCurrent(std::size_t entry);
  // The drawer's title: the first course group of the subject.
  void showTitleOfCourse(std::int64_t course);

  std::shared_ptr<platform::UITableView> menusTableView_;
  std::shared_ptr<platform::UIView> bottomLayout_;
  std::vector<nlohmann::json> menus_;
  std::vector<std::shared_ptr<HomeControllerMenuBottomColumn>> columnViews_;
  std::int32_t currentCategory_ = 0;
  // The stage the list was built for, with the category.
  std::optional<std::string> currentStage_;
  std::weak_ptr<platform::SideDrawerController> drawer_;
};

}  // namespace zelvo
