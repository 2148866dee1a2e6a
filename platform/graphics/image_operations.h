#pragma once

#include <memory>

#include "platform/foundation/geometry.h"
#include "platform/graphics/color.h"
#include "platform/graphics/image.h"

namespace zelvo::platform {

// Each makes a new image and gives nothing when the source has no pixels or the result would
// be empty.

// The image stretched into exactly `size` points at `scale`; the aspect ratio is not kept.
std::shared_ptr<const UIImage> imageScaledToSize(const UIImage& image, CGSize size, double scale);

// The image turned about its centre by the angle (positive turns clockwise on screen), in a new
// image of the same size in points at `scale`; what falls outside is cut off.
std::shared_ptr<const UIImage> imageRotatedByDegrees(const UIImage& image, double degrees,
                                                     double scale);

// The part inside `rect` (in points, clipped to the image), whole pixels at the image's scale.
std::shared_ptr<const UIImage> imageCroppedToRect(const UIImage& image, const CGRect& rect);

// A blurred copy of the same size and scale: `iterations` box blurs of `radius` points across
// and down (edges repeat outwards, so borders do not darken), then the tint laid over the
// opaque parts at the tint's own alpha; a clear tint leaves the colours alone.
std::shared_ptr<const UIImage> blurredImageWithRadius(const UIImage& image, double radius,
                                                      int iterations, const UIColor& tintColor);

}  // namespace zelvo::platform
