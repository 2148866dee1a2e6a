#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/animation.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"

namespace zelvo {

// The popup presentation: a card centred on the last window over a blurred picture of the screen
// under a black cover. Showing grows the card from its centre while the cover fades in; a tap on
// the cover dismisses; dismissing shrinks the card, takes it away after 0.15 s and the rest once
// the 0.2 s fade has ended. While shown the window holds the popup. The background parts are made
// on the first show and kept; every show takes a new picture. Nothing records whether the popup
// is shown, and a show during a dismissal does not stop the dismissal's removals.
//
// It also keeps the touch lock of the popups whose items report one press at a time: the item
// pressed first owns the press until it is released.
class PopupView : public platform::UIView, public ControlContainerDelegate {
 public:
  static constexpr double kAnimationDuration = 0.2;
  static constexpr double kCardRemovalDelay = 0.15;

  void show();
  void dismiss();
  void backgroundClick() { dismiss(); }

  // The card's grow-in ("scale_show") and shrink-away ("scale_hide", held at scale 0).
  static std::shared_ptr<platform::CABasicAnimation> createPopupShowAnimation();
  static std::shared_ptr<platform::CABasicAnimation> createPopupHideAnimation();

  // The card; nullptr when the popup has nothing to show but its background.
  const std::shared_ptr<platform::UIView>& contentView() const { return contentView_; }
  const std::shared_ptr<platform::UIImageView>& blurBackgroundView() const { return blurBackgroundView_; }
  const std::shared_ptr<platform::UIView>& backgroundContainer() const { return backgroundContainer_; }
  const std::shared_ptr<platform::UIView>& backgroundCover() const { return backgroundCover_; }
  // The item that owns the current press, -1 when free.
  std::int32_t itemLockPosition() const { return itemLockPosition_; }

  // The touch lock: the first item pressed takes it; its tap is reported and frees it; a tap of
  // any other item reports nothing; a release outside frees it.
  void controlContainerWillClick(ControlContainer& item) override;
  void controlContainerDidClick(ControlContainer& item) override;
  void controlContainerCancelClick(ControlContainer& item) override;

 protected:
  struct Look {
    double blurRadius = 8;
    double coverAlpha = 0.3;
  };
  explicit PopupView(Look look);
  PopupView() : PopupView(Look{}) {}

  // Tells the delegate of a counted tap; answers false when there is nobody to tell (the lock
  // then stays).
  virtual bool reportPress(std::int32_t position) { return false; }

  void lockItem(std::int32_t position) {
    if (itemLockPosition_ == -1) itemLockPosition_ = position;
  }
  void unlockItem() { itemLockPosition_ = -1; }

  void setContentView(std::shared_ptr<platform::UIView> card) { contentView_ = std::move(card); }
  // The card's items report to the popup through this.
  const std::shared_ptr<ControlContainerRelay>& itemDelegate() const { return relay_; }

 private:
  Look look_;
  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::shared_ptr<platform::UIView> contentView_;
  std::shared_ptr<platform::UIImageView> blurBackgroundView_;
  std::shared_ptr<platform::UIView> backgroundContainer_;
  std::shared_ptr<platform::UIView> backgroundCover_;
  std::int32_t itemLockPosition_ = -1;
};

}  // namespace zelvo
