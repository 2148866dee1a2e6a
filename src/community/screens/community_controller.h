#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/subscription.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "src/community/screens/community_list_controller.h"
#include "src/controls/study_roll_down.h"
#include "src/controls/title_page_control.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/user_data_proxy.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// The community home: the featured, latest and unsolved problems of the stage on three pages
// that a strip or a swipe picks, narrowed to one subject by the menu under the title. A page
// loads when the user lands on it and its list last loaded with another subject or stage. The
// left button opens the forum trace, the right one the raise-question form with the subject.
class CommunityController : public BaseThemableController,
                            public TitlePageControlDelegate,
                            public platform::UIScrollViewDelegate,
                            public StudyRollDownDelegate,
                            public UserDataDelegate {
 public:
  enum Page : std::int32_t { HotPage = 0, NewestPage = 1, UnfinishedPage = 2 };
  static constexpr std::int32_t kPageCount = 3;
  static constexpr std::int32_t kAllKemu = -1;
  // A subject mark that matches no filter, so the list loads on the next landing.
  static constexpr std::int32_t kMustReload = -2;
  static constexpr double kStripHeight = 43;
  static constexpr double kRefetchDelay = 1;
  static constexpr double kNewestFetchDelay = 1;
  // A pull of the first page to the right past this closes the screen.
  static constexpr double kClosingPull = 60;
  static constexpr std::uint32_t kListTint = 0xFF0099FE;
  static constexpr const char* kAllTitle = "全部";

  std::int32_t currentKemuInt() const { return currentKemuInt_; }
  const std::string& cachedKemuTitle() const { return cachedKemuTitle_; }
  std::int32_t hotestKemuInt() const { return kemuMarks_[HotPage]; }
  std::int32_t newestKemuInt() const { return kemuMarks_[NewestPage]; }
  std::int32_t unfinishedKemuInt() const { return kemuMarks_[UnfinishedPage]; }
  std::int32_t currentStage() const { return currentStage_; }
  const std::shared_ptr<StudyRollDown>& studyRollDown() const { return studyRollDown_; }
  const std::shared_ptr<platform::UIView>& customTitleView() const { return titleView_; }
  const std::shared_ptr<platform::UILabel>& titleViewTitle() const { return titleViewTitle_; }
  const std::shared_ptr<platform::UIImageView>& titleViewImage() const { return titleViewImage_; }
  const std::shared_ptr<TitlePageControl>& titlePageControl() const { return titlePageControl_; }
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<CommunityListController>& hotListController() const { return lists_[HotPage]; }
  const std::shared_ptr<CommunityListController>& newestListController() const { return lists_[NewestPage]; }
  const std::shared_ptr<CommunityListController>& unFinishListController() const { return lists_[UnfinishedPage]; }

  // The page under the middle of the paging view; nothing outside the three.
  std::optional<std::int32_t> currentPageIndex() const;
  // The current page's query without "cursor_id", with "tag" for any subject but all; nothing
  // when no page is current.
  std::optional<nlohmann::json> getCurrentParams(std::int32_t kemu) const;
  std::shared_ptr<CommunityListController> getCurrentListController() const;
  bool currentListControllerNeedRefetch() const;
  // A list that is neither the latest nor the unsolved one counts as the featured one.
  void setKemuInt(std::int32_t kemu, const CommunityListController* controller);
  // Gives the list a routine that asks with these parameters, and refreshes it a second later.
  void reFetchingCommunityListForController(const std::shared_ptr<CommunityListController>& controller,
                                            const nlohmann::json& params);

  void titleClick(UIDataGestureRecognizer& recognizer);
  void studyRollDown(StudyRollDown& rollDown, std::int32_t position) override;
  void leftBarButtonClick();
  void rightBarButtonClick();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void reloadThemableResource(ThemeRes& res) override;

  void titlePageControl(TitlePageControl& control, std::int64_t position) override;
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(platform::UIScrollView& scrollView) override { refetchCurrentIfNeeded(); }
  void scrollViewDidEndScrollingAnimation(platform::UIScrollView& scrollView) override { refetchCurrentIfNeeded(); }
  // Changes of stage are picked up when the screen appears.
  void userDataDidChange(const nlohmann::json& change) override {}

 private:
  // community_controller.cpp
  void makeTitlePageControl();
  void makeScrollView();
  void makeLists();
  void makeNavigationItems();
  void refetchCurrentIfNeeded();
  // The current page's list with its paging state cleared, asked again for the subject.
  void refetchCurrentFromStart(std::int32_t kemu);
  void refetchCurrent(std::int32_t kemu);
  void resetKemuMarks();
  std::int32_t pageOf(const CommunityListController* controller) const;

  // community_controller_fetch.cpp
  CommunityListController::FetchDataBlock initialFetchBlock(Page page);
  static nlohmann::json pageParams(Page page, std::int32_t kemu, std::int64_t amount);

  // community_controller_title.cpp
  void makeTitleView();
  void showTitle(const std::string& title);
  // The subjects of the stage as the undivided category lists them: numbers and menu names.
  std::vector<std::pair<std::int64_t, std::string>> menuSubjects() const;

  std::int32_t currentKemuInt_ = kAllKemu;
  std::string cachedKemuTitle_ = kAllTitle;
  std::array<std::int32_t, kPageCount> kemuMarks_{kMustReload, kMustReload, kMustReload};
  std::int32_t currentStage_ = 0;
  std::shared_ptr<StudyRollDown> studyRollDown_;
  std::shared_ptr<platform::UIView> titleView_;
  std::shared_ptr<platform::UILabel> titleViewTitle_;
  std::shared_ptr<platform::UIImageView> titleViewImage_;
  std::shared_ptr<TitlePageControl> titlePageControl_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  std::array<std::shared_ptr<CommunityListController>, kPageCount> lists_;
  platform::Subscription titleObservation_;
  // Set once the pull past the first page has closed the screen; the scrolls that follow it
  // must not close another.
  bool closing_ = false;
};

}  // namespace zelvo
