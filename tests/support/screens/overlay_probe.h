#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/ui/alert_view.h"

namespace zelvo::testkit {

// A toast as the toast queue holds it.
struct ToastSeen {
  std::string text;
  std::int32_t style = 0;
  std::int32_t context = 0;
  // The cover's frame in window coordinates.
  platform::CGRect frame;
  bool operator==(const ToastSeen& other) const {
    return text == other.text && style == other.style && context == other.context;
  }
};

// The progress overlay on a window.
struct ProgressOverlaySeen {
  bool shown = false;
  std::string title;
  // The result image's name; "" while the overlay runs.
  std::string imageName;
  bool spinner = false;
  bool ring = false;
  // As on screen now (the ending's steps change the model ahead of it).
  platform::CGRect frame;
};

// What screens show over themselves now: the toast on screen and those waiting, and the
// progress overlays and alerts on the application's windows.
class OverlayProbe {
 public:
  static std::optional<ToastSeen> toastOnScreen();
  // In the order they will come on screen.
  static std::vector<ToastSeen> waitingToasts();
  // The top-most progress overlay; `shown` false when no window holds one.
  static ProgressOverlaySeen progressOverlay();
  static int progressOverlayCount();
  // The alert on a visible window, if any.
  static std::shared_ptr<platform::UIAlertView> shownAlert();
};

}  // namespace zelvo::testkit
