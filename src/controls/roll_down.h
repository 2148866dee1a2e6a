#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/view.h"
#include "src/controls/roll_down_menu.h"
#include "src/controls/roll_item.h"

namespace zelvo {

class RollDown;

// Every call is optional.
class RollDownDelegate {
 public:
  virtual ~RollDownDelegate() = default;
  virtual void onRollDown(RollDown& rollDown, std::int64_t position) {}
  virtual void rollDownWillDismiss(RollDown& rollDown) {}
  virtual void rollDownDidDismiss(RollDown& rollDown) {}
};

// A two-column menu that rolls down over 0.3 s from an anchor on the key window, under clear
// covers over the rest of the window; a tap on a cover rolls it back up and removes it. A tapped
// entry is reported and the menu stays open: the delegate closes it. The caller keeps the roll-down
// while it is shown (the covers and the menu refer to it weakly); each serves one showing.
class RollDown : public RollDownMenuDelegate, public std::enable_shared_from_this<RollDown> {
 public:
  static constexpr double kAnimationDuration = 0.3;

  // Shown and rolling down at once; without a key window nothing is shown and the completion
  // never runs. The completion runs when the roll has ended.
  static std::shared_ptr<RollDown> makeWithAnchorPoint(platform::CGPoint anchorPoint,
                                                       const std::vector<RollItem>& rollItems, double itemHeight,
                                                       std::weak_ptr<RollDownDelegate> delegate,
                                                       std::function<void()> completion = {});

  // Rolls the menu up, then removes it and the covers; does nothing if nothing was shown.
  void dismissRollDownMenuWithCompletion(std::function<void()> completion = {});
  void coverClick() { dismissRollDownMenuWithCompletion(); }

  void rollDownMenu(RollDownMenu& menu, std::int64_t position) override;

  const std::shared_ptr<RollDownMenu>& rollDownMenu() const { return rollDownMenu_; }
  const std::shared_ptr<platform::UIView>& rollDownMenuContainer() const { return rollDownMenuContainer_; }
  const std::shared_ptr<platform::UIView>& rollDownMenuTopCover() const { return rollDownMenuTopCover_; }
  const std::shared_ptr<platform::UIView>& rollDownMenuBottomCover() const { return rollDownMenuBottomCover_; }
  std::shared_ptr<RollDownDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<RollDownDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  void show(platform::CGPoint anchorPoint, const std::vector<RollItem>& rollItems, double itemHeight,
            std::function<void()> completion);
  platform::CGRect menuFrame(bool shown) const;
  void tell(void (RollDownDelegate::*call)(RollDown&));

  std::shared_ptr<RollDownMenu> rollDownMenu_;
  std::shared_ptr<platform::UIView> rollDownMenuContainer_;
  std::shared_ptr<platform::UIView> rollDownMenuTopCover_;
  std::shared_ptr<platform::UIView> rollDownMenuBottomCover_;
  std::weak_ptr<RollDownDelegate> delegate_;
};

}  // namespace zelvo
