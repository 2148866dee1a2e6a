/*
 * Drives a study screen built around one tree view, keeping a title bar, a sliding chapter strip
 * and a banner carousel in step with it. Switching to another mode builds a new tree; the tree
 * view then asks for its rows through the data-source methods and reports taps and scrolling
 * through the delegate methods. Scroll events move the strip, whose status, scale and position are
 * three fields that describe one state. Replies for the daily question and for the banners may
 * arrive in either order and share one array. Their handlers reload the tree view, so the requests
 * belong after it has been made.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/view.h"
#include "src/controls/animated_title_view.h"
#include "src/controls/control_container.h"
#include "src/controls/hint_view.h"
#include "src/controls/icon_dialog_view.h"
#include "src/controls/module_selector_view.h"
#include "src/controls/scroll_title_page_control.h"
#include "src/controls/study_roll_down.h"
#include "src/core/model/user_data_proxy.h"
#include "src/curriculum/tree_item.h"
#include "src/frame/base/base_themable_controller.h"

namespace zelvo {

// Forward declarations are enough here because the header holds these cells only through smart
// pointers. Code that calls into a cell has to include its own header.
class CommonStudyCell;
class StudyBannerCell;

// Study modes of the tab. Mode 3 is "no tree built yet", so that the next switch always builds.
enum StudyExerMode : std::int32_t {
  StudyExerModeTextbook = 0,
  StudyExerModeComprehensive = 1,
  StudyExerModeKnowledge = 2,
  StudyExerModeNone = 3,
};

// The study tab: the chosen subject as an expandable tree under the tab's own bar (study-mode
// button, subject title, notebook button) and, in textbook practice, a chapter strip that slides
// under the bar as the tree scrolls. The first row carries the banners and the daily question;
// leaves and group buttons open practice.
class StudyController : public BaseThemableController,
                        public platform::TreeViewDataSource,
                        public platform::TreeViewDelegate,
                        public ScrollTitlePageControlDelegate,
                        public StudyRollDownDelegate,
                        public ModuleSelectorDelegate,
                        public IconDialogViewDelegate,
                        public ControlContainerDelegate,
                        public UserDataDelegate {
 public:
  static constexpr const char* kKemuTitleKey = "zelvo_study_cache_kemu_title";
  static constexpr const char* kKemuStringKey = "zelvo_study_cace_kemu_string";
  static constexpr const char* kKemuIntKey = "zelvo_study_cache_kemu_int";
  static constexpr const char* kModuleTypeKey = "zelvo_study_cache_module_type";
  static constexpr const char* kFirstEnterKey = "first_time_enter_study_page";
  // Also the full travel of the strip: with a status bar of 20 it rests at y = 64 when shown and
  // at y = 20 when it is wholly under the bar.
  static constexpr double kStripHeight = 44;
  // Used when the strip is sent to a given scale. Steps that follow the scrolling set the frame
  // directly, without animation.
  static constexpr double kBarAnimationDuration = 0.2;
  static constexpr double kGuideDelay = 1;
  static constexpr double kDialogDelay = 1;
  static constexpr double kTextbookListDelay = 0.3;
  // Seconds handed to the carousel as its animation duration each time the banner row is made.
  static constexpr double kBannerInterval = 5;

  // The controller is handed out in a shared pointer. Requests and carousel blocks hold it weakly,
  // so a reply that comes after its release is dropped.
  static std::shared_ptr<StudyController> newInstance();
  // The icon of modes 0 to 2; nothing for any other value.
  static std::optional<std::string> getExerIconName(std::int32_t mode);

  // The controller draws a bar of its own, customizeNavigationBar_, in place of the one the frame
  // would show.
  bool shouldHideNavigationBar() const override { return true; }
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void reloadThemableResource(ThemeRes& res) override;

  // Forces a rebuild of the tree in the mode.
  void reconfigForExerMode(std::int32_t mode);
  // Builds the tree of the mode; the mode in force changes nothing but the strip.
  void switchExerMode(std::int32_t mode);

  void userDataDidChange(const nlohmann::json& change) override;
  void controlContainerDidClick(ControlContainer& container) override;
  void studyRollDown(StudyRollDown& rollDown, std::int32_t position) override;
  void studyRollDownDidDismiss(StudyRollDown& rollDown) override;
  void moduleSelector(ModuleSelectorView& selector, std::int32_t position) override;
  void iconDialogViewDidClickAtConfirmButton(IconDialogView& dialog) override;
  void iconDialogViewDidClickExtraButtonAtPosition(IconDialogView& dialog, std::int32_t position) override;
  void scrollTitlePageControl(ScrollTitlePageControl& control, const std::string& title,
                              std::int64_t index) override;

  // The tree's data source and delegate.
  std::int64_t treeViewNumberOfChildrenOfItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override;
  platform::TreeViewItem treeViewChildOfItem(platform::TreeView& treeView, std::int64_t index,
                                             const platform::TreeViewItem& item) override;
  std::shared_ptr<platform::UITableViewCell> treeViewCellForItem(platform::TreeView& treeView,
                                                                 const platform::TreeViewItem& item) override;
  bool treeViewCanEditRowForItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override {
    return false;
  }
  double treeViewHeightForRowForItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override;
  bool treeViewWillSelectRowForItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override;
  void treeViewDidSelectRowForItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override;
  void treeViewWillExpandRowForItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override;
  void treeViewDidExpandRowForItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override;
  void treeViewDidCollapseRowForItem(platform::TreeView& treeView, const platform::TreeViewItem& item) override;
  // The tree's scrolling (the strip's own scrolling comes here too and is ignored).
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override;

  // The collapsing bar.
  void scalingNavigationBar(double scale);
  // Moves the strip relative to where it is. A positive distance, from scrolling further down the
  // tree, pushes it up under the bar; a negative one brings it back.
  void stepNavigationBar(double distance);
  void navigationTitleClick();
  // Only the part of the subtitle before its first space is displayed. The title view is resized
  // and centred again on each call, so a new text needs no separate layout step.
  void changeTitle(const std::string& title, const std::string& subtitle);

  std::int32_t cachedStage() const { return cachedStage_; }
  std::int32_t cachedSubjectCategory() const { return cachedSubjectCategory_; }
  std::int32_t cachedKemuInt() const { return cachedKemuInt_; }
  const std::string& cachedKemuString() const { return cachedKemuString_; }
  const std::string& cachedKemuTitle() const { return cachedKemuTitle_; }
  const std::optional<std::string>& cachedMaterial() const { return cachedMaterial_; }
  std::int32_t currentExerMode() const { return currentExerMode_; }
  bool materialDidChanged() const { return materialDidChanged_; }
  // The accessors that return a const reference expose the member itself, so a later rebuild shows
  // through it. Copy the shared pointer to keep hold of the present object.
  const std::shared_ptr<TreeItem>& allTreeItems() const { return allTreeItems_; }
  const std::shared_ptr<TreeItem>& rootTreeItem() const { return rootTreeItem_; }
  // The rows of the root: "" (the banner row) first, then TreeItems.
  const std::vector<platform::TreeViewItem>& rootRows() const { return rootRows_; }
  double statusBarHeight() const { return statusBarHeight_; }
  const std::shared_ptr<StudyRollDown>& studyRollDown() const { return studyRollDown_; }
  const std::shared_ptr<ModuleSelectorView>& moduleSelectorView() const { return moduleSelectorView_; }
  const std::shared_ptr<IconDialogView>& iconDialogView() const { return iconDialogView_; }
  const std::shared_ptr<HintView>& hintView() const { return hintView_; }
  const std::shared_ptr<platform::UIView>& cover() const { return cover_; }
  const std::shared_ptr<platform::TreeView>& treeView() const { return treeView_; }
  const std::shared_ptr<ScrollTitlePageControl>& titlePageControl() const { return titlePageControl_; }
  const std::shared_ptr<platform::UIView>& customizeNavigationBar() const { return customizeNavigationBar_; }
  const std::shared_ptr<ControlContainer>& moduleButton() const { return moduleButton_; }
  const std::shared_ptr<platform::UIImageView>& moduleIcon() const { return moduleIcon_; }
  const std::shared_ptr<ControlContainer>& bagButton() const { return bagButton_; }
  const std::shared_ptr<AnimatedTitleView>& navigationTitleView() const { return navigationTitleView_; }
  const std::shared_ptr<platform::UIView>& titleViewCover() const { return titleViewCover_; }
  // 0 is fully shown, 1 fully hidden and 2 in between; the names for these values are local to the
  // bar's source file.
  std::int32_t currentNavigationBarStatus() const { return currentNavigationBarStatus_; }
  double currentScale() const { return currentScale_; }
  double currentTitlePageControlY() const { return currentTitlePageControlY_; }
  // Distance from the top resting position, not the raw content offset: the tree's top inset has
  // already been added.
  double lastScrollY() const { return lastScrollY_; }
  // What the carousel pages through: a string entry stands for the daily-question card, the others
  // are banners. Its indexes are the ones passed to bannerPage and bannerTapped.
  const nlohmann::json& bannerArray() const { return bannerArray_; }
  // The last banner reply as it came, which may be something other than an array. It never
  // contains the card.
  const nlohmann::json& banners() const { return banners_; }
  const nlohmann::json& dailyQuestionResponse() const { return dailyQuestionResponse_; }
  // Null before the first banner row is made and once that cell has been released, so test it
  // before use.
  std::shared_ptr<StudyBannerCell> bannerCell() const { return bannerCell_.lock(); }

 private:
  // Building the screen.
  void makeTreeView();
  void makeTitlePageControl();
  void makeNavigationBar();
  void readSubject();
  std::int32_t storedExerMode() const;
  void storeSubject();
  void showHintIfFirstEnter();
  void showModuleSelector();
  void openNotebook();

  // The tree by mode.
  // The top inset of the tree: under the bar, and under the strip when it shows.
  double treeTopInset(bool underStrip) const;
  void applyTreeInsets(double top);
  void buildKnowledgeTree();
  void buildComprehensiveTree();
  void buildTextbookTree();
  void showChapter(std::int64_t index);
  void setRoot(std::shared_ptr<TreeItem> root);
  void scheduleTextbookDialog();
  void showTextbookDialog();
  std::shared_ptr<platform::UIView> makeDialogContent() const;
  bool textbookStripShown() const;

  // Launches.
  nlohmann::json practiceParams(std::int64_t subtype, const std::string& title, std::int64_t tasktype) const;
  void launchLeaf(const TreeItem& leaf);
  void launchGroup(const CourseEntity& group);
  void openExercise(const nlohmann::json& params);
  void openTextbookList();
  // A tapped banner passes no title, and its url is empty when the banner has no link text.
  void openWebPage(const std::string& url, const std::optional<std::string>& title);

  // Banners and the daily question.
  void requestTodayQuestion();
  // With rebuildAfter the reply rebuilds the tree of the current mode; without it the existing
  // rows are only reloaded.
  void requestBanners(bool rebuildAfter);
  // Stores the record and makes sure the card leads the carousel. The card is put in whatever the
  // record holds, since a tap asks for the question again.
  void onTodayQuestion(const nlohmann::json& record);
  void onBanners(const nlohmann::json& reply, bool rebuildAfter);
  // Sets up a reused or new cell on every call, so the blocks of the carousel are replaced each
  // time the row is drawn.
  std::shared_ptr<platform::UITableViewCell> makeBannerRow();
  // Builds a new view per call and changes no state. The size comes from the carousel, which must
  // therefore have been laid out.
  std::shared_ptr<platform::UIView> bannerPage(std::int64_t index, platform::CGSize size) const;
  void bannerTapped(std::int64_t index);
  void launchDailyQuestion(const nlohmann::json& record);

  // The stage decides which subject the daily question is opened with; see launchDailyQuestion.
  std::int32_t cachedStage_ = 0;
  std::int32_t cachedSubjectCategory_ = 0;
  std::int32_t cachedKemuInt_ = 0;
  std::string cachedKemuString_;
  std::string cachedKemuTitle_;
  std::optional<std::string> cachedMaterial_;
  // Starting at the "none" value makes the first switch differ from the mode in force, so it
  // builds a tree.
  std::int32_t currentExerMode_ = StudyExerModeNone;
  bool materialDidChanged_ = false;
  std::shared_ptr<TreeItem> allTreeItems_;
  std::shared_ptr<TreeItem> rootTreeItem_;
  std::vector<platform::TreeViewItem> rootRows_;
  // Base of all the bar geometry: the strip's end positions and the title's centre are computed
  // from it, so it has to be set before any of them is worked out.
  double statusBarHeight_ = 0;
  std::shared_ptr<StudyRollDown> studyRollDown_;
  std::shared_ptr<ModuleSelectorView> moduleSelectorView_;
  std::shared_ptr<IconDialogView> iconDialogView_;
  std::shared_ptr<HintView> hintView_;
  std::shared_ptr<platform::UIView> cover_;
  std::shared_ptr<platform::TreeView> treeView_;
  // The row that measures the others: drawn for each row whose height the tree asks.
  std::shared_ptr<CommonStudyCell> sizingCell_;
  std::shared_ptr<ScrollTitlePageControl> titlePageControl_;
  std::shared_ptr<platform::UIView> customizeNavigationBar_;
  std::shared_ptr<ControlContainer> moduleButton_;
  std::shared_ptr<platform::UIImageView> moduleIcon_;
  std::shared_ptr<ControlContainer> bagButton_;
  std::shared_ptr<platform::UIImageView> bagIcon_;
  std::shared_ptr<AnimatedTitleView> navigationTitleView_;
  std::shared_ptr<platform::UIView> titleViewCover_;
  platform::CGPoint offsetBeforeExpanding_;

  // Both ways of moving the strip return early when it already rests at the end they would reach,
  // judging by this field alone. Setting it without moving the strip would make the next such call
  // do nothing.
  std::int32_t currentNavigationBarStatus_ = 0;
  // Share of the strip that is under the bar, from 0 to 1. With 11 of its 44 points covered it is
  // 0.25.
  double currentScale_ = 0;
  // Steps are counted from this value and not from the strip's frame, so code that places the
  // strip must record its y here too.
  double currentTitlePageControlY_ = 0;
  // The difference from the next reading is the distance of one step; it has to be refreshed on
  // every scroll event of the tree, or the strip would jump.
  double lastScrollY_ = 0;

  // Starts as JSON null, not as an empty array, which is why both reply handlers turn it into an
  // array before they add to it.
  nlohmann::json bannerArray_;
  nlohmann::json banners_;
  // Written when the first request answers and again after each tap on the card.
  nlohmann::json dailyQuestionResponse_;
  // Weak, so that the controller does not keep a cell alive after the tree has let go of it.
  std::weak_ptr<StudyBannerCell> bannerCell_;
};

}  // namespace zelvo
