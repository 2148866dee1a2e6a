#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"
#include "src/controls/roll_down_menu.h"
#include "src/controls/roll_item.h"
#include "src/core/model/basic_tree_item.h"

namespace zelvo {

class DueRollDown;

// A menu entry with the entries of its second level as children.
using RollTreeItem = BasicTreeItem<RollItem>;
using RollTreeItemList = RollTreeItem::List;

// Every call is optional.
class DueRollDownDelegate {
 public:
  virtual ~DueRollDownDelegate() = default;
  // The secondary column already shows the entry's children.
  virtual void dueRollDownDidClickOnPrimaryItem(DueRollDown& rollDown, std::int32_t position) {}
  virtual void dueRollDownDidClickOnSecondaryItem(DueRollDown& rollDown, std::int32_t position) {}
  virtual void rollDownWillDismiss(DueRollDown& rollDown) {}
  virtual void rollDownDidDismiss(DueRollDown& rollDown) {}
};

// A two-column menu that rolls down over 0.3 s from an anchor on the key window: the entries on
// the left, as wide as the widest label needs, and the children of one entry on the right, each
// column scrolling by itself; clear covers over the rest of the window roll it up on a tap. A tap
// on the left refills the right column, then either tap is reported; the menu marks no row and
// stays open, as the delegate decides. The caller keeps it while it is shown; each serves one
// showing.
class DueRollDown : public RollDownMenuDelegate, public std::enable_shared_from_this<DueRollDown> {
 public:
  static constexpr double kAnimationDuration = 0.3;
  static constexpr std::uint32_t kPrimaryColumnColor = 0xFFAAAAAA;

  // Shown and rolling down at once; without entries, with a null first entry or without a key
  // window nothing is shown and the completion never runs. The completion runs when the roll
  // has ended.
  static std::shared_ptr<DueRollDown> makeWithAnchorPoint(platform::CGPoint anchorPoint, RollTreeItemList rollItems,
                                                          double itemHeight, double totalHeight,
                                                          std::weak_ptr<DueRollDownDelegate> delegate,
                                                          std::function<void()> completion = {});

  void setPrimaryMenuSelected(bool selected, std::int32_t forItem);
  void setSecondaryMenuSelected(bool selected, std::int32_t forItem);
  // The secondary column from the children of the entry at the position; a position outside
  // the entries empties it.
  void setupSecondaryMenuForPrimaryMenu(std::int32_t position);
  // The secondary column from the entries, none marked; the column keeps its scroll position.
  void setupSecondaryMenu(const RollTreeItemList& entries);

  // Rolls both columns up, then removes them and the covers; does nothing if nothing was shown.
  void dismissDueRollDownMenuWithCompletion(std::function<void()> completion = {});
  void coverClick() { dismissDueRollDownMenuWithCompletion(); }

  void rollDownMenu(RollDownMenu& menu, std::int64_t position) override;

  const RollTreeItemList& rollItems() const { return rollItems_; }
  double itemHeight() const { return itemHeight_; }
  const std::shared_ptr<RollDownMenu>& primaryRollDownMenu() const { return primaryRollDownMenu_; }
  const std::shared_ptr<RollDownMenu>& secondaryRollDownMenu() const { return secondaryRollDownMenu_; }
  const std::shared_ptr<platform::UIScrollView>& primaryScrollView() const { return primaryScrollView_; }
  const std::shared_ptr<platform::UIScrollView>& secondaryScrollView() const { return secondaryScrollView_; }
  const std::shared_ptr<platform::UIView>& rollDownMenuContainer() const { return rollDownMenuContainer_; }
  const std::shared_ptr<platform::UIView>& rollDownMenuTopCover() const { return rollDownMenuTopCover_; }
  const std::shared_ptr<platform::UIView>& rollDownMenuBottomCover() const { return rollDownMenuBottomCover_; }
  std::shared_ptr<DueRollDownDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<DueRollDownDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  void show(platform::CGPoint anchorPoint, double totalHeight, std::function<void()> completion);
  std::shared_ptr<RollDownMenu> makeMenu(const RollTreeItemList& entries, double width, std::int32_t style);
  void tell(void (DueRollDownDelegate::*call)(DueRollDown&));

  RollTreeItemList rollItems_;
  double itemHeight_ = 0;
  std::shared_ptr<RollDownMenu> primaryRollDownMenu_;
  std::shared_ptr<RollDownMenu> secondaryRollDownMenu_;
  std::shared_ptr<platform::UIScrollView> primaryScrollView_;
  std::shared_ptr<platform::UIScrollView> secondaryScrollView_;
  std::shared_ptr<platform::UIView> rollDownMenuContainer_;
  std::shared_ptr<platform::UIView> rollDownMenuTopCover_;
  std::shared_ptr<platform::UIView> rollDownMenuBottomCover_;
  std::weak_ptr<DueRollDownDelegate> delegate_;
};

}  // namespace zelvo
