#pragma once

#include <memory>

#include "platform/foundation/life_token.h"
#include "src/controls/toaster.h"
#include "src/core/model/zv_queue.h"

namespace zelvo {

// Keeps at most one toast on screen. A toast handed over while another shows (or waits) waits;
// the most recently handed-over waiting toast goes next, right when the one on screen is removed.
class ToasterManager {
 public:
  static ToasterManager& sharedManager();

  void addToQueue(const std::shared_ptr<Toaster>& toast);
  // Puts the toast on the application's last window and runs its time line: its start
  // animation, its end animation after its duration, removal 0.05 s before that ends.
  void toast(const std::shared_ptr<Toaster>& toast);
  // Shows the newest waiting toast when none is on screen.
  void scheduleNext();

  bool inToastAction() const { return inToastAction_; }
  // The toast on screen, nullptr when none is.
  const std::shared_ptr<Toaster>& currentToast() const { return current_; }
  const ZVQueue<Toaster>& toastQueue() const { return toastQueue_; }

 private:
  void finish(const std::shared_ptr<Toaster>& toast);

  ZVQueue<Toaster> toastQueue_;
  bool inToastAction_ = false;
  std::shared_ptr<Toaster> current_;
  // Delayed steps hold this weakly, so a manager made anew ignores the old one's.
  platform::LifeToken life_;
};

}  // namespace zelvo
