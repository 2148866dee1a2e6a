#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/table_view.h"
#include "platform/ui/view_controller_transitioning.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The list picker: a full screen of choice rows ({"style": 2, "title"}; 0 spacer, 1 text with
// "subtitle") that hands the tapped choice back to its opener as {"tag", "position", "selected"}
// and closes. The row whose title equals previousSelected is checked. The opener sets the rows,
// tag, position, title and current answer before opening it; pushed (mode 0) it wraps the rows in
// two spacers, presented (mode 1) it grows in with its own transition.
class ListSelectorController : public BaseThemableController,
                               public platform::UITableViewDataSource,
                               public platform::UITableViewDelegate,
                               public platform::UIViewControllerTransitioningDelegate {
 public:
  static constexpr double kChoiceSeparatorInset = 15;

  std::vector<nlohmann::json>& datas() { return datas_; }
  void setDatas(std::vector<nlohmann::json> rows) { datas_ = std::move(rows); }
  const std::optional<std::string>& tag() const { return tag_; }
  void setTag(std::optional<std::string> tag) { tag_ = std::move(tag); }
  std::int64_t position() const { return position_; }
  void setPosition(std::int64_t position) { position_ = position; }
  const std::optional<std::string>& previousSelected() const { return previousSelected_; }
  void setPreviousSelected(std::optional<std::string> selected) { previousSelected_ = std::move(selected); }
  std::int32_t presentingMode() const { return presentingMode_; }
  void setPresentingMode(std::int32_t mode) { presentingMode_ = mode; }
  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  void setTableView(std::shared_ptr<platform::UITableView> table) { tableView_ = std::move(table); }

  virtual bool shouldEnableRefreshControl() const { return false; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;

  std::shared_ptr<platform::UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
      platform::UIViewController& presented, platform::UIViewController& presenting,
      platform::UIViewController& source) override;
  std::shared_ptr<platform::UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
      platform::UIViewController& dismissed) override;

 private:
  std::int64_t styleOf(std::int64_t row) const;
  void setSeparator(platform::UITableViewCell& cell, std::int64_t row, platform::UITableView& tableView) const;

  std::shared_ptr<platform::UITableView> tableView_;
  std::vector<nlohmann::json> datas_;
  std::optional<std::string> tag_;
  std::int64_t position_ = 0;
  std::optional<std::string> previousSelected_;
  std::int32_t presentingMode_ = 0;
  // The spacers go in once: a swipe back that is given up shows the screen again.
  bool spacersAdded_ = false;
};

}  // namespace zelvo
