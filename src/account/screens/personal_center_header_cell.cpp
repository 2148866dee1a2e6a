#include "src/account/screens/personal_center_header_cell.h"

#include "platform/graphics/font.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kAvatarTop = 34;
constexpr double kNameTop = 134;
constexpr double kNameHeight = 24;
constexpr double kIdentityGap = 4;
constexpr double kIdentityHeight = 18;
constexpr double kSideMargin = 15;

std::shared_ptr<platform::UILabel> centredLabel(double fontSize) {
  auto label = std::make_shared<platform::UILabel>();
  label->setFont(platform::UIFont::systemFontOfSize(fontSize));
  label->setTextAlignment(platform::NSTextAlignment::Center);
  label->setBackgroundColor(platform::UIColor::clearColor());
  return label;
}
}  // namespace

// The interface: the avatar centred near the top, the nickname and the code centred under it.
PersonalCenterHeaderCell::PersonalCenterHeaderCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kHeight));
  auto content = contentView();

  auto image = std::make_shared<platform::UIImageView>();
  image->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  content->addSubview(image);
  avatar_ = image;

  auto name = centredLabel(17);
  content->addSubview(name);
  nickName_ = name;

  auto code = centredLabel(13);
  content->addSubview(code);
  identity_ = code;
}

void PersonalCenterHeaderCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  avatar()->setFrame(CGRect::make((width - kAvatarSide) / 2, kAvatarTop, kAvatarSide, kAvatarSide));
  nickName()->setFrame(CGRect::make(kSideMargin, kNameTop, width - 2 * kSideMargin, kNameHeight));
  identity()->setFrame(
      CGRect::make(kSideMargin, kNameTop + kNameHeight + kIdentityGap, width - 2 * kSideMargin, kIdentityHeight));
}

}  // namespace zelvo
