#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/view.h"

namespace zelvo {

// Empty-view and network-state values that any view can carry: the hooks a view would use to
// show its empty view or its failed view by the state of its content. Nothing switches views
// yet: reconfigViewForCurrentState, which the state change and the subview hooks call, does
// nothing, so a view with these values adds and removes subviews exactly as one without them.
// The values sit in a side table keyed by the view; a view held by a shared_ptr loses them
// when it dies.
class UIViewEmptyView {
 public:
  using ContentCheckingBlock = std::function<bool()>;
  using ReloadBlock = std::function<void()>;

  static ContentCheckingBlock viewContentCheckingBlock(const platform::UIView& view);
  static void setViewContentCheckingBlock(platform::UIView& view, ContentCheckingBlock block);
  static ReloadBlock reloadViewContentBlock(const platform::UIView& view);
  static void setReloadViewContentBlock(platform::UIView& view, ReloadBlock block);
  static std::shared_ptr<platform::UIView> emptyView(const platform::UIView& view);
  static void setEmptyView(platform::UIView& view, std::shared_ptr<platform::UIView> emptyView);
  static std::shared_ptr<platform::UIView> failedView(const platform::UIView& view);
  static void setFailedView(platform::UIView& view, std::shared_ptr<platform::UIView> failedView);

  // 0 until a state is set.
  static std::int32_t currentState(const platform::UIView& view);
  static void setViewNetworkState(platform::UIView& view, std::int32_t state);
  static void reconfigViewForCurrentState(platform::UIView& view);

  // What the view's didAddSubview and willRemoveSubview hooks do with these values.
  static void didAddSubview(platform::UIView& view, platform::UIView* subview);
  static void willRemoveSubview(platform::UIView& view, platform::UIView* subview);
};

}  // namespace zelvo
