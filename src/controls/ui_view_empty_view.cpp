/*
 * Keeps extra values for views in one shared table keyed by the view's address. Getters go through
 * valuesOf, which adds no entry and gives defaults for an unknown view; setters go through
 * writableValuesOf, which creates the entry on the first write. Both drop entries whose view has
 * died, because a new view can be given the same address.
 */
#include "src/controls/ui_view_empty_view.h"

#include <unordered_map>

#include "platform/foundation/shared_instance.h"

namespace zelvo {

namespace {

struct EmptyViewValues {
  // Set when the view was held by a shared_ptr at the first write: once that has expired the
  // address may belong to a new view, which must not inherit the values.
  std::weak_ptr<const platform::UIResponder> owner;
  // An expired owner alone can't tell a dead view from one that no shared_ptr ever held; this flag
  // can.
  bool owned = false;
  UIViewEmptyView::ContentCheckingBlock viewContentCheckingBlock;
  UIViewEmptyView::ReloadBlock reloadViewContentBlock;
  std::shared_ptr<platform::UIView> emptyView;
  std::shared_ptr<platform::UIView> failedView;
  std::int32_t currentState = 0;

  bool stale() const { return owned && owner.expired(); }
};

using Table = std::unordered_map<const platform::UIView*, EmptyViewValues>;

Table& table() {
  static platform::SharedInstance<Table> shared;
  return shared.get();
}

const EmptyViewValues* valuesOf(const platform::UIView& view) {
  auto& values = table();
  auto it = values.find(&view);
  if (it == values.end()) return nullptr;
  if (it->second.stale()) {
    // The lookup goes by address alone, so a stale hit holds the values of a dead view and must
    // not be returned.
    values.erase(it);
    return nullptr;
  }
  return &it->second;
}

EmptyViewValues& writableValuesOf(platform::UIView& view) {
  auto& values = table();
  // Sweeps out the entries of dead views at each write. It has to come before try_emplace, which
  // would otherwise find a dead view's entry at a reused address and hand it on.
  std::erase_if(values, [](auto& entry) { return entry.second.stale(); });
  auto [it, added] = values.try_emplace(&view);
  // The owner is recorded once, at the first write. A view that writes from its own constructor
  // has no shared_ptr yet, so owned stays false for it.
  if (added) {
    it->second.owner = view.weak_from_this();
    it->second.owned = !it->second.owner.expired();
  }
  return it->second;
}

}  // namespace

UIViewEmptyView::ContentCheckingBlock UIViewEmptyView::viewContentCheckingBlock(const platform::UIView& view) {
  auto* values = valuesOf(view);
  // The null becomes an empty std::function, so test the result before calling it: calling an
  // empty one throws.
  return values ? values->viewContentCheckingBlock : nullptr;
}

void UIViewEmptyView::setViewContentCheckingBlock(platform::UIView& view, ContentCheckingBlock block) {
  writableValuesOf(view).viewContentCheckingBlock = std::move(block);
}

UIViewEmptyView::ReloadBlock UIViewEmptyView::reloadViewContentBlock(const platform::UIView& view) {
  auto* values = valuesOf(view);
  return values ? values->reloadViewContentBlock : nullptr;
}

void UIViewEmptyView::setReloadViewContentBlock(platform::UIView& view, ReloadBlock block) {
  writableValuesOf(view).reloadViewContentBlock = std::move(block);
}

std::shared_ptr<platform::UIView> UIViewEmptyView::emptyView(const platform::UIView& view) {
  auto* values = valuesOf(view);
  return values ? values->emptyView : nullptr;
}

void UIViewEmptyView::setEmptyView(platform::UIView& view, std::shared_ptr<platform::UIView> emptyView) {
  writableValuesOf(view).emptyView = std::move(emptyView);
}

std::shared_ptr<platform::UIView> UIViewEmptyView::failedView(const platform::UIView& view) {
  auto* values = valuesOf(view);
  return values ? values->failedView : nullptr;
}

void UIViewEmptyView::setFailedView(platform::UIView& view, std::shared_ptr<platform::UIView> failedView) {
  writableValuesOf(view).failedView = std::move(failedView);
}

std::int32_t UIViewEmptyView::currentState(const platform::UIView& view) {
  auto* values = valuesOf(view);
  return values ? values->currentState : 0;
}

void UIViewEmptyView::setViewNetworkState(platform::UIView& view, std::int32_t state) {
  writableValuesOf(view).currentState = state;
  reconfigViewForCurrentState(view);
}

void UIViewEmptyView::reconfigViewForCurrentState(platform::UIView&) {}

void UIViewEmptyView::didAddSubview(platform::UIView& view, platform::UIView*) { reconfigViewForCurrentState(view); }

void UIViewEmptyView::willRemoveSubview(platform::UIView& view, platform::UIView*) {
  reconfigViewForCurrentState(view);
}

}  // namespace zelvo
