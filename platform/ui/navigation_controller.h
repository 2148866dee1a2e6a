#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/gestures.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/view_controller.h"

namespace zelvo::platform {

class UINavigationController;

inline constexpr double kNavigationTransitionDuration = 0.35;
inline constexpr double UINavigationControllerHideShowBarDuration = 0.2;

class UINavigationControllerDelegate {
 public:
  virtual ~UINavigationControllerDelegate() = default;
  virtual void navigationControllerWillShowViewController(UINavigationController& navigationController,
                                                          UIViewController& viewController, bool animated) {}
  virtual void navigationControllerDidShowViewController(UINavigationController& navigationController,
                                                         UIViewController& viewController, bool animated) {}
};

// A stack of controllers with a bar. Pushes and pops slide over kNavigationTransitionDuration on
// the run loop's clock; a new request while one runs finishes the running one first. The
// interactive pop is a left-edge pan on the controller's view that drags the top screen away.
class UINavigationController : public UIViewController {
 public:
  explicit UINavigationController(std::shared_ptr<UIViewController> root = nullptr);
  ~UINavigationController() override;

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return childViewControllers(); }
  void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated);
  virtual void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
  virtual std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<UIViewController>> popToViewController(const UIViewController* controller, bool animated);
  std::shared_ptr<UIViewController> topViewController() const;
  // The top controller, or what it (or the stack) presents.
  std::shared_ptr<UIViewController> visibleViewController() const;
  bool isTransitioning() const { return transitioning_; }

  const std::shared_ptr<UINavigationBar>& navigationBar() const { return bar_; }
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden) { setNavigationBarHidden(hidden, false); }
  void setNavigationBarHidden(bool hidden, bool animated);

  // The recogniser of the interactive pop; it may be disabled, and given another delegate.
  const std::shared_ptr<UIScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer() const { return pop_; }

  std::shared_ptr<UINavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // Whether a controller above the root asks the tab bar to hide.
  bool wantsBottomBarHidden() const override;
  // The frame a child's view takes: below an opaque bar, else the whole view.
  CGRect frameForChild(const UIViewController& child) const;

  void loadView() override;
  std::vector<UIViewController*> childrenForAppearance() const override;

 protected:
  // The delegate hears of the top screen when the stack first shows.
  void containerWillAppear(bool animated) override;
  void containerDidAppear(bool animated) override;

 private:
  friend class NavigationContainerView;
  enum class Direction { Push, Pop };
  void changeStack(std::vector<std::shared_ptr<UIViewController>> next, bool animated, Direction direction);
  void layoutContainer();
  void updateBar();
  void updateTabBar();
  bool isVisible() const;
  void handleInteractivePop();
  void finishInteractivePop(bool complete, double velocityX);
  CGRect barFrame(bool hidden) const;

  std::shared_ptr<UINavigationBar> bar_;
  bool barHidden_ = false;
  std::shared_ptr<UIScreenEdgePanGestureRecognizer> pop_;
  std::shared_ptr<UIGestureRecognizerDelegate> popDelegate_;
  std::weak_ptr<UINavigationControllerDelegate> delegate_;
  bool transitioning_ = false;
  std::weak_ptr<UIViewController> lastShown_;
  struct Interactive {
    std::shared_ptr<UIViewController> top;
    std::shared_ptr<UIViewController> below;
  };
  std::optional<Interactive> interactive_;
};

}  // namespace zelvo::platform
