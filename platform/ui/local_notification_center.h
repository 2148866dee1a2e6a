#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/local_notification.h"

namespace zelvo::platform {

// Posted on the default centre whenever the shown list changes (one shown, one opened).
inline constexpr const char* LocalNotificationCenterShownDidChangeNotification =
    "LocalNotificationCenterShownDidChangeNotification";

// The system's side of local notifications: what the app scheduled, kept in the data root
// across restarts, fired on the clock whether or not the app was launched. A notification
// that falls due while the app is active goes to its delegate; otherwise it is shown, which
// here means one line in the "notifications" outbox, and waits in shown() for the user to
// open it. A repeating one stays scheduled for its next time.
class LocalNotificationCenter : public std::enable_shared_from_this<LocalNotificationCenter> {
 public:
  static LocalNotificationCenter& shared();

  LocalNotificationCenter();
  ~LocalNotificationCenter();

  void schedule(const UILocalNotification& notification);
  std::vector<std::shared_ptr<UILocalNotification>> scheduled() const;
  // Cancels every scheduled notification equal to this one.
  void cancel(const UILocalNotification& notification);
  void cancelAll();

  // Shown while the app was not active and not opened yet, oldest first.
  const std::vector<std::shared_ptr<UILocalNotification>>& shown() const { return shown_; }
  // Takes the notification off the shown list (the user opened it). False when it is not there.
  bool take(const std::shared_ptr<UILocalNotification>& notification);

 private:
  struct Entry {
    UILocalNotification notification;
    WallTime next;
  };

  void load();
  void save() const;
  // Sets the timer for the earliest entry.
  void arm();
  void fireDue();
  void deliver(const UILocalNotification& notification, WallTime firedAt);

  std::vector<Entry> entries_;
  std::vector<std::shared_ptr<UILocalNotification>> shown_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace zelvo::platform
