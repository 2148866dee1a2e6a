#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/table_view.h"
#include "src/core/db/user_info_entity.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// "学习信息": the signed-in user's study setup as one list (stage, exam year, province, school
// and, in senior school, the stream and the textbooks, with the study plan on top). A row opens
// its picker; an answer is saved to the server at once and, once confirmed, into the record, the
// stored record and the row. A change of stage stays local (a senior year beyond reach is pulled
// back and saved), and leaving the screen after one rebuilds the tabs.
class StudyInfoController : public BaseThemableController,
                            public platform::UITableViewDataSource,
                            public platform::UITableViewDelegate,
                            public platform::UIAlertViewDelegate {
 public:
  static constexpr std::int64_t kProvinceAlertTag = 11111;
  static constexpr double kSeparatorInset = 15;

  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  std::vector<nlohmann::json>& datas() { return datas_; }
  // Nothing when no record could be read; the rows then show an empty one.
  const std::optional<UserInfoEntity>& currentUserInfo() const { return currentUserInfo_; }
  const std::vector<nlohmann::json>& cachedProvinceList() const { return cachedProvinceList_; }
  const nlohmann::json& cachedData() const { return cachedData_; }
  bool didChangeTab() const { return didChangeTab_; }
  std::int64_t currentTabType() const { return currentTabType_; }
  bool shouldperformTabChange() const { return shouldperformTabChange_; }

  bool shouldEnableRefreshControl() const { return false; }
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void reloadThemableResource(ThemeRes& res) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;

  // A picker's answer {"tag": the row's title, "position": its row, "selected"}; true when it had
  // a tag.
  bool handleData(const nlohmann::json& data, const std::string& fromController) override;
  void alertViewClickedButtonAtIndex(platform::UIAlertView& alertView, std::int64_t buttonIndex) override;

 private:
  using RecordChange = std::function<void(UserInfoEntity&)>;

  void buildRows();
  std::optional<std::string> subTitleAt(std::int64_t row) const;
  void setSubTitle(std::int64_t row, const std::string& text);
  std::shared_ptr<platform::UIViewController> screenForRow(const std::string& title, std::int64_t row,
                                                           const std::optional<std::string>& current);
  void changeStage(const std::string& chosen);
  void pullBackTargetYear(std::int64_t year);
  void answerProvince(const std::string& chosen, std::int64_t row);
  void answerStream(const std::string& chosen, const std::optional<std::string>& current, std::int64_t row);
  // Sends one save under the progress overlay; a confirmed reply makes the change on the record,
  // stores it and shows the chosen text in the row.
  // A record that could not be read takes no change and is not stored; `confirmed` runs anyway.
  void save(const std::string& path, nlohmann::json params, std::int64_t row, std::string chosen, RecordChange change,
            std::function<void()> confirmed = nullptr);
  void storeRecord();

  std::shared_ptr<platform::UITableView> tableView_;
  std::vector<nlohmann::json> datas_;
  std::optional<UserInfoEntity> currentUserInfo_;
  std::vector<nlohmann::json> cachedProvinceList_;
  nlohmann::json cachedData_;
  bool didChangeTab_ = false;
  std::int64_t currentTabType_ = 0;
  bool shouldperformTabChange_ = false;
};

}  // namespace zelvo
