/*
 * Builds and lays out a notification row, whose text block decides its height. The constructor
 * creates the subviews and hands them to the content view, which owns them; the cell keeps only
 * weak outlets for the list to fill. getCellHeight and layoutSubviews both start from the block's
 * content, so the list must fill the block before asking for the height.
 */
#include "src/community/screens/my_notification_cell.h"

#include "platform/graphics/font.h"
#include "src/controls/cell_views.h"
#include "src/core/model/color_tool.h"
#include "src/core/ui/default_avatar.h"

namespace zelvo {

using platform::CGRect;
using platform::UILabel;

namespace {
constexpr std::uint32_t kNameColor = 0xFF4B4B4B;
constexpr std::uint32_t kTimeColor = 0xFFA0A0A0;
constexpr double kMyNotificationSide = 12;
constexpr double kNameGap = 8;
constexpr double kMyNotificationTimeWidth = 100;

}  // namespace

// The interface: avatar, name and time across the first line, the content block under them.
MyNotificationCell::MyNotificationCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  // A provisional size, 60 high without any content; layoutSubviews works from the actual width.
  setFrame(CGRect::make(0, 0, 320, kTop + kBottom));
  auto& content = *contentView();
  auto avatar = content.addSubview<platform::UIImageView>(CGRect::make(kMyNotificationSide, kMyNotificationSide, kAvatarSide, kAvatarSide));
  avatar->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  // Half the side makes the square a circle, 12 for a side of 24. The image is cut to it only
  // because clipping is turned on below.
  avatar->layer().setCornerRadius(kAvatarSide / 2);
  avatar->setClipsToBounds(true);
  showDefaultAvatar(*avatar);
  avatarImage_ = avatar;
  userNameLabel_ = addCellLabel(content, 14, kNameColor);
  timestampLabel_ = addCellLabel(content, 12, kTimeColor, platform::NSTextAlignment::Right);
  listContentView_ = content.addSubview<QAListContentView>();
}

double MyNotificationCell::getCellHeight() const {
  // A block 100 high makes a row of 100 + 48 + 12 = 160. layoutSubviews uses the block's
  // contentHeight, and the two must agree for the bottom margin to hold.
  return listContentView()->intrinsicContentSize().height + kTop + kBottom;
}

void MyNotificationCell::layoutSubviews() {
  ZVTableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  const double nameLeft = kMyNotificationSide + kAvatarSide + kNameGap;
  // The time has a fixed width at the right and the name takes what is left: at a width of 320 the
  // name starts at 44, the time at 208, and the name gets 164.
  const double timeLeft = width - kMyNotificationSide - kMyNotificationTimeWidth;
  userNameLabel()->setFrame(CGRect::make(nameLeft, kMyNotificationSide, timeLeft - nameLeft, kAvatarSide));
  timestampLabel()->setFrame(CGRect::make(timeLeft, kMyNotificationSide, kMyNotificationTimeWidth, kAvatarSide));
  auto block = listContentView();
  block->setFrame(CGRect::make(kMyNotificationSide, kTop, width - 2 * kMyNotificationSide, block->contentHeight()));
}

}  // namespace zelvo
