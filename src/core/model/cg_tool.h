#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/geometry.h"
#include "platform/graphics/image.h"

namespace zelvo {

// Turning, scaling, compressing, comparing and cutting images. Each gives nothing for a missing
// image or one without pixels.
class CGTool {
 public:
  using Image = std::shared_ptr<const platform::UIImage>;

  // Turned about its centre by the angle (positive turns clockwise on screen) in an image of
  // the same size at the screen scale; what falls outside is cut off.
  static Image rotateImage(const Image& image, std::int32_t degree);
  // Stretched to exactly the size at scale 1; the aspect ratio is not kept.
  static Image imageWithImage(const Image& image, platform::CGSize size);
  // JPEG at quality 0.5 of the image redrawn 400 points wide at scale 1, its height scaled
  // alike, so narrower images are enlarged.
  static std::optional<std::string> returnImageAsData(const Image& image);
  // Whether the two images give byte for byte the same returnImageAsData.
  static bool image(const Image& image, const Image& other);
  // Drawn into an image of the size at the screen scale, with a transparent round hole: centred
  // on the rectangle's centre, its radius half the rectangle's shorter side.
  static Image cutImage(const Image& image, platform::CGSize size, const platform::CGRect& hole);
};

}  // namespace zelvo
