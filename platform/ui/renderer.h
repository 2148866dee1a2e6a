#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/drawing_context.h"
#include "platform/graphics/image.h"

namespace zelvo::platform {

class UIView;

// Drawing the view tree as the screen shows it. Each of these first runs the layout and display
// that are pending, as the platform does before it draws, then draws the layers with running
// animations at their present values.

// Draws the view and everything in it into the context, the view's bounds fitted to `rect` of
// the context's user space. The view's own position and transform play no part.
void drawViewHierarchyInRect(UIView& view, CGContext& context, const CGRect& rect);

// The view's bounds, or the part `rect` of them (in the view's coordinates), as an image at
// the screen scale, transparent where nothing is drawn. Nothing for an empty rectangle.
std::shared_ptr<const UIImage> snapshotView(UIView& view);
std::shared_ptr<const UIImage> snapshotView(UIView& view, const CGRect& rect);

// Draws every visible window of the application back to front, each at its frame, into the
// context's user space in screen points.
void drawWindows(CGContext& context);

// The screen as a display shows it: the windows, with the status bar over the app's windows
// and under those of the status bar's level and above.
void drawScreen(CGContext& context);

// Frames of the screen for a display: drawScreen into a bitmap of the screen's size at its
// scale, black where no window shows. A new frame is due only when
// a layer changed since the last one, an animation runs, or the status bar shows another time
// or style.
class ScreenRenderer {
 public:
  bool needsFrame() const;
  std::shared_ptr<const Bitmap> renderFrame();

 private:
  std::optional<std::uint64_t> renderedChange_;
  std::string renderedStatusBar_;
};

}  // namespace zelvo::platform
