#include "platform/ui/update_cycle.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"
#include "platform/ui/layer.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

UpdateCycle& UpdateCycle::shared() {
  static SharedInstance<UpdateCycle> instance;
  return instance.get();
}

void UpdateCycle::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  RunLoop::main().dispatchAsync([] { UpdateCycle::shared().run(); });
}

void UpdateCycle::viewNeedsLayout(UIView& view) {
  layout_.push_back({view.lifeToken(), &view});
  schedule();
}

void UpdateCycle::layerNeedsDisplay(CALayer& layer) {
  display_.push_back({layer.lifeToken(), &layer});
  schedule();
}

void UpdateCycle::run() {
  scheduled_ = false;
  // Layout first, from each view's top ancestor, until nothing more asks for it.
  for (int round = 0; round < 8 && !layout_.empty(); ++round) {
    auto pending = std::move(layout_);
    layout_.clear();
    // A pass from a top ancestor lays out every view under it that asked: a view it has laid
    // out needs no second pass over the same tree.
    std::vector<const UIView*> walked;
    for (auto& entry : pending) {
      auto alive = entry.life.lock();
      if (!alive) continue;
      auto* view = static_cast<UIView*>(entry.object);
      UIView* top = view;
      while (top->superviewPointer()) top = top->superviewPointer();
      const bool walkedTop = std::find(walked.begin(), walked.end(), top) != walked.end();
      if (walkedTop && !view->needsLayout()) continue;
      if (!walkedTop) walked.push_back(top);
      auto keep = top->weak_from_this().lock();
      top->layoutIfNeeded();
    }
  }
  auto pending = std::move(display_);
  display_.clear();
  for (auto& entry : pending) {
    auto alive = entry.life.lock();
    if (!alive) continue;
    static_cast<CALayer*>(entry.object)->displayIfNeeded();
  }
}

}  // namespace zelvo::platform
