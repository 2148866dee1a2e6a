#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace zelvo::platform {

// Control events, with the platform's bit values.
enum UIControlEvents : unsigned {
  UIControlEventTouchDown = 1 << 0,
  UIControlEventTouchDownRepeat = 1 << 1,
  UIControlEventTouchDragInside = 1 << 2,
  UIControlEventTouchDragOutside = 1 << 3,
  UIControlEventTouchDragEnter = 1 << 4,
  UIControlEventTouchDragExit = 1 << 5,
  UIControlEventTouchUpInside = 1 << 6,
  UIControlEventTouchUpOutside = 1 << 7,
  UIControlEventTouchCancel = 1 << 8,
  UIControlEventValueChanged = 1 << 12,
  UIControlEventEditingDidBegin = 1 << 16,
  UIControlEventEditingChanged = 1 << 17,
  UIControlEventEditingDidEnd = 1 << 18,
  UIControlEventEditingDidEndOnExit = 1 << 19,
  UIControlEventAllTouchEvents = 0x00000FFF,
  UIControlEventAllEditingEvents = 0x000F0000,
  UIControlEventAllEvents = 0xFFFFFFFF,
};

enum UIControlState : unsigned {
  UIControlStateNormal = 0,
  UIControlStateHighlighted = 1 << 0,
  UIControlStateDisabled = 1 << 1,
  UIControlStateSelected = 1 << 2,
};

// A view that turns touches into control events and sends them to its targets. A touch that goes
// down inside tracks until it lifts: up inside or up outside (by the control's bounds), or
// cancelled. A disabled control sends nothing and hands its touches on to the next responder, so a
// tap on a disabled button in a row selects the row.
class UIControl : public UIView {
 public:
  using Action = std::function<void(UIControl& sender, UIEvent* event)>;

  UIControl() : UIControl(CGRect{}) {}
  explicit UIControl(const CGRect& frame) : UIView(frame) {}

  bool handlesTouchesItself() const override { return true; }

  // Target–action. A target is held weakly and its actions run only while it lives. An action
  // without a target (or with an empty link, see linksAnObject) belongs to the control, so it may
  // capture the control itself (a subclass handling its own events from its constructor).
  void addTarget(std::weak_ptr<void> target, Action action, unsigned events);
  void addTarget(Action action, unsigned events);
  // Removes the actions of a target for the events; nullptr removes every action for them.
  void removeTarget(const void* target, unsigned events);
  unsigned allControlEvents() const;
  void sendActionsForControlEvents(unsigned events) { sendActions(events, nullptr); }

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  unsigned state() const;
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  void touchesBegan(const TouchSet& touches, UIEvent* event) override;
  void touchesMoved(const TouchSet& touches, UIEvent* event) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void touchesCancelled(const TouchSet& touches, UIEvent* event) override;

 protected:
  // Told when the state (enabled, selected, highlighted) changed.
  virtual void stateDidChange() {}
  void sendActions(unsigned events, UIEvent* event);

 private:
  struct Target {
    std::weak_ptr<void> target;
    bool hasTarget;
    Action action;
    unsigned events;
  };
  std::vector<Target> targets_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
  std::weak_ptr<UITouch> trackedTouch_;
};

}  // namespace zelvo::platform
