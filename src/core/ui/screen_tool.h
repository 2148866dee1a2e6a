#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/geometry.h"
#include "platform/graphics/image.h"
#include "platform/ui/responder.h"
#include "platform/ui/view.h"

namespace zelvo {

// Pictures of the screen, the status bar's height and the launch image for the device.
class ScreenTool {
 public:
  // When the target is a platform::UIImageSavingTarget: saves a picture of the key window (its
  // size, the screen scale, not opaque) to the album, tells the target when done and answers
  // true. Otherwise, or without a key window, does nothing and answers false.
  static bool snapshotAndSaveForTarget(const std::shared_ptr<platform::UIResponder>& target);
  // The view's bounds less the insets, at the screen scale (not opaque); nothing for a missing
  // view or when the insets leave nothing.
  static std::shared_ptr<const platform::UIImage> snapshotForView(const std::shared_ptr<platform::UIView>& view,
                                                                  const platform::UIEdgeInsets& offset);
  // Every window of the app drawn back to front into an image of the key window's size at the
  // screen scale (not opaque); nothing without a key window.
  static std::shared_ptr<const platform::UIImage> snapshotAndReturn();
  static double getStatusBarHeight();
  // The launch image's resource name for the device's kind and screen; nothing for a screen no
  // launch image is made for.
  static std::optional<std::string> getLaunchImageName();
};

}  // namespace zelvo
