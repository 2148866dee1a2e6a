/*
 * Shows one child controller at a time above a bar of buttons. The child list, the bar's buttons
 * and the selected index run in parallel, so a change of children rebuilds the buttons before a
 * selection is made. Taps travel from button to bar to controller, where the delegate may refuse,
 * and end in select, which swaps the views and pairs the appearance calls. The child's frame
 * depends on the bar being hidden or translucent, so changes to either lay it out again.
 */
#include "platform/ui/tab_bar_controller.h"

#include <algorithm>

#include "platform/ui/screen.h"

namespace zelvo::platform {

UITabBarButton::UITabBarButton(std::shared_ptr<UITabBarItem> item) : item_(std::move(item)) {
  imageView_ = std::make_shared<UIImageView>();
  imageView_->setContentMode(UIViewContentMode::Center);
  titleLabel_ = std::make_shared<UILabel>();
  titleLabel_->setFont(UIFont::systemFontOfSize(10));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  addSubview(imageView_);
  addSubview(titleLabel_);
  refresh();
}

// Runs on a change of state, tint or item, and rereads everything. An item without a selected
// image keeps its plain one when selected.
void UITabBarButton::refresh() {
  bool selected = isSelected();
  auto image = selected && item_->selectedImage() ? item_->selectedImage() : item_->image();
  imageView_->setImage(image);
  titleLabel_->setText(item_->title());
  titleLabel_->setTextColor(selected ? tintColor() : UIColor::colorWithWhite(0.57, 1));
  setNeedsLayout();
}

void UITabBarButton::layoutSubviews() {
  CGRect b = bounds();
  // Image from 4 to 34 and title from 34 to 47, within the bar's 49 points.
  imageView_->setFrame(CGRect::make(0, 4, b.width(), 30));
  titleLabel_->setFrame(CGRect::make(0, 34, b.width(), 13));
}

UITabBar::UITabBar(const CGRect& frame) : UIView(frame) { setBackgroundColor(UIColor::colorWithWhite(0.97, 1)); }

void UITabBar::setBarTintColor(std::optional<UIColor> color) {
  barTintColor_ = color;
  setBackgroundColor(color ? color : std::optional<UIColor>(UIColor::colorWithWhite(0.97, 1)));
}

void UITabBar::setTranslucent(bool translucent) {
  translucent_ = translucent;
  // Translucency decides whether the child reaches under the bar, so the view around the bar must
  // lay out again.
  if (superviewPointer()) superviewPointer()->setNeedsLayout();
}

void UITabBar::tintColorDidChange() {
  for (auto& b : buttons_) b->refresh();
}

// Replaces all buttons. onTap is looked up at the moment of the tap, so it can be set or cleared
// after the items.
void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items) {
  for (auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto button = std::make_shared<UITabBarButton>(items[i]);
    button->addTarget(
        [this, i, life = lifeToken()](UIControl&, UIEvent*) {
          // The closure holds a bare pointer to the bar; the token tells it when the bar is gone,
          // since a button may outlive it.
          if (!life.expired() && onTap) onTap(i);
        },
        UIControlEventTouchUpInside);
    // Held weakly because the button owns the item: a strong capture would form a cycle and keep
    // both alive.
    items[i]->onChange = [weak = std::weak_ptr<UITabBarButton>(button)] {
      if (auto b = weak.lock()) b->refresh();
    };
    buttons_.push_back(button);
    addSubview(button);
  }
  // With tab 3 selected and only two new items, the selection becomes NSNotFound and no button is
  // lit.
  if (selected_ >= buttons_.size()) selected_ = NSNotFound;
  setSelectedIndex(selected_);
  setNeedsLayout();
}

std::shared_ptr<UITabBarItem> UITabBar::selectedItem() const {
  return selected_ < buttons_.size() ? buttons_[selected_]->item() : nullptr;
}

void UITabBar::setSelectedIndex(std::size_t index) {
  selected_ = index;
  // An index beyond the buttons, NSNotFound included, deselects them all.
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(i == index);
}

void UITabBar::layoutSubviews() {
  CGRect b = bounds();
  if (buttons_.empty()) return;
  double w = b.width() / static_cast<double>(buttons_.size());
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setFrame(CGRect::make(w * static_cast<double>(i), 0, w, b.height()));
  }
}

// Passes its layout on to the controller. The pointer back is bare, so the controller clears it in
// its destructor in case the view lives longer.
class TabContainerView : public UIView {
 public:
  TabContainerView(const CGRect& frame, UITabBarController* tabs) : UIView(frame), tabs_(tabs) {}
  void layoutSubviews() override {
    if (tabs_) tabs_->layoutContainer();
  }
  UITabBarController* tabs_;
};

UITabBarController::UITabBarController() {
  tabBar_ = std::make_shared<UITabBar>();
  tabBar_->onTap = [this](std::size_t index) { tapped(index); };
}

UITabBarController::~UITabBarController() {
  // The bar is shared and may outlive the controller that its callback points to.
  tabBar_->onTap = nullptr;
  if (auto v = viewIfLoaded()) {
    if (auto* container = dynamic_cast<TabContainerView*>(v.get())) container->tabs_ = nullptr;
  }
}

void UITabBarController::loadView() {
  auto container = std::make_shared<TabContainerView>(UIScreen::mainScreen().bounds(), this);
  // Set first, because layoutContainer and frameForChild work from the loaded view.
  setView(container);
  container->addSubview(tabBar_);
  if (auto selected = selectedViewController()) container->insertSubviewBelow(selected->view(), tabBar_.get());
  layoutContainer();
  updateTabBarVisibility();
}

