#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "src/controls/control_container.h"
#include "src/controls/list_selector_dialog.h"
#include "src/controls/touch_pass_through_view.h"
#include "src/curriculum/screens/first_config_content_view.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/outside/lbs_delegate.h"

namespace zelvo {

// The first-run configuration of a new account: the student swipes a strip of two avatars
// (senior, junior) to choose the stage, fills that stage's rows (exam year, province and, in
// senior school, the stream) through the list selector dialog, and starts. Starting stores the
// stage, sends the study target and shows the main tabs at once; only a confirmed reply stores
// the user record. The province is pre-filled from the located city.
class ZVFirstConfigController : public BaseThemableController,
                                public platform::UIScrollViewDelegate,
                                public FirstConfigContentViewDelegate,
                                public ControlContainerDelegate,
                                public LBSDelegate,
                                public ListSelectorDialogDelegate {
 public:
  static constexpr std::uint32_t kEnabledColor = 0xFFFFCC00;
  static constexpr std::uint32_t kDisabledColor = 0xFFD3D3D3;

  // The screen with its views built, as its interface file gives them.
  static std::shared_ptr<ZVFirstConfigController> newInstance();
  ZVFirstConfigController();

  std::shared_ptr<platform::UIScrollView> avatarScrollView() const { return avatarScrollView_.lock(); }
  std::shared_ptr<TouchPassThroughView> touchPass() const { return touchPass_.lock(); }
  std::shared_ptr<platform::UIScrollView> contentScrollView() const { return contentScrollView_.lock(); }
  std::shared_ptr<ControlContainer> startStudyButton() const { return startStudyButton_.lock(); }
  // The three layout constants of the interface file.
  double touchPassHeightConstraint() const { return touchPassHeight_; }
  double avatarScrollViewHeightConstraint() const { return avatarHeight_; }
  double avatarScrollViewWidthConstraint() const { return avatarWidth_; }

  const std::vector<std::shared_ptr<platform::UILabel>>& avatarNameLabels() const { return avatarNameLabels_; }
  const std::vector<std::shared_ptr<platform::UIImageView>>& avatarImages() const { return avatarImages_; }
  const std::vector<std::shared_ptr<platform::UIView>>& avatarContainers() const { return avatarContainers_; }
  const std::vector<std::shared_ptr<FirstConfigContentView>>& contentViews() const { return contentViews_; }
  bool isLocationSelected() const { return isLocationSelected_; }
  bool studyStartedButtonEnabled() const { return studyStartedButtonEnabled_; }
  const std::shared_ptr<ListSelectorDialog>& selectorDialog() const { return selectorDialog_; }
  std::int32_t recordLastContentViewPosition() const { return recordLastContentViewPosition_; }
  std::int32_t recordSelectedSubjectCategory() const { return recordSelectedSubjectCategory_; }

  void setStartStudyButtonEnable(bool enabled);

  bool shouldHideNavigationBar() const override { return true; }
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // The page stays the brand colour the white stage names stand on, where the base screen would
  // paint it the theme's page colour.
  void reloadThemableResource(ThemeRes& res) override;

  void firstConfig(FirstConfigContentView& view, std::int32_t position) override;
  void listSelectorDialog(ListSelectorDialog& dialog, std::int32_t position) override;
  void locationManagerDidCalculateGeoInfo(platform::CLLocationManager* manager,
                                          const std::shared_ptr<const platform::CLPlacemark>& place) override;
  // The start button.
  void controlContainerDidClick(ControlContainer& control) override;

  void scrollViewWillBeginDragging(platform::UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(platform::UIScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(platform::UIScrollView& scrollView) override;

 private:
  void buildViews();
  void applyConstraints();
  void buildPages(double avatarSide);
  // The page whose centre the strip shows; may lie outside the pages mid-swipe.
  static std::int64_t pageOf(const platform::UIScrollView& strip);
  void updateStartButtonForPage(std::int64_t page);
  void start();

  std::weak_ptr<platform::UIScrollView> avatarScrollView_;
  std::weak_ptr<TouchPassThroughView> touchPass_;
  std::weak_ptr<platform::UIScrollView> contentScrollView_;
  std::weak_ptr<ControlContainer> startStudyButton_;
  double touchPassHeight_ = 0;
  double avatarHeight_ = 0;
  double avatarWidth_ = 0;

  std::vector<nlohmann::json> pages_;
  std::vector<std::shared_ptr<platform::UILabel>> avatarNameLabels_;
  std::vector<std::shared_ptr<platform::UIImageView>> avatarImages_;
  std::vector<std::shared_ptr<platform::UIView>> avatarContainers_;
  std::vector<std::shared_ptr<FirstConfigContentView>> contentViews_;
  bool isLocationSelected_ = false;
  bool studyStartedButtonEnabled_ = false;
  std::shared_ptr<ListSelectorDialog> selectorDialog_;
  std::weak_ptr<FirstConfigContentView> recordLastContentView_;
  std::int32_t recordLastContentViewPosition_ = -1;
  std::int32_t recordSelectedSubjectCategory_ = 2;
  // Set while one strip moves the other, whose scroll must not move the first back.
  bool followingStrip_ = false;
};

}  // namespace zelvo
