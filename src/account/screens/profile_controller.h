#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image_picker_controller.h"
#include "platform/ui/table_view.h"
#include "src/controls/grid_layout_view.h"
#include "src/controls/roll_item.h"
#include "src/controls/round_button_bar.h"
#include "src/core/db/user_info_entity.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/frame/pre_setting_screen.h"

namespace zelvo {

// "个人信息": the signed-in user's avatar, nickname and gender, each changed on the server first
// and, once it takes the change, in the record, the stored record and the row. The avatar comes
// from six presets or a photo. In pre-setting mode a "完成" bar lets the user leave only once
// enough has been saved.
class ProfileController : public BaseThemableController,
                          public CrossControllerProtocol,
                          public platform::UITableViewDataSource,
                          public platform::UITableViewDelegate,
                          public GridLayoutViewDelegate,
                          public RoundButtonBarDelegate,
                          public platform::UIImagePickerControllerDelegate,
                          public PreSettingScreen {
 public:
  // Row styles.
  static constexpr std::int64_t kAvatarRow = 0;
  static constexpr std::int64_t kValueRow = 1;
  static constexpr std::int64_t kSpacerRow = 2;
  static constexpr std::int64_t kBindRow = 3;
  static constexpr double kSeparatorInset = 15;
  static constexpr double kFinishBarHeight = 44;
  static constexpr const char* kInfoPath = "/users/info";
  static constexpr const char* kPhotoFileName = "captured_image.png";
  static constexpr const char* kIncompleteMessage = "亲,资料必须填完整哦";

  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  std::vector<nlohmann::json>& datas() { return datas_; }
  // Read once, at load; nothing when the database could not be opened.
  const std::optional<UserInfoEntity>& currentUserInfo() const { return currentUserInfo_; }
  const std::vector<RollItem>& avatarItems() const { return avatarItems_; }
  // Phone, QQ, WeChat, Weibo.
  const std::array<bool, 4>& bindInfos() const { return bindInfos_; }
  // The avatar chooser while it is up or since it last was.
  const std::shared_ptr<GridLayoutView>& avatarGrid() const { return avatarGrid_; }
  const std::shared_ptr<RoundButtonBar>& finishBar() const { return finishBar_; }
  bool inPreSettingMode() const { return inPreSettingMode_; }
  void setInPreSettingMode(bool on) override { inPreSettingMode_ = on; }
  std::int64_t preSettingCount() const { return preSettingCount_; }

  bool shouldEnableRefreshControl() const { return false; }
  void viewDidLoad() override;
  void reloadThemableResource(ThemeRes& res) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;

  // The avatar chooser: a preset is uploaded at once; "相册" (0) and "拍照" (1) open the picker.
  void gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) override;
  void gridLayoutViewDidClickButtonAtPosition(GridLayoutView& grid, std::int64_t position) override;
  void imagePickerControllerDidFinishPickingMediaWithInfo(platform::UIImagePickerController& picker,
                                                          const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;

  // The gender list answers through receiveData, the nickname editor through handleData; both
  // end in receiveData.
  bool handleData(const nlohmann::json& data, const std::string& fromController) override;
  void receiveData(const nlohmann::json& data, const std::string& fromClass) override;

  // A tap on the binding icon of the index (0 phone, 1 QQ, 2 WeChat, 3 Weibo).
  void bindButtonClick(std::int64_t index);
  // "完成" of the pre-setting mode.
  void roundButtonBar(RoundButtonBar& bar, std::int64_t position) override;

 private:
  void buildRows();
  std::optional<std::string> subTitleAt(std::int64_t row) const;
  void showAvatarGrid();
  void openPicker(platform::UIImagePickerControllerSourceType source);
  void upload(const std::shared_ptr<const platform::UIImage>& image, const std::string& fileName, bool photo);
  void save(const std::string& tag, std::int64_t row, const std::string& chosen);
  void configure(platform::UITableViewCell& cell, std::int64_t row, std::int64_t style);
  void setSeparator(platform::UITableViewCell& cell, std::int64_t row, platform::UITableView& tableView) const;

  std::shared_ptr<platform::UITableView> tableView_;
  std::vector<nlohmann::json> datas_;
  std::optional<UserInfoEntity> currentUserInfo_;
  std::vector<RollItem> avatarItems_;
  std::array<bool, 4> bindInfos_{};
  std::shared_ptr<GridLayoutView> avatarGrid_;
  std::shared_ptr<RoundButtonBar> finishBar_;
  bool inPreSettingMode_ = false;
  std::int64_t preSettingCount_ = 0;
};

}  // namespace zelvo
