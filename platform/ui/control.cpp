/*
 * Turns one tracked touch into control events and runs the actions registered for them. Each touch
 * method first settles the tracking fields, then the highlight, and sends last, so actions see the
 * new state. Every change of state reports through stateDidChange, which subclasses use to refresh
 * their look.
 */
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/ui/weak_link.h"

namespace zelvo::platform {

void UIControl::addTarget(std::weak_ptr<void> target, Action action, unsigned events) {
  if (!action || events == 0) return;
  // Recorded now because a weak pointer that has expired later must still count as having a
  // target, and so keep its action from running.
  bool hasTarget = linksAnObject(target);
  targets_.push_back({std::move(target), hasTarget, std::move(action), events});
}

void UIControl::addTarget(Action action, unsigned events) {
  if (!action || events == 0) return;
  targets_.push_back({{}, false, std::move(action), events});
}

void UIControl::removeTarget(const void* target, unsigned events) {
  for (auto& t : targets_) {
    // An action without a target matches only a null argument. Removal clears bits: an entry for
    // touch down and up inside that loses touch down stays registered for up inside.
    bool matches = !target || (t.hasTarget && t.target.lock().get() == target);
    if (matches) t.events &= ~events;
  }
  std::erase_if(targets_, [](const Target& t) { return t.events == 0; });
}

unsigned UIControl::allControlEvents() const {
  unsigned all = 0;
  for (auto& t : targets_) all |= t.events;
  return all;
}

void UIControl::sendActions(unsigned events, UIEvent* event) {
  // An action may release the control. The strong reference holds it when it is shared, and the
  // life token stops the loop if it is destroyed anyway.
  auto keep = weak_from_this().lock();
  auto life = lifeToken();
  // Actions may add or remove targets while this loop runs, so it walks a copy; changes count from
  // the next send.
  auto targets = targets_;
  for (auto& t : targets) {
    if (life.expired()) return;
    if (!(t.events & events)) continue;
    if (t.hasTarget) {
      auto alive = t.target.lock();
      if (!alive) continue;
      t.action(*this, event);
    } else {
      t.action(*this, event);
    }
  }
}

void UIControl::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Written directly so that stateDidChange runs once for the whole change. With tracking off, the
  // rest of the touch goes on to UIView.
  if (!enabled) {
    highlighted_ = false;
    tracking_ = false;
  }
  stateDidChange();
}

void UIControl::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateDidChange();
}

unsigned UIControl::state() const {
  unsigned s = UIControlStateNormal;
  if (highlighted_) s |= UIControlStateHighlighted;
  if (!enabled_) s |= UIControlStateDisabled;
  if (selected_) s |= UIControlStateSelected;
  return s;
}

void UIControl::touchesBegan(const TouchSet& touches, UIEvent* event) {
  if (!enabled_) {
    UIView::touchesBegan(touches, event);
    return;
  }
  // One touch is followed at a time; further fingers are ignored until it ends.
  if (tracking_ || touches.empty()) return;
  trackedTouch_ = touches.front();
  tracking_ = true;
  touchInside_ = true;
  setHighlighted(true);
  unsigned events = UIControlEventTouchDown;
  if (touches.front()->tapCount() > 1) events |= UIControlEventTouchDownRepeat;
  sendActions(events, event);
}

void UIControl::touchesMoved(const TouchSet& touches, UIEvent* event) {
  auto touch = trackedTouch_.lock();
  if (!tracking_ && !enabled_) {
    UIView::touchesMoved(touches, event);
    return;
  }
  if (!tracking_ || !touch || std::find(touches.begin(), touches.end(), touch) == touches.end()) return;
  bool inside = pointInside(touch->locationInView(this), event);
  unsigned events = inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
  // Crossing the edge adds to the drag event: a finger that leaves sends drag outside and drag
  // exit together.
  if (inside != touchInside_) events |= inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
  touchInside_ = inside;
  setHighlighted(inside);
  sendActions(events, event);
}

void UIControl::touchesEnded(const TouchSet& touches, UIEvent* event) {
  auto touch = trackedTouch_.lock();
  if (!tracking_ && !enabled_) {
    UIView::touchesEnded(touches, event);
    return;
  }
  if (!tracking_ || !touch || std::find(touches.begin(), touches.end(), touch) == touches.end()) return;
  bool inside = pointInside(touch->locationInView(this), event);
  // Tracking ends before the highlight changes and the action runs, so either may disable the
  // control or start anew without meeting a stale touch.
  tracking_ = false;
  touchInside_ = inside;
  trackedTouch_.reset();
  setHighlighted(false);
  sendActions(inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside, event);
}

void UIControl::touchesCancelled(const TouchSet& touches, UIEvent* event) {
  auto touch = trackedTouch_.lock();
  if (!tracking_ && !enabled_) {
    UIView::touchesCancelled(touches, event);
    return;
  }
  if (!tracking_ || !touch || std::find(touches.begin(), touches.end(), touch) == touches.end()) return;
  tracking_ = false;
  trackedTouch_.reset();
  setHighlighted(false);
  sendActions(UIControlEventTouchCancel, event);
}

}  // namespace zelvo::platform
