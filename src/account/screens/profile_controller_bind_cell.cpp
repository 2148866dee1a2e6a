/*
 * Builds the account-binding row and places its parts. The constructor creates the caption and
 * icons once and hands them to the content view, which keeps them alive; the cell holds weak
 * pointers, so layoutSubviews locks each one before placing it. The order of kIcons fixes the slot
 * of each icon and must match the index order that the header's accessors use.
 */
#include "src/account/screens/profile_controller_bind_cell.h"

#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kSideRoom = 15;
constexpr double kLabelHeight = 30;
constexpr std::uint32_t kUnboundTint = 0xFFCCCCCC;
constexpr std::array<const char*, 4> kIcons = {"phone_login", "qq_login", "weixin_login", "sina_login"};
}  // namespace

ProfileControllerBindCell::ProfileControllerBindCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  // getCellHeight reads this frame, so the height has to be set here for the row to report 90.
  setFrame(CGRect::make(0, 0, frame().width(), kHeight));
  auto caption = std::make_shared<platform::UILabel>();
  caption->setFont(platform::UIFont::systemFontOfSize(13));
  caption->setTextColor(ColorTool::colorFromHex(0xFF999999));
  caption->setText(std::string("账号绑定"));
  contentView()->addSubview(caption);
  label_ = caption;
  for (std::size_t i = 0; i < kIcons.size(); ++i) {
    auto icon = platform::UIImage::imageNamed(kIcons[i]);
    // A template image is drawn in the tint colour alone; the highlighted image below keeps the
    // icon's own colours.
    auto button = std::make_shared<platform::UIImageView>(
        icon ? icon->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate) : nullptr);
    button->setHighlightedImage(icon);
    button->setTintColor(ColorTool::colorFromHex(kUnboundTint));
    contentView()->addSubview(button);
    buttons_[i] = button;
  }
}

void ProfileControllerBindCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect b = contentView()->bounds();
  if (auto caption = label_.lock()) caption->setFrame(CGRect::make(kSideRoom, 0, b.width() - 2 * kSideRoom, kLabelHeight));
  // The icons share the width equally below the caption.
  const double slot = b.width() / static_cast<double>(buttons_.size());
  // With a height of 90 this is 30 + (90 - 30 - 40) / 2 = 40, so the icons span 40 to 80.
  const double top = kLabelHeight + (b.height() - kLabelHeight - kIconSide) / 2;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (auto button = buttons_[i].lock()) {
      // At a width of 320 a slot is 80 wide, so the icons start at 20, 100, 180 and 260.
      button->setFrame(CGRect::make(slot * static_cast<double>(i) + (slot - kIconSide) / 2, top, kIconSide, kIconSide));
    }
  }
}

}  // namespace zelvo
