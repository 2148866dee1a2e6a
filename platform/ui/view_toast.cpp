/*
 * Adds a toast above a view and removes it through a main run loop timer, whose closure keeps it
 * alive.
 */
#include "platform/ui/view_toast.h"

#include "platform/foundation/run_loop.h"

namespace zelvo::platform {

void showToastView(UIView& over, const std::shared_ptr<UIView>& toast, double duration, CGPoint center) {
  if (!toast) return;
  over.addSubview(toast);
  toast->setCenter(center);
  RunLoop::main().dispatchAfter(duration, [toast] { toast->removeFromSuperview(); });
}

}  // namespace zelvo::platform
