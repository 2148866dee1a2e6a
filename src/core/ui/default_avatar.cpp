#include "src/core/ui/default_avatar.h"

#include "platform/graphics/recording_context.h"

namespace zelvo {

namespace {
constexpr const char* kDefaultAvatarName = "avatar_default";
}  // namespace

void showDefaultAvatar(platform::UIImageView& slot) {
  const auto size = slot.bounds().size;
  auto picture = platform::UIImage::imageNamed(kDefaultAvatarName);
  if (!picture || size.width <= 0 || size.height <= 0) return;
  // Laid out again at the same size, the slot keeps the tile it has.
  if (const auto& shown = slot.backgroundColor(); shown && shown->patternImage() && shown->patternImage()->size() == size) {
    return;
  }
  // A pattern colour repeats its picture at the picture's size: one tile as large as the slot.
  platform::UIGraphicsBeginImageContextWithOptions(size, false, 0);
  platform::UIGraphicsGetCurrentContext()->drawImage(platform::CGRect::make(0, 0, size.width, size.height), *picture);
  auto tile = platform::UIGraphicsGetImageFromCurrentImageContext();
  platform::UIGraphicsEndImageContext();
  if (tile) slot.setBackgroundColor(platform::UIColor::colorWithPatternImage(tile));
}

}  // namespace zelvo
