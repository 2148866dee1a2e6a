#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/touch.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

class UIViewController;
class UIGestureRecognizer;

inline constexpr double UIWindowLevelNormal = 0;
inline constexpr double UIWindowLevelStatusBar = 1000;
inline constexpr double UIWindowLevelAlert = 2000;

// A touch as the shell or the UI driver reports it, in window coordinates.
struct TouchInput {
  int identifier = 0;
  UITouchPhase phase = UITouchPhase::Began;
  CGPoint location;
};

// The root of a view tree on the screen. It shows its root controller's view, turns touch
// input into hit-tested touches for gesture recognisers and views, and joins the application's
// windows when it is shown. Windows start hidden.
class UIWindow : public UIView {
 public:
  UIWindow();
  explicit UIWindow(const CGRect& frame);
  ~UIWindow() override;

  std::shared_ptr<UIViewController> rootViewController() const { return root_; }
  // Replacing the root on a visible window makes the old root disappear (with whatever it
  // presents, unless the new root is one of those) and the new one appear.
  void setRootViewController(std::shared_ptr<UIViewController> controller);

  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  double windowLevel() const { return level_; }
  void setWindowLevel(double level);
  void setHidden(bool hidden) override;

  // Delivers touch changes of one moment. A finger that goes down hits the deepest view under it;
  // its moves, lift and cancel go to the same view and to the recognisers found then.
  void sendTouchEvent(const std::vector<TouchInput>& changes);
  // Cancels every touch in progress (the window hides, the app resigns).
  void cancelAllTouches();
  std::size_t activeTouchCount() const { return touches_.size(); }

  void layoutSubviews() override;

  // The view typing goes to in this window, while it lives (UIView::becomeFirstResponder).
  std::shared_ptr<UIView> firstResponderView() const { return firstResponder_.lock(); }

  // For recognisers: whether one may begin now, and what its beginning does to the others.
  bool gestureMayBegin(UIGestureRecognizer& recognizer);
  void gestureDidBegin(UIGestureRecognizer& recognizer);

 private:
  friend class UIView;
  void deliver(const TouchSet& changed, UITouchPhase phase);
  bool blockedByExclusiveTouch(const UIView& hit) const;
  void cleanUpArena();
  std::shared_ptr<UIViewController> root_;
  std::weak_ptr<UIView> firstResponder_;
  double level_ = UIWindowLevelNormal;
  std::map<int, std::shared_ptr<UITouch>> touches_;
  std::vector<std::shared_ptr<UIGestureRecognizer>> arena_;
  // For tap counts: where and when the last touch ended.
  CGPoint lastTapPoint_;
  double lastTapTime_ = -1;
  int lastTapCount_ = 0;
  UIEvent event_;
};

}  // namespace zelvo::platform
