#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/recording_context.h"

namespace zelvo::platform {

// A picture of the screen as a display shows it (drawScreen: the windows and the status bar),
// taken the same way headless or not. First every view on show brings in pixels that come from
// elsewhere: a web view's page is captured into it.
struct Screenshot {
  // The screen's size at its scale, black where no window shows; nothing when it cannot be drawn.
  std::shared_ptr<const Bitmap> bitmap;
  // The same drawing recorded in screen points, to find where texts and images went.
  std::shared_ptr<const DrawingRecording> drawing;

  std::optional<std::string> png() const;
};

Screenshot takeScreenshot();

// Writes a screenshot as a PNG file, whole or not at all; false when it could not.
bool writeScreenshot(const std::filesystem::path& path);

}  // namespace zelvo::platform