CGRect UITabBarController::frameForChild() const {
  auto v = viewIfLoaded();
  CGRect b = v ? v->bounds() : UIScreen::mainScreen().bounds();
  // On a view 568 high the child gets 519 above an opaque bar, and the full 568 when the bar is
  // translucent or hidden.
  bool shortened = !tabBar_->isHidden() && !tabBar_->isTranslucent();
  return CGRect::make(0, 0, b.width(), b.height() - (shortened ? kTabBarHeight : 0));
}

void UITabBarController::layoutContainer() {
  auto v = viewIfLoaded();
  if (!v) return;
  CGRect b = v->bounds();
  tabBar_->setFrame(CGRect::make(0, b.height() - kTabBarHeight, b.width(), kTabBarHeight));
  // Checked first so that a layout pass never loads the child's view.
  if (auto selected = selectedViewController(); selected && selected->isViewLoaded()) {
    selected->view()->setFrame(frameForChild());
  }
}

// Departing children leave first, then new ones join, then the buttons are rebuilt and a selection
// made. Null entries are dropped. A selected child that stays remains selected, even at another
// index; otherwise the first is chosen.
void UITabBarController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool) {
  std::erase(controllers, nullptr);
  auto old = selectedViewController();
  bool visible = isAppearingOrAppeared() && viewIfLoaded() && viewIfLoaded()->window();
  // Loops over a copy, as removing a child changes the list itself.
  for (auto& c : std::vector<std::shared_ptr<UIViewController>>(childViewControllers())) {
    if (std::find(controllers.begin(), controllers.end(), c) != controllers.end()) continue;
    if (c == old) {
      if (visible) c->beginAppearanceTransition(false, false);
      if (auto cv = c->viewIfLoaded()) cv->removeFromSuperview();
      if (visible) c->endAppearanceTransition();
    }
    c->willMoveToParentViewController(nullptr);
    c->removeFromParentViewController();
  }
  for (auto& c : controllers) {
    if (c->parentViewController() == this) continue;
    addChildViewController(c);
    c->didMoveToParentViewController(this);
  }
  children_ = controllers;
  // Cleared so that select(0) below neither returns early nor takes a new child at the old index
  // for the outgoing one.
  selected_ = NSNotFound;
  tabItemsChanged();
  std::size_t keep = 0;
  if (old) {
    auto it = std::find(controllers.begin(), controllers.end(), old);
    if (it != controllers.end()) keep = static_cast<std::size_t>(it - controllers.begin());
  }
  if (!controllers.empty()) {
    // From [A, B] with B selected to [B, C], only the index moves to 0; B's view stays in place
    // and gets no appearance calls.
    if (old && keep < controllers.size() && controllers[keep] == old) {
      selected_ = keep;
      tabBar_->setSelectedIndex(keep);
    } else {
      select(0);
    }
  }
}

void UITabBarController::tabItemsChanged() {
  std::vector<std::shared_ptr<UITabBarItem>> items;
  for (auto& c : childViewControllers()) {
    items.push_back(c->sharedTabBarItem());
  }
  tabBar_->setItems(items);
  tabBar_->setSelectedIndex(selected_);
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
  auto& c = childViewControllers();
  return selected_ < c.size() ? c[selected_] : nullptr;
}

void UITabBarController::setSelectedIndex(std::size_t index) {
  if (index >= childViewControllers().size()) return;
  select(index);
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller) {
  auto& c = childViewControllers();
  auto it = std::find(c.begin(), c.end(), controller);
  if (it != c.end()) select(static_cast<std::size_t>(it - c.begin()));
}

// Both appearance transitions begin before the views change and end after, and only when the
// container is in a window. Without a loaded container just the index and the bar change, and
// loadView inserts the view later.
void UITabBarController::select(std::size_t index) {
  if (index == selected_) return;
  auto old = selectedViewController();
  selected_ = index;
  tabBar_->setSelectedIndex(index);
  auto next = selectedViewController();
  auto container = viewIfLoaded();
  bool visible = isAppearingOrAppeared() && container && container->window();
  if (visible) {
    if (old) old->beginAppearanceTransition(false, false);
    if (next) next->beginAppearanceTransition(true, false);
  }
  if (old) {
    // Removed only while still in this container; it may have been moved elsewhere.
    if (auto v = old->viewIfLoaded(); v && container && v->superviewPointer() == container.get()) v->removeFromSuperview();
  }
  if (container && next) {
    auto v = next->view();
    v->setFrame(frameForChild());
    container->insertSubviewBelow(v, tabBar_.get());
  }
  // The frame above used the bar's former visibility; this fits the view again if the new child
  // wants it otherwise.
  updateTabBarVisibility();
  if (visible) {
    if (old) old->endAppearanceTransition();
    if (next) next->endAppearanceTransition();
  }
}

void UITabBarController::tapped(std::size_t index) {
  auto& c = childViewControllers();
  if (index >= c.size()) return;
  auto target = c[index];
  auto d = delegate();
  // The delegate is asked and told even for the tab already selected, where select itself does
  // nothing.
  if (d && !d->tabBarControllerShouldSelectViewController(*this, *target)) return;
  select(index);
  if (d) d->tabBarControllerDidSelectViewController(*this, *target);
}

void UITabBarController::updateTabBarVisibility() {
  auto selected = selectedViewController();
  bool hide = selected && selected->wantsBottomBarHidden();
  if (tabBar_->isHidden() != hide) {
    tabBar_->setHidden(hide);
    // Showing or hiding the bar changes the room left for the child.
    if (selected && selected->isViewLoaded() && viewIfLoaded()) {
      selected->view()->setFrame(frameForChild());
    }
  }
}

// Names just the selected child; the others are off screen.
std::vector<UIViewController*> UITabBarController::childrenForAppearance() const {
  if (auto s = selectedViewController()) return {s.get()};
  return {};
}

}  // namespace zelvo::platform
