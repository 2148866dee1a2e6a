/*
 * Stores bar background images by position and metrics together, and gives access to the one
 * shared set of appearance settings.
 */
#include "platform/ui/appearance.h"

#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

namespace {
SharedInstance<UIAppearance> sharedAppearance;
}

std::shared_ptr<const UIImage> UIBarAppearance::backgroundImage(UIBarPosition position, UIBarMetrics metrics) const {
  // Uses find because indexing would insert an empty entry, which a const lookup cannot do.
  auto it = backgroundImages_.find({position, metrics});
  return it == backgroundImages_.end() ? nullptr : it->second;
}

void UIBarAppearance::setBackgroundImage(std::shared_ptr<const UIImage> image, UIBarPosition position,
                                         UIBarMetrics metrics) {
  backgroundImages_[{position, metrics}] = std::move(image);
}

UIAppearance& UIAppearance::shared() { return sharedAppearance.get(); }

}  // namespace zelvo::platform
