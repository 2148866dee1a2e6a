/*
 * Takes the screen twice over, once as pixels and once as recorded drawing, after asking the
 * visible views to bring their contents up to date. That has to come first, since both passes draw
 * what the views hold by then.
 */
#include "platform/ui/screenshot.h"

#include "platform/foundation/file_locations.h"
#include "platform/graphics/image_data.h"
#include "platform/ui/application.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

namespace {

void updateContents(UIView& view) {
  // Hidden or fully transparent views are skipped together with everything below them.
  if (view.isHidden() || view.alpha() <= 0) return;
  view.updateContentsForScreenshot();
  // A copy: bringing contents in may serve the loop, and the loop may change the tree.
  const auto subviews = view.subviews();
  for (const auto& subview : subviews) updateContents(*subview);
}

}  // namespace

std::optional<std::string> Screenshot::png() const {
  if (!bitmap) return std::nullopt;
  return UIImagePNGRepresentation(*imageWithBitmap(bitmap, UIScreen::mainScreen().scale()));
}

Screenshot takeScreenshot() {
  for (const auto& window : UIApplication::sharedApplication().windows()) updateContents(*window);
  Screenshot shot;
  shot.bitmap = ScreenRenderer().renderFrame();
  RecordingContext recording(UIScreen::mainScreen().bounds().size, UIScreen::mainScreen().scale());
  drawScreen(recording);
  shot.drawing = recording.sharedRecording();
  return shot;
}

bool writeScreenshot(const std::filesystem::path& path) {
  // Without a bitmap there is no PNG, and the file is not touched.
  const auto png = takeScreenshot().png();
  return png && writeFileAtomically(path, *png);
}

}  // namespace zelvo::platform
