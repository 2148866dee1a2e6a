#pragma once

#include <memory>

#include "platform/foundation/subscription.h"
#include "platform/ui/local_notification.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

class UIButton;

// The phone's notice of a local notification shown while the app was not in front: a banner
// across the top of the screen, above the app's windows, with the oldest waiting notice's title
// and body. A tap on it opens the app with that notice (ApplicationEvents::openLocalNotification),
// after which the banner shows the next one waiting, or goes. The shell installs it; without it
// shown notices only wait in LocalNotificationCenter::shown().
class NoticeBanner {
 public:
  static constexpr double kHeight = 72;

  static NoticeBanner& shared();
  NoticeBanner();
  ~NoticeBanner();
  NoticeBanner(const NoticeBanner&) = delete;
  NoticeBanner& operator=(const NoticeBanner&) = delete;

  // Starts following the shown notices.
  void install();
  // Its window, visible while a notice waits.
  const std::shared_ptr<UIWindow>& window() const { return window_; }
  // The notice on the banner; nullptr while it is hidden.
  const std::shared_ptr<UILocalNotification>& notice() const { return notice_; }

 private:
  void refresh();
  void open();

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UIButton> button_;
  std::shared_ptr<UILocalNotification> notice_;
  Subscription shownChanged_;
};

}  // namespace zelvo::platform
