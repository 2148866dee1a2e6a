#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/foundation/life_token.h"
#include "platform/ui/touch.h"

namespace zelvo::platform {

class UIGestureRecognizer;
class UIView;
class UIWindow;

enum class UIGestureRecognizerState { Possible = 0, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

// Optional answers a recogniser asks for; a missing delegate answers like these defaults.
class UIGestureRecognizerDelegate {
 public:
  virtual ~UIGestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) { return true; }
  virtual bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer& recognizer, const UITouch& touch) {
    return true;
  }
  virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer& recognizer,
                                                                                   UIGestureRecognizer& other) {
    return false;
  }
};

// Turns touches on its view (and the view's subviews) into a gesture. The window hands each
// touch to the recognisers of the hit view and its ancestors before the view itself; the first
// recogniser to begin makes the others fail (unless a delegate lets them run together) and,
// with cancelsTouchesInView, takes the touches away from the views.
class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
 public:
  using State = UIGestureRecognizerState;
  using Action = std::function<void(UIGestureRecognizer&)>;

  UIGestureRecognizer() = default;
  // initWithTarget:action:, with the target captured by the action.
  explicit UIGestureRecognizer(Action action);
  virtual ~UIGestureRecognizer();
  UIGestureRecognizer(const UIGestureRecognizer&) = delete;
  UIGestureRecognizer& operator=(const UIGestureRecognizer&) = delete;

  // Target–action. A target is held weakly: its action runs only while it lives (an empty link,
  // see linksAnObject, counts as no target).
  void addTarget(std::weak_ptr<void> target, Action action);
  void addTarget(Action action);
  // Removes the actions of one target; nullptr removes every action.
  void removeTarget(const void* target);

  State state() const { return state_; }
  UIView* view() const { return view_; }
  bool isEnabled() const { return enabled_; }
  // Disabling a recogniser in the middle of its gesture cancels it.
  void setEnabled(bool enabled);
  std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UIGestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool value) { cancelsTouchesInView_ = value; }

  // The centroid of the tracked touches, in a view's coordinates (nullptr: the window's).
  CGPoint locationInView(const UIView* view) const;
  CGPoint locationOfTouch(std::size_t index, const UIView* view) const;
  std::size_t numberOfTouches() const { return touches_.size(); }

  // Whether this recogniser, being active, stops the other from beginning (both ways unless a
  // delegate lets them run together).
  bool recognizesSimultaneouslyWith(UIGestureRecognizer& other);

  // Holds this recogniser's recognition while the other may still recognise its gesture: it
  // goes ahead once the other fails, and fails when the other recognises (a single tap waiting
  // out a double tap). The other is held weakly.
  void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);

  // Touches of the recogniser's gesture, from the window.
  virtual void touchesBegan(const TouchSet& touches, UIEvent* event) {}
  virtual void touchesMoved(const TouchSet& touches, UIEvent* event) {}
  virtual void touchesEnded(const TouchSet& touches, UIEvent* event) {}
  virtual void touchesCancelled(const TouchSet& touches, UIEvent* event);
  // Back to Possible for the next gesture; subclasses clear their own state (and call this).
  virtual void reset();

 protected:
  // Moves the state machine. Leaving Possible asks shouldBegin and the window's other
  // recognisers; Began, Changed, Ended (Recognized) and Cancelled send the actions.
  void setState(State state);
  const TouchSet& trackedTouches() const { return touches_; }
  UIWindow* windowOfGesture() const;
  // Whether, while Possible, the recogniser is still following a gesture it may recognise.
  virtual bool awaitsGesture() const { return !touches_.empty(); }

 private:
  friend class UIView;
  friend class UIWindow;
  bool shouldBegin();
  void sendActions();
  void forceFail();
  void resetIfDone();
  // Every way into Failed goes through here, so the recognisers waiting on this one hear of it.
  void enterFailed();
  bool waitsForRequired() const;
  void requiredDidFail();
  void requiredDidRecognize();
  struct Target {
    std::weak_ptr<void> target;
    bool hasTarget;
    Action action;
  };
  std::vector<Target> targets_;
  UIView* view_ = nullptr;
  State state_ = State::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  std::weak_ptr<UIGestureRecognizerDelegate> delegate_;
  std::vector<std::weak_ptr<UIGestureRecognizer>> required_;
  std::vector<std::weak_ptr<UIGestureRecognizer>> dependants_;
  std::optional<State> held_;  // the recognition waiting on a required recogniser
  TouchSet touches_;
  LifeToken life_;
};

}  // namespace zelvo::platform
