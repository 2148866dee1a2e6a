/*
 * Makes the label and the icon that list cells are built from, already attached to their parent.
 * Neither gets a frame here, and the label gets no text, so the caller uses the returned pointer
 * to fill and place it.
 */
#include "src/controls/cell_views.h"

#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

std::shared_ptr<platform::UILabel> addCellLabel(platform::UIView& parent, double fontSize, std::uint32_t argb,
                                                platform::NSTextAlignment alignment) {
  auto label = parent.addSubview<platform::UILabel>();
  label->setFont(platform::UIFont::systemFontOfSize(fontSize));
  label->setTextColor(ColorTool::colorFromHex(argb));
  label->setTextAlignment(alignment);
  label->setBackgroundColor(platform::UIColor::clearColor());
  return label;
}

std::shared_ptr<platform::UIImageView> addCellIcon(platform::UIView& parent, const char* name) {
  auto icon = parent.addSubview<platform::UIImageView>();
  icon->setImage(platform::UIImage::imageNamed(name));
  // Aspect fit keeps the picture's proportions when the cell gives it a frame of another shape.
  icon->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  return icon;
}

}  // namespace zelvo
