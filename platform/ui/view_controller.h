#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/bar_items.h"
#include "platform/ui/responder.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller_transitioning.h"

namespace zelvo::platform {

class UINavigationController;
class UITabBarController;

// How long the containers' transitions take.
inline constexpr double kModalTransitionDuration = 0.4;

enum UIRectEdgeMask : unsigned { UIExtendedEdgeNone = 0, UIExtendedEdgeAll = 15 };

// A screen: it owns its view (made on first use by loadView, then viewDidLoad) and is told when
// the view appears and disappears. Containers own their children; a presented controller is
// owned by the one that presents it.
class UIViewController : public UIResponder {
 public:
  UIViewController();
  ~UIViewController() override;

  // The view, loaded on first use.
  std::shared_ptr<UIView> view();
  std::shared_ptr<UIView> viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<UIView> view);
  // Makes the view (the default: a plain view of the screen's size) and sets it with setView.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) {}
  virtual void viewDidAppear(bool animated) {}
  virtual void viewWillDisappear(bool animated) {}
  virtual void viewDidDisappear(bool animated) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}

  // The title, observable under "title"; it is also the navigation item's and the tab item's.
  const std::optional<std::string>& title() const { return title_; }
  virtual void setTitle(std::optional<std::string> title);
  UINavigationItem& navigationItem() { return *navigationItem_; }
  const std::shared_ptr<UINavigationItem>& sharedNavigationItem() const { return navigationItem_; }
  UITabBarItem& tabBarItem() { return *tabBarItem_; }
  const std::shared_ptr<UITabBarItem>& sharedTabBarItem() const { return tabBarItem_; }
  void setTabBarItem(std::shared_ptr<UITabBarItem> item);
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
  // Whether a tab bar controller holding this one as its selected child should hide its bar;
  // a navigation controller answers for the stack it holds.
  virtual bool wantsBottomBarHidden() const { return false; }
  // Which edges the view extends under bars; with opaque bars only when the flag says so.
  unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
  void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
  bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
  void setExtendedLayoutIncludesOpaqueBars(bool value) { extendedLayoutIncludesOpaqueBars_ = value; }

  // Containment.
  UIViewController* parentViewController() const { return parent_; }
  const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(const std::shared_ptr<UIViewController>& child);
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(UIViewController* parent) {}
  virtual void didMoveToParentViewController(UIViewController* parent) {}
  // The nearest navigation or tab bar controller up the parent chain (this one excluded).
  UINavigationController* navigationController() const;
  UITabBarController* tabBarController() const;

  // Modal presentation over the whole window. A controller already presenting refuses another
  // one; a request made while a transition runs first finishes that transition.
  void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                             std::function<void()> completion = nullptr);
  // Dismisses what this controller (or a parent) presents, or else this controller itself when
  // it was presented; whatever the dismissed one presents goes with it.
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
  // What this controller or one of its parents presents.
  std::shared_ptr<UIViewController> presentedViewController() const;
  // A presented controller's view sits in a "UITransitionView" over the window. With the
  // full-screen style the presenter's view leaves the window once the presentation ends (and
  // comes back at the dismissal, unless another root has taken the window meanwhile); with the
  // custom style it stays, the presented controller's transitioning delegate gives animators
  // for animated transitions, and the presenter is not told it disappears.
  UIModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
  void setModalPresentationStyle(UIModalPresentationStyle style) { modalPresentationStyle_ = style; }
  std::shared_ptr<UIViewControllerTransitioningDelegate> transitioningDelegate() const {
    return transitioningDelegate_.lock();
  }
  void setTransitioningDelegate(std::weak_ptr<UIViewControllerTransitioningDelegate> delegate) {
    transitioningDelegate_ = std::move(delegate);
  }
  // The controller that presented this one (or one of its parents).
  UIViewController* presentingViewController() const;

  // Appearance, as containers drive it: the view{Will,Did}{Appear,Disappear} calls follow,
  // and the visible children (childrenForAppearance) are told the same.
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();
  bool isAppearingOrAppeared() const { return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared; }
  virtual std::vector<UIViewController*> childrenForAppearance() const;

  UIResponder* nextResponder() const override;

 protected:
  // For containers: told just before viewWillAppear and just after viewDidAppear, whatever a
  // subclass does with those.
  virtual void containerWillAppear(bool animated) {}
  virtual void containerDidAppear(bool animated) {}

 private:
  friend class UINavigationController;
  friend class UITabBarController;
  friend class UIWindow;
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  UIViewController* rootOfHierarchy();
  void finishTransition();
  void detachPresentations();
  // Puts the covered view back; answers whether this controller shows on a window again.
  bool uncover();
  void dropTransitionView();

  std::shared_ptr<UIView> view_;
  bool loadingView_ = false;
  std::optional<std::string> title_;
  std::shared_ptr<UINavigationItem> navigationItem_ = std::make_shared<UINavigationItem>();
  std::shared_ptr<UITabBarItem> tabBarItem_ = std::make_shared<UITabBarItem>();
  bool hidesBottomBarWhenPushed_ = false;
  unsigned edgesForExtendedLayout_ = UIExtendedEdgeAll;
  bool extendedLayoutIncludesOpaqueBars_ = false;
  UIViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<UIViewController>> children_;
  std::shared_ptr<UIViewController> presented_;
  UIViewController* presenting_ = nullptr;
  // Where the presenter's view went while it was covered.
  UIView* coveredSuperview_ = nullptr;
  std::weak_ptr<int> coveredSuperviewLife_;
  std::size_t coveredIndex_ = 0;
  std::function<void()> runningTransition_;
  UIModalPresentationStyle modalPresentationStyle_ = UIModalPresentationStyle::FullScreen;
  std::weak_ptr<UIViewControllerTransitioningDelegate> transitioningDelegate_;
  std::weak_ptr<UIView> transitionView_;
  Appearance appearance_ = Appearance::Disappeared;
  bool appearanceAnimated_ = false;
};

}  // namespace zelvo::platform
