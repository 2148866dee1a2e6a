/*
 * Builds bar button items and runs their actions, and replaces the items on either side of a
 * navigation item. An action given with a target runs only while that target lives.
 */
#include "platform/ui/bar_items.h"

#include "platform/ui/weak_link.h"

namespace zelvo::platform {

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::itemWithImage(std::shared_ptr<const UIImage> image,
                                                                UIBarButtonItemStyle style,
                                                                std::weak_ptr<void> target, Action action) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->image_ = std::move(image);
  item->style_ = style;
  item->setTargetAction(std::move(target), std::move(action));
  return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::itemWithTitle(std::string title, UIBarButtonItemStyle style,
                                                                std::weak_ptr<void> target, Action action) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->title_ = std::move(title);
  item->style_ = style;
  item->setTargetAction(std::move(target), std::move(action));
  return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::itemWithCustomView(std::shared_ptr<UIView> view) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->customView_ = std::move(view);
  return item;
}

void UIBarButtonItem::setTargetAction(std::weak_ptr<void> target, Action action) {
  // Asked before the move below empties target. The flag is needed because a target that has died
  // and one never given both fail to lock, yet only the first must stop the action.
  hasTarget_ = linksAnObject(target);
  target_ = std::move(target);
  action_ = std::move(action);
}

void UIBarButtonItem::performAction() {
  if (!enabled_ || !action_) return;
  // Keeps the item alive if its action drops the last other reference. An item not owned by a
  // shared_ptr gives null here and still runs its action.
  auto keep = weak_from_this().lock();
  if (hasTarget_) {
    // Held until the action returns, so the target cannot be destroyed halfway through.
    auto alive = target_.lock();
    if (!alive) return;
    action_(*this);
  } else {
    action_(*this);
  }
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool) {
  left_.clear();
  // A null item leaves the side empty instead of storing a null entry.
  if (item) left_.push_back(std::move(item));
  changed();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool) {
  right_.clear();
  if (item) right_.push_back(std::move(item));
  changed();
}

}  // namespace zelvo::platform
