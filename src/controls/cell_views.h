#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace zelvo {

// The small views the list cells are built of, made one way; each is added to the parent and
// placed by the cell's layout.

// A text of the system font at the size, in the colour (0xAARRGGBB), on a clear ground.
std::shared_ptr<platform::UILabel> addCellLabel(platform::UIView& parent, double fontSize, std::uint32_t argb,
                                                platform::NSTextAlignment alignment = platform::NSTextAlignment::Left);
// A picture of the art table fitted into its frame.
std::shared_ptr<platform::UIImageView> addCellIcon(platform::UIView& parent, const char* name);

}  // namespace zelvo
