/*
 * Takes pictures of the app's windows and views and answers questions about the device's screen.
 * The methods are static and keep no state, so each call reads the current key window, main screen
 * or device profile. One snapshot goes straight to the photo album, while the other two hand the
 * image back to the caller.
 */
#include "src/core/ui/screen_tool.h"

#include "platform/foundation/device_profile.h"
#include "platform/graphics/recording_context.h"
#include "platform/ui/application.h"
#include "platform/ui/photo_album.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace zelvo {

using platform::UIApplication;
using platform::UIImage;
using platform::UIScreen;

bool ScreenTool::snapshotAndSaveForTarget(const std::shared_ptr<platform::UIResponder>& target) {
  auto receiver = std::dynamic_pointer_cast<platform::UIImageSavingTarget>(target);
  if (!receiver) return false;
  auto window = UIApplication::sharedApplication().keyWindow();
  if (!window) return false;
  // Both checks come first, so a false answer means no save was requested; true says only that it
  // was, since the outcome reaches the receiver later.
  platform::UIImageWriteToSavedPhotosAlbum(platform::snapshotView(*window), receiver, nullptr);
  return true;
}

std::shared_ptr<const UIImage> ScreenTool::snapshotForView(const std::shared_ptr<platform::UIView>& view,
                                                           const platform::UIEdgeInsets& offset) {
  if (!view) return nullptr;
  const platform::CGRect b = view->bounds();
  // Bounds of 100 by 200 at (0, 0) with insets left 10, right 20, top 5, bottom 15 give a
  // rectangle at (10, 5) of 70 by 180.
  return platform::snapshotView(
      *view, platform::CGRect::make(b.minX() + offset.left, b.minY() + offset.top,
                                    b.width() - offset.left - offset.right,
                                    b.height() - offset.top - offset.bottom));
}

std::shared_ptr<const UIImage> ScreenTool::snapshotAndReturn() {
  auto key = UIApplication::sharedApplication().keyWindow();
  if (!key) return nullptr;
  auto context = platform::makeImageContext(key->bounds().size, false, UIScreen::mainScreen().scale());
  platform::drawWindows(*context);
  return context->makeImage();
}

double ScreenTool::getStatusBarHeight() { return UIScreen::mainScreen().statusBarHeight(); }

std::optional<std::string> ScreenTool::getLaunchImageName() {
  const auto idiom = platform::DeviceProfile::current().interfaceIdiom();
  const double scale = UIScreen::mainScreen().scale();
  if (idiom == platform::UIUserInterfaceIdiom::Pad) {
    if (scale == 1) return "LaunchImage-700-Portrait~ipad.png";
    if (scale == 2) return "LaunchImage-700-Portrait@2x~ipad.png";
    return std::nullopt;
  }
  // A phone, or a device that does not tell its kind.
  const double height = UIScreen::mainScreen().bounds().height();
  // Heights are matched exactly: 667 picks the 667h image, while 812 matches none and gives
  // nothing.
  if (height == 480) return "LaunchImage-700@2x.png";
  if (height == 568) return "LaunchImage-700-568h@2x.png";
  if (height == 667) return "LaunchImage-800-667h@2x.png";
  if (height == 736) return "LaunchImage-800-Portrait-736h@3x.png";
  return std::nullopt;
}

}  // namespace zelvo
