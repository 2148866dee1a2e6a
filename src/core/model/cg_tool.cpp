/*
 * Redraws images through the platform's graphics calls and returns new ones; the sources are const
 * and stay as they are. Comparison builds on the JPEG conversion, so both share its fixed width
 * and quality.
 */
#include "src/core/model/cg_tool.h"

#include <algorithm>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_data.h"
#include "platform/graphics/image_operations.h"
#include "platform/graphics/recording_context.h"
#include "platform/graphics/screen_metrics.h"

namespace zelvo {

using platform::CGRect;
using platform::CGSize;

namespace {

constexpr double kDataWidth = 400;
constexpr double kDataQuality = 0.5;

}  // namespace

CGTool::Image CGTool::rotateImage(const Image& image, std::int32_t degree) {
  if (!image) return nullptr;
  return platform::imageRotatedByDegrees(*image, degree, platform::mainScreenScale());
}

CGTool::Image CGTool::imageWithImage(const Image& image, CGSize size) {
  if (!image) return nullptr;
  return platform::imageScaledToSize(*image, size, 1);
}

std::optional<std::string> CGTool::returnImageAsData(const Image& image) {
  // The width is a divisor below, so zero has to be refused here. An 800 by 600 image becomes 400
  // by 300.
  if (!image || image->size().width <= 0) return std::nullopt;
  const double height = image->size().height * kDataWidth / image->size().width;
  const auto redrawn = platform::imageScaledToSize(*image, {kDataWidth, height}, 1);
  if (!redrawn) return std::nullopt;
  return platform::UIImageJPEGRepresentation(*redrawn, kDataQuality);
}

// Two missing images do not count as equal. Since both are redrawn at one width first, images of
// different sizes can still match.
bool CGTool::image(const Image& image, const Image& other) {
  const auto a = returnImageAsData(image);
  const auto b = returnImageAsData(other);
  return a && b && *a == *b;
}

CGTool::Image CGTool::cutImage(const Image& image, CGSize size, const CGRect& hole) {
  if (!image || !platform::bitmapOfImage(*image)) return nullptr;
  auto context = platform::makeImageContext(size, false, platform::mainScreenScale());
  context->drawImage(CGRect{{0, 0}, size}, *image);
  // A hole rectangle of 100 by 60 at (10, 20) gives radius 30 and centre (60, 50), so the circle
  // fills the square from (30, 20) to (90, 80).
  const double radius = std::min(hole.width(), hole.height()) / 2;
  const double cx = hole.minX() + hole.width() / 2, cy = hole.minY() + hole.height() / 2;
  // Clear erases what is already drawn, so the image has to be drawn before this.
  context->setBlendMode(platform::CGBlendMode::Clear);
  context->fillEllipseInRect(CGRect::make(cx - radius, cy - radius, 2 * radius, 2 * radius));
  return context->makeImage();
}

}  // namespace zelvo
