#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/graphics/color.h"
#include "platform/graphics/image.h"
#include "platform/ui/animation.h"
#include "platform/ui/window.h"
#include "src/frame/theme/theme_res.h"

namespace zelvo {

// What the popups, menus and overlays laid over the whole app share.

// The top of the application's window list, where overlays go; nullptr without windows.
std::shared_ptr<platform::UIWindow> lastWindow();
// The key window's bounds, or the main screen's when there is no key window.
platform::CGRect keyWindowBounds();

// A picture of every window (ScreenTool::snapshotAndReturn) blurred with two box blurs of the
// radius and no tint; nullptr when there is no picture to take.
std::shared_ptr<const platform::UIImage> blurredScreenSnapshot(double radius);

// The colour of a category of the current theme, read now.
platform::UIColor themeColor(ThemeColor category);

// "transform.scale" from `from` (unset: what is on screen) to `to`. A held animation keeps its
// end value after it ends (fill mode forwards).
std::shared_ptr<platform::CABasicAnimation> scaleAnimation(std::optional<double> from, double to, double duration,
                                                           platform::CAMediaTimingFunction::Name timing,
                                                           bool held = false);

// The zoom of the dimmed panels: "transform.scale" and "opacity" together, each in fill mode
// forwards; a held group also stays on the layer after it ends.
std::shared_ptr<platform::CAAnimationGroup> zoomAnimation(double fromScale, double toScale, double fromOpacity,
                                                          double toOpacity, double duration,
                                                          platform::CAMediaTimingFunction::Name timing, bool held);

// The dimmed panels (the popup grid, the list dialog): a window-sized container that zooms in
// from 0.3 round its centre while it and a dark background fade in over 0.2 s, and back out.
// A held zoom stays on the container's layer after it ends.
inline constexpr double kZoomedOverlayDuration = 0.2;
void zoomInOverlay(platform::UIWindow& window, platform::UIView& background, platform::UIView& container, bool held);
void zoomOutOverlay(platform::UIView& background, platform::UIView& container, double zoomDuration,
                    platform::CAMediaTimingFunction::Name timing, bool held);

}  // namespace zelvo
