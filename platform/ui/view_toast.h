#pragma once

#include <memory>

#include "platform/foundation/geometry.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

// Options of a notification toast: the toast's background and text colours, each a 0xAARRGGBB
// number.
inline constexpr const char* kNotificationToastBackgroundColorKey = "notification_toast_background_color";
inline constexpr const char* kNotificationToastTextColorKey = "notification_toast_text_color";

// Shows a view over another one for a while: the toast is added on top of `over`, centred at a
// point of its coordinates, and taken away once `duration` seconds have passed. Toasts shown this
// way do not wait for each other.
void showToastView(UIView& over, const std::shared_ptr<UIView>& toast, double duration, CGPoint center);

}  // namespace zelvo::platform
