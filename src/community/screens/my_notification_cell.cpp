#include "src/community/screens/my_notification_cell.h"

#include "platform/graphics/font.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr std::uint32_t kNameColor = 0xFF4B4B4B;
constexpr std::uint32_t kTimeColor = 0xFFA0A0A0;
constexpr double kSide = 12;
constexpr double kTimeWidth = 100;
}  // namespace

// The interface: avatar, name and time across the first line, the content block under them.
MyNotificationCell::MyNotificationCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kTop + kBottom));
  auto content = contentView();

  auto avatar = content->addSubview<platform::UIImageView>(CGRect::make(kSide, kSide, kAvatarSide, kAvatarSide));
  avatar->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  avatar->layer().setCornerRadius(kAvatarSide / 2);
  avatar->setClipsToBounds(true);
  avatarImage_ = avatar;

  auto name = content->addSubview<platform::UILabel>();
  name->setFont(platform::UIFont::systemFontOfSize(14));
  name->setTextColor(ColorTool::colorFromHex(kNameColor));
  userNameLabel_ = name;

  auto time = content->addSubview<platform::UILabel>();
  time->setFont(platform::UIFont::systemFontOfSize(12));
  time->setTextColor(ColorTool::colorFromHex(kTimeColor));
  time->setTextAlignment(platform::NSTextAlignment::Right);
  timestampLabel_ = time;

  listContentView_ = content->addSubview<QAListContentView>();
}

double MyNotificationCell::getCellHeight() const {
  return listContentView()->intrinsicContentSize().height + kTop + kBottom;
}

void MyNotificationCell::layoutSubviews() {
  ZVTableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  const double nameLeft = kSide + kAvatarSide + 8;
  const double timeLeft = width - kSide - kTimeWidth;
  userNameLabel()->setFrame(CGRect::make(nameLeft, kSide, timeLeft - nameLeft, kAvatarSide));
  timestampLabel()->setFrame(CGRect::make(timeLeft, kSide, kTimeWidth, kAvatarSide));
  const auto block = listContentView()->intrinsicContentSize();
  listContentView()->setFrame(CGRect::make(kSide, kTop, block.width, block.height));
}

}  // namespace zelvo
