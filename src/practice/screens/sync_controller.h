#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/subscription.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "src/controls/roll_down.h"
#include "src/controls/scroll_title_page_control.h"
#include "src/controls/zv_swipe_view.h"
#include "src/curriculum/tree_item.h"
#include "src/frame/base/base_theme_controller.h"

namespace zelvo {

// Practice that follows a textbook: a page per chapter of the shown subject's textbook, side by
// side under a strip of chapter titles, each page a list of the chapter's sections. A section
// with sub-sections opens its sub-tree page; any other opens its course page for a student in
// the exam year (who gets no strip) and practice otherwise. The menu under the title switches
// the subject. It starts on senior maths whatever the stage. Nothing opens this screen.
class SyncController : public BaseThemeController,
                       public RollDownDelegate,
                       public ZVSwipeViewDataSource,
                       public ZVSwipeViewDelegate,
                       public platform::UITableViewDataSource,
                       public platform::UITableViewDelegate,
                       public ScrollTitlePageControlDelegate {
 public:
  static constexpr double kStripHeight = 44;
  static constexpr double kMenuItemHeight = 50;

  bool inStageThree() const { return inStageThree_; }
  // Nothing when the subject's textbook has no tree.
  const std::shared_ptr<TreeItem>& currentRootTree() const { return currentRootTree_; }
  const std::shared_ptr<ZVSwipeView>& swipeView() const { return swipeView_; }
  const std::shared_ptr<ScrollTitlePageControl>& titlePageControl() const { return titlePageControl_; }
  // While the subject menu is open.
  const std::shared_ptr<RollDown>& rollDownWidget() const { return rollDownWidget_; }
  const std::shared_ptr<platform::UIView>& titleView() const { return titleView_; }
  const std::shared_ptr<platform::UILabel>& titleViewTitle() const { return titleViewTitle_; }
  const std::shared_ptr<platform::UIImageView>& titleViewImage() const { return titleViewImage_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  std::int64_t numberOfItemsInZVSwipeView(ZVSwipeView& swipeView) override;
  std::shared_ptr<platform::UIView> viewForItemAtIndex(ZVSwipeView& swipeView, std::int64_t index,
                                                       std::shared_ptr<platform::UIView> reusingView) override;
  std::shared_ptr<void> associateObject(ZVSwipeView&, std::shared_ptr<void> object, std::int64_t) override {
    return object;
  }
  void zvSwipeViewDidScroll(ZVSwipeView& swipeView) override;
  void zvSwipeViewDidEndScrollingAnimation(ZVSwipeView& swipeView) override { followPage(swipeView); }
  void zvSwipeViewDidEndDecelerating(ZVSwipeView& swipeView) override { followPage(swipeView); }

  void scrollTitlePageControl(ScrollTitlePageControl& control, const std::string& title, std::int64_t index) override;

  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(platform::UITableView& tableView,
                                                                            const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;

  // The subject menu under the title.
  void titleClick();
  void onRollDown(RollDown& rollDown, std::int64_t position) override;
  void rollDownWillDismiss(RollDown& rollDown) override;

 private:
  // The subject shown, by the navigation title.
  std::string shownKemu() const;
  // The textbook senior maths opens with, and the one a subject of the menu is read from.
  std::string startTextbook() const;
  std::optional<std::string> textbookOf(const std::string& chineseName) const;
  // The subject's tree, when its textbook has one.
  static std::shared_ptr<TreeItem> treeOf(const std::string& kemu, const std::optional<std::string>& textbook);
  // Shows the tree's chapters when it has any; false leaves the pages as they are.
  bool showTree(std::shared_ptr<TreeItem> tree);
  void placeSwipeView();
  void layoutTitle(double arrowHeightRoom);
  std::shared_ptr<TreeItem> chapterOf(const platform::UITableView& tableView) const;
  std::shared_ptr<TreeItem> sectionAt(const platform::UITableView& tableView, const platform::NSIndexPath& indexPath) const;
  void followPage(ZVSwipeView& swipeView);

  bool inStageThree_ = false;
  std::shared_ptr<TreeItem> currentRootTree_;
  std::shared_ptr<ZVSwipeView> swipeView_;
  std::shared_ptr<ScrollTitlePageControl> titlePageControl_;
  std::shared_ptr<RollDown> rollDownWidget_;
  // The subject of each entry of the open menu, in order.
  std::vector<std::int64_t> menuSubjects_;
  std::shared_ptr<platform::UIView> titleView_;
  std::shared_ptr<platform::UILabel> titleViewTitle_;
  std::shared_ptr<platform::UIImageView> titleViewImage_;
  platform::Subscription titleObservation_;
};

}  // namespace zelvo
