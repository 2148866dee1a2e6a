#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/control.h"

namespace zelvo {

class ControlContainer;

// Told of the touches on a ControlContainer. Only the click is required.
class ControlContainerDelegate {
 public:
  virtual ~ControlContainerDelegate() = default;
  // Touch up inside, and performClick.
  virtual void controlContainerDidClick(ControlContainer& container) = 0;
  // Touch down.
  virtual void controlContainerWillClick(ControlContainer& container) {}
  // Touch up outside, touch cancelled.
  virtual void controlContainerCancelClick(ControlContainer& container) {}
};

// Answers for a composite control as its items' delegate. Items hold their delegate weakly, and a
// control builds its items in its constructor, before anything holds the control itself; the
// control owns its relay, so an item that outlives its control tells nobody.
class ControlContainerRelay : public ControlContainerDelegate {
 public:
  explicit ControlContainerRelay(ControlContainerDelegate& owner) : owner_(owner) {}
  void controlContainerDidClick(ControlContainer& container) override { owner_.controlContainerDidClick(container); }
  void controlContainerWillClick(ControlContainer& container) override { owner_.controlContainerWillClick(container); }
  void controlContainerCancelClick(ControlContainer& container) override {
    owner_.controlContainerCancelClick(container);
  }

 private:
  ControlContainerDelegate& owner_;
};

// The tappable item of the app: a control holding any subviews that dims to 0.3 while the finger
// is down, returns to 1.0 over 0.2 s, and tells its delegate. A disabled item stays at 0.3 and
// tells nobody. The control that builds the items is their delegate and tells them apart by
// positionForSuperView (or sign, signInt, extra).
class ControlContainer : public platform::UIControl {
 public:
  static constexpr double kPressedAlpha = 0.3;
  static constexpr double kReleaseDuration = 0.2;

  ControlContainer() : ControlContainer(platform::CGRect{}) {}
  explicit ControlContainer(const platform::CGRect& frame);

  // Held weakly: the builder that is the delegate owns its items.
  std::shared_ptr<ControlContainerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ControlContainerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::int64_t positionForSuperView() const { return positionForSuperView_; }
  void setPositionForSuperView(std::int64_t position) { positionForSuperView_ = position; }
  const std::string& sign() const { return sign_; }
  void setSign(std::string sign) { sign_ = std::move(sign); }
  std::int64_t signInt() const { return signInt_; }
  void setSignInt(std::int64_t value) { signInt_ = value; }
  const std::any& extra() const { return extra_; }
  void setExtra(std::any extra) { extra_ = std::move(extra); }
  // Where the finger last was during the current or last touch, in the item's coordinates.
  platform::CGPoint currentTouchPoint() const { return currentTouchPoint_; }
  void setCurrentTouchPoint(platform::CGPoint point) { currentTouchPoint_ = point; }

  // Enabling shows 1.0 at once, disabling 0.3.
  void setEnabled(bool enabled) override;
  // Tells the delegate of a click, enabled or not, without changing the look.
  void performClick();

  void touchesBegan(const platform::TouchSet& touches, platform::UIEvent* event) override;
  void touchesMoved(const platform::TouchSet& touches, platform::UIEvent* event) override;
  void touchesEnded(const platform::TouchSet& touches, platform::UIEvent* event) override;

 private:
  void touchDownEvent();
  void touchUpInsideEvent();
  void touchUpOutsideEvent();
  void touchCancelEvent();
  void release();
  void rememberTouch(const platform::TouchSet& touches);

  std::weak_ptr<ControlContainerDelegate> delegate_;
  std::int64_t positionForSuperView_ = 0;
  std::string sign_;
  std::int64_t signInt_ = 0;
  std::any extra_;
  platform::CGPoint currentTouchPoint_;
};

}  // namespace zelvo
