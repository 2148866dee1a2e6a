#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/subscription.h"
#include "platform/graphics/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/table_view.h"
#include "src/account/screens/personal_center_header_cell.h"
#include "src/controls/control_container.h"
#include "src/controls/hint_view.h"
#include "src/core/model/user_data_proxy.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/controls/personal_center_common_cell.h"

namespace zelvo {

// Posted when a social login changed who is signed in.
inline constexpr const char* kLoginInfoChangedNotification = "notificationLoginInfoChanged";

// The "我的" tab: the user's header (round avatar, nickname, code) over a blurred backdrop made
// from the avatar, rows that open the user's screens (with the unread badge on "系统通知"), and
// a day/night switch in the top right corner. It writes nothing but its coach-mark flag and the
// theme mode.
class PersonalCenterController : public BaseThemableController,
                                 public UserDataDelegate,
                                 public ControlContainerDelegate,
                                 public platform::UITableViewDataSource,
                                 public platform::UITableViewDelegate {
 public:
  static constexpr const char* kFirstVisitKey = "first_visit_personal_center";
  static constexpr std::int64_t kHeaderStyle = 20;
  static constexpr std::int64_t kIconStyle = 5;
  static constexpr std::int64_t kSpacerStyle = 6;
  static constexpr double kHeaderHeight = PersonalCenterHeaderCell::kHeight;

  bool shouldHideNavigationBar() const override { return true; }

  const std::vector<nlohmann::json>& datas() const { return datas_; }
  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  const std::shared_ptr<PersonalCenterHeaderCell>& headerCell() const { return headerCell_; }
  const std::shared_ptr<platform::UIImageView>& headerBackgroundImage() const { return headerBackgroundImage_; }
  const std::shared_ptr<ControlContainer>& themeButtonContainer() const { return themeButtonContainer_; }
  const std::shared_ptr<platform::UIImageView>& themeButtonImage() const { return themeButtonImage_; }
  const std::shared_ptr<HintView>& hintView() const { return hintView_; }
  bool shouldRefreshAvatar() const { return shouldRefreshAvatar_; }
  const std::shared_ptr<const platform::UIImage>& cachedAvatarImage() const { return cachedAvatarImage_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void reloadThemableResource(ThemeRes& res) override;

  // Rebuilds the header texts and the rows and reloads the list.
  void refreshAllData();
  // "state_change" refreshes at once, "wipeData" at the next appearance.
  bool handleData(const nlohmann::json& data, const std::string& fromController) override;
  void loginInfoDidChanged();
  void userDataDidChange(const nlohmann::json& change) override;
  void controlContainerDidClick(ControlContainer& container) override;
  // Opens what a row of that title opens, also the titles no row has ("泽沃君面授", "排行榜",
  // "论坛足迹", "调试").
  void openRow(const std::string& title);

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override {
    return static_cast<std::int64_t>(datas_.size());
  }
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;

  // The three pictures of the header; nothing without a picture to draw or a context to draw in.
  // The avatar inside a disc with a thin ring, 94 points square.
  static std::shared_ptr<const platform::UIImage> createHeaderImageFromImage(const platform::UIImage& image);
  // The picture laid into the theme's tint, as wide as the screen.
  static std::shared_ptr<const platform::UIImage> createBlendAvatarBackgroundFromImage(const platform::UIImage& image);
  // The blended picture centred on the brand colour and blurred.
  static std::shared_ptr<const platform::UIImage> createBackgroundImageFromImage(const platform::UIImage& image);

 private:
  void makeTableView();
  void makeThemeButton();
  void showAvatar(const std::shared_ptr<const platform::UIImage>& picture);
  void downloadAvatar(const std::string& address);
  void layoutHeaderBackground();
  void showBadge(PersonalCenterCommonCell& cell) const;
  void applySeparator(platform::UITableViewCell& cell, std::int64_t row) const;
  void presentFeedback();
  void showHintIfFirstVisit();

  std::vector<nlohmann::json> datas_;
  std::shared_ptr<platform::UITableView> tableView_;
  std::shared_ptr<PersonalCenterHeaderCell> headerCell_;
  std::shared_ptr<platform::UIImageView> headerBackgroundImage_;
  bool shouldRefreshAvatar_ = true;
  std::shared_ptr<const platform::UIImage> cachedAvatarImage_;
  std::shared_ptr<ControlContainer> themeButtonContainer_;
  std::shared_ptr<platform::UIImageView> themeButtonImage_;
  std::shared_ptr<HintView> hintView_;
  std::weak_ptr<platform::UITableViewCell> recordedCell_;
  platform::Subscription loginObservation_;
  platform::Subscription offsetObservation_;
};

}  // namespace zelvo
