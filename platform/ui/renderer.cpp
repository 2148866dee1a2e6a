/*
 * Draws layer trees into graphics contexts: one view fitted to a rectangle, part of a view as an
 * image, or the windows with or without the status bar. Pending layout is brought up to date
 * before the layers are drawn, so geometry has to be read after that step. ScreenRenderer
 * remembers the layer change count and the status bar's state from its last frame, and compares
 * them to tell whether another is due.
 */
#include "platform/ui/renderer.h"

#include "platform/graphics/cairo_context.h"
#include "platform/graphics/recording_context.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

namespace {

void updateScreen() { UIApplication::sharedApplication().updateDisplay(); }

bool runsAnimations(const CALayer& layer) {
  if (layer.hasRunningAnimations()) return true;
  for (auto& sub : layer.sublayers()) {
    if (runsAnimations(*sub)) return true;
  }
  return false;
}

void drawLayerInRect(const CALayer& layer, CGContext& context, const CGRect& bounds, const CGRect& rect) {
  // Empty bounds have nothing to draw and would make the scale below divide by zero.
  if (bounds.width() <= 0 || bounds.height() <= 0) return;
  context.saveGState();
  // The transforms reach a point in reverse order. For bounds at (10, 0) sized 100 by 50 and a
  // rect at the origin sized 200 by 100, the point (60, 25) moves to (50, 25), then scales to
  // (100, 50), the middle of both.
  context.translateCTM(rect.minX(), rect.minY());
  context.scaleCTM(rect.width() / bounds.width(), rect.height() / bounds.height());
  context.translateCTM(-bounds.minX(), -bounds.minY());
  layer.renderInContext(context);
  context.restoreGState();
}

}  // namespace

void drawViewHierarchyInRect(UIView& view, CGContext& context, const CGRect& rect) {
  updateScreen();
  drawLayerInRect(view.layer(), context, view.layer().presentationProperties().bounds, rect);
}

std::shared_ptr<const UIImage> snapshotView(UIView& view) { return snapshotView(view, view.bounds()); }

std::shared_ptr<const UIImage> snapshotView(UIView& view, const CGRect& rect) {
  if (rect.width() <= 0 || rect.height() <= 0) return nullptr;
  auto context = makeImageContext(rect.size, false, UIScreen::mainScreen().scale());
  updateScreen();
  // The part asked for: the view's bounds drawn with that part's corner at the origin.
  const CGRect bounds = view.layer().presentationProperties().bounds;
  // For bounds of 100 by 100 at the origin and a part at (20, 30), the whole view is drawn at
  // (-20, -30). The size is unchanged, so the scale is 1 and the context's edges cut out the part.
  drawLayerInRect(view.layer(), *context, bounds,
                  CGRect{{bounds.minX() - rect.minX(), bounds.minY() - rect.minY()}, bounds.size});
  return context->takeImage();
}

namespace {

void drawWindowsWithStatusBar(CGContext& context, bool withStatusBar) {
  updateScreen();
  auto& application = UIApplication::sharedApplication();
  // Starting as already drawn, when no bar is wanted, switches off both places that could draw it.
  bool barDrawn = !withStatusBar;
  auto drawBar = [&] {
    barDrawn = true;
    const UIScreen& screen = UIScreen::mainScreen();
    application.statusBar().draw(context, CGRect::make(0, 0, screen.bounds().width(), screen.statusBarHeight()));
  };
  // The status bar lies over the app's windows and under alerts, as a window of its level would.
  for (auto& window : application.windows()) {
    // The bar goes in once, just before the first window at its level or above; if there is none,
    // it is drawn after the loop.
    if (!barDrawn && window->windowLevel() >= UIWindowLevelStatusBar) drawBar();
    context.saveGState();
    context.concatCTM(window->layer().presentationProperties().toSuperlayer());
    window->layer().renderInContext(context);
    context.restoreGState();
  }
  if (!barDrawn) drawBar();
}

}  // namespace

void drawWindows(CGContext& context) { drawWindowsWithStatusBar(context, false); }

void drawScreen(CGContext& context) { drawWindowsWithStatusBar(context, true); }

bool ScreenRenderer::needsFrame() const {
  // renderedChange_ is empty before the first frame and equals no count, so a first frame is due.
  if (renderedChange_ != CALayer::changeCount()) return true;
  if (renderedStatusBar_ != UIApplication::sharedApplication().statusBar().drawnState()) return true;
  for (auto& window : UIApplication::sharedApplication().windows()) {
    if (runsAnimations(window->layer())) return true;
  }
  return false;
}

std::shared_ptr<const Bitmap> ScreenRenderer::renderFrame() {
  const UIScreen& screen = UIScreen::mainScreen();
  CairoContext context(screen.bounds().size, true, screen.scale());
  drawScreen(context);
  // Read after drawing, because the layout and display run by drawScreen can change layers
  // themselves; an earlier count could make the next check ask for a frame with nothing new.
  renderedChange_ = CALayer::changeCount();
  renderedStatusBar_ = UIApplication::sharedApplication().statusBar().drawnState();
  return context.takeBitmap();
}

}  // namespace zelvo::platform
