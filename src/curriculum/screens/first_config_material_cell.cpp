/*
 * Arranges an icon, a name, a textbook label and an arrow across one table row. The constructor
 * creates the parts without useful frames, and layoutSubviews places them from the content view's
 * size at each layout pass. The content view owns the parts and the cell keeps weak pointers to
 * them, which is why they are checked before use. Icon tinting depends on order: the image has to
 * be set before setTintIcon.
 */
#include "src/curriculum/screens/first_config_material_cell.h"

namespace zelvo {

using platform::CGRect;
using platform::UILabel;

namespace {
constexpr double kSideRoom = 15;
constexpr double kIconSide = 22;
constexpr double kLabelX = 50;
constexpr double kLabelWidth = 100;
constexpr double kArrowWidth = 7;
constexpr double kFirstConfigMaterialArrowHeight = 12;
constexpr double kArrowGap = 10;
}  // namespace

FirstConfigMaterialCell::FirstConfigMaterialCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  auto icon = std::make_shared<platform::UIImageView>();
  auto label = std::make_shared<UILabel>();
  label->setFont(platform::UIFont::systemFontOfSize(15));
  auto arrow = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed("icon_common_right_arrow"));
  auto subLabel = std::make_shared<UILabel>();
  subLabel->setFont(platform::UIFont::systemFontOfSize(14));
  subLabel->setTextAlignment(platform::NSTextAlignment::Right);
  // The parts are cast to the common base because a braced list needs a single element type.
  for (const std::shared_ptr<platform::UIView>& part : {std::static_pointer_cast<platform::UIView>(icon),
                                                        std::static_pointer_cast<platform::UIView>(label),
                                                        std::static_pointer_cast<platform::UIView>(arrow),
                                                        std::static_pointer_cast<platform::UIView>(subLabel)}) {
    contentView()->addSubview(part);
  }
  icon_ = icon;
  label_ = label;
  arrow_ = arrow;
  subLabel_ = subLabel;
}

void FirstConfigMaterialCell::setTintIcon(bool tint) {
  // The flag is stored even when there is no image, but it is not applied to an image set later;
  // setTintIcon has to be called again for that.
  tintIcon_ = tint;
  auto view = icon();
  if (!view || !view->image()) return;
  // Template rendering uses just the image's shape and fills it with the tint colour, while
  // original rendering ignores the tint.
  view->setImage(view->image()->imageWithRenderingMode(tint ? platform::UIImageRenderingMode::AlwaysTemplate
                                                            : platform::UIImageRenderingMode::AlwaysOriginal));
}

void FirstConfigMaterialCell::setTintColor(std::optional<platform::UIColor> color) {
  ZVTableViewCell::setTintColor(color);
  // The colour is also given to the icon directly, so a template image takes it whatever tint the
  // icon had before.
  if (auto view = icon()) view->setTintColor(color);
}

void FirstConfigMaterialCell::layoutSubviews() {
  ZVTableViewCell::layoutSubviews();
  const CGRect b = contentView()->bounds();
  // The icon is centred vertically: in a 44-point row its y is (44 - 22) / 2 = 11.
  if (auto view = icon()) view->setFrame(CGRect::make(kSideRoom, (b.height() - kIconSide) / 2, kIconSide, kIconSide));
  if (auto view = label()) view->setFrame(CGRect::make(kLabelX, 0, kLabelWidth, b.height()));
  // The right side is measured back from the edge. At a width of 320 the arrow starts at 320 - 15
  // - 7 = 298.
  const double arrowX = b.width() - kSideRoom - kArrowWidth;
  if (auto view = arrow()) view->setFrame(CGRect::make(arrowX, (b.height() - kFirstConfigMaterialArrowHeight) / 2, kArrowWidth, kFirstConfigMaterialArrowHeight));
  // The textbook label gets what lies between the name and the arrow: from 50 + 100 = 150 to 298 -
  // 10 = 288, so 138 points at a width of 320.
  const double subX = kLabelX + kLabelWidth;
  if (auto view = subLabel()) view->setFrame(CGRect::make(subX, 0, arrowX - kArrowGap - subX, b.height()));
}

}  // namespace zelvo
