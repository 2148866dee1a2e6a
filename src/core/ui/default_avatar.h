#pragma once

#include "platform/ui/image_view.h"

namespace zelvo {

// A user's picture slot shows the default avatar until a picture is loaded into it, and keeps it
// when none comes: the avatar lies under the view's own image as its background, drawn at the
// view's present size. Call once the view has its frame.
void showDefaultAvatar(platform::UIImageView& slot);

}  // namespace zelvo
