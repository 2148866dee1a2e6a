/*
 * Builds the row of one bindable account and switches its button between a filled and an outlined
 * look. The constructor creates the views and ends in the unbound look; the list then calls
 * showBound each time it fills a row. As the button is as wide as its title, showBound asks for a
 * new layout, and layoutSubviews measures the button first and gives the name what is left.
 */
#include "src/account/screens/social_bind_controller_common_cell.h"

#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIControlStateNormal;

namespace {
// Icon left edge and side add up to 60, which leaves 15 points before the name begins at
// kTextLeft.
constexpr double kIconLeft = 20;
constexpr double kSocialBindIconSide = 40;
constexpr double kSocialBindButtonHeight = 30;
constexpr double kRightRoom = 15;
constexpr std::uint32_t kBindBlue = 0x99FE;
constexpr std::uint32_t kNameColor = 0xFF333333;
}  // namespace

// The interface: the icon at the left, the name from the line's inset, the button at the right.
SocialBindControllerCommonCell::SocialBindControllerCommonCell(platform::UITableViewCellStyle style,
                                                               std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  // Only the height is set; the width is the one the base class gave the cell.
  setFrame(CGRect::make(0, 0, frame().width(), kHeight));
  auto image = std::make_shared<platform::UIImageView>();
  image->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  contentView()->addSubview(image);
  icon_ = image;

  auto name = std::make_shared<platform::UILabel>();
  name->setFont(platform::UIFont::systemFontOfSize(16));
  name->setTextColor(ColorTool::colorFromHex(kNameColor));
  contentView()->addSubview(name);
  label_ = name;

  auto button = std::make_shared<platform::UIButton>();
  button->titleLabel()->setFont(platform::UIFont::systemFontOfSize(14));
  button->layer().setCornerRadius(5);
  button->setClipsToBounds(true);
  contentView()->addSubview(button);
  bindButton_ = button;
  // Comes last because showBound fetches the button through the weak pointer, which has to be set
  // by then.
  showBound(false);
}

// Each branch sets background, border width, title and title colour, so a reused cell carries
// nothing over from its former state.
void SocialBindControllerCommonCell::showBound(bool bound) {
  auto button = bindButton();
  const auto blue = ColorTool::colorFromHex(kBindBlue);
  if (bound) {
    button->setBackgroundColor(blue);
    button->layer().setBorderWidth(0);
    // The button is sized to its title, so the spaces around the words serve as its side padding.
    button->setTitle(std::string("  已绑定  "), UIControlStateNormal);
    button->setTitleColor(platform::UIColor::whiteColor(), UIControlStateNormal);
  } else {
    button->setBackgroundColor(platform::UIColor::clearColor());
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(blue);
    button->setTitle(std::string("  绑定  "), UIControlStateNormal);
    button->setTitleColor(blue, UIControlStateNormal);
  }
  // The two titles differ in length, so the button's width and the room for the name have to be
  // worked out again.
  setNeedsLayout();
}

void SocialBindControllerCommonCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect b = contentView()->bounds();
  auto button = bindButton();
  // Measured at each layout. If the title needs 60 points in a row of 320 by 72, the button lands
  // at x 245, y 21.
  const double buttonWidth = button->sizeThatFits(b.size).width;
  button->setFrame(CGRect::make(b.width() - kRightRoom - buttonWidth, (b.height() - kSocialBindButtonHeight) / 2, buttonWidth,
                                kSocialBindButtonHeight));
  if (auto image = icon()) image->setFrame(CGRect::make(kIconLeft, (b.height() - kSocialBindIconSide) / 2, kSocialBindIconSide, kSocialBindIconSide));
  // Reads the button's new frame, so it has to follow the line that sets it. With the button at
  // 245 the name is 245 - 75 - 8 = 162 wide, keeping a gap of 8.
  if (auto name = label()) name->setFrame(CGRect::make(kTextLeft, 0, button->frame().minX() - kTextLeft - 8, b.height()));
}

}  // namespace zelvo
