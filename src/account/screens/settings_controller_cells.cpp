/*
 * Builds two kinds of settings row and places their subviews. Each constructor creates the views
 * once and adds them to the content view, while the cell itself keeps only weak pointers to them.
 * For the arrow cell, switchStyle changes what is visible and how the subtitle is coloured, and
 * touches no frame. Both layoutSubviews work out the frames afresh from the content view's current
 * bounds, so a row can change width or style without being rebuilt.
 */
#include "src/account/screens/settings_controller_cells.h"

#include "platform/graphics/font.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kSettingsMargin = 15;
constexpr double kArrowWidth = 7;
constexpr double kArrowHeight = 12;
constexpr double kSwitchWidth = 51;
constexpr double kSwitchHeight = 31;
constexpr double kSubtitleWidth = 160;
constexpr double kButtonMargin = 20;
constexpr double kSettingsButtonHeight = 37;
}  // namespace

// The interface: the title over the whole row, the subtitle, switch and arrow at its right end.
SettingsControllerArrowCell::SettingsControllerArrowCell(platform::UITableViewCellStyle style,
                                                         std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)), currentStyle_(static_cast<std::int64_t>(style)) {
  // The width of 320 is only a starting value: layoutSubviews reads the content view's real bounds
  // and places everything from those.
  setFrame(CGRect::make(0, 0, 320, kHeight));
  auto content = contentView();

  // The local shared pointer keeps the label alive until addSubview has taken it; the member is
  // weak and could not hold it alone. The other subviews follow the same pattern.
  auto title = std::make_shared<platform::UILabel>();
  title->setFont(platform::UIFont::systemFontOfSize(15));
  content->addSubview(title);
  cellTitle_ = title;

  auto subtitle = std::make_shared<platform::UILabel>();
  subtitle->setFont(platform::UIFont::systemFontOfSize(14));
  subtitle->setTextAlignment(platform::NSTextAlignment::Right);
  subtitle->setTextColor(
      ColorTool::colorFromHex(currentStyle_ == 3 ? kBlueSubtitle : kGreySubtitle));
  subtitle->setHidden(true);
  content->addSubview(subtitle);
  cellSubTitle_ = subtitle;

  // With the switch and the subtitle hidden and the arrow left visible, a new cell looks like
  // style 0 until switchStyle is called.
  auto toggle = std::make_shared<ZVSwitch>();
  toggle->setHidden(true);
  content->addSubview(toggle);
  cellSwitch_ = toggle;

  auto arrow = content->addSubview<platform::UIImageView>(platform::UIImage::imageNamed("icon_common_right_arrow"));
  cellArrow_ = arrow;
}

void SettingsControllerArrowCell::switchStyle(std::int64_t style) {
  struct Look {
    bool toggle, subtitle, arrow;
  };
  // Indexed by style, with the flags in the order of the fields above. Style 2 reads {true, false,
  // false}, so the switch shows and the subtitle and arrow hide. No entry sets two flags, which
  // matters because all three views sit at the same right edge.
  static constexpr Look kLooks[] = {
      {false, false, true}, {false, true, false}, {true, false, false}, {false, true, false}, {false, false, false},
  };
  // The table has five entries, so -1 and 5 both return here, before currentStyle_ or a view has
  // changed.
  if (style < 0 || style >= static_cast<std::int64_t>(std::size(kLooks))) return;
  currentStyle_ = style;
  const Look& look = kLooks[style];
  cellSwitch()->setHidden(!look.toggle);
  cellSubTitle()->setHidden(!look.subtitle);
  cellArrow()->setHidden(!look.arrow);
  // Both subtitle styles set their colour because a cell may have had the other one before: going
  // from 3 to 1 has to turn the blue text grey again.
  if (style == 1) cellSubTitle()->setTextColor(ColorTool::colorFromHex(kGreySubtitle));
  if (style == 3) cellSubTitle()->setTextColor(ColorTool::colorFromHex(kBlueSubtitle));
}

void SettingsControllerArrowCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect bounds = contentView()->bounds();
  const double middle = bounds.height() / 2;
  // The right edge shared by the arrow, switch and subtitle. In a content view of 320 by 44 it is
  // 305, which puts the arrow at x 298, y 16, the switch at x 254, y 6.5, and the subtitle from
  // 145 to 305.
  const double right = bounds.width() - kSettingsMargin;
  // The title spans the whole row between the margins, so a long one runs beneath the subtitle's
  // area; it was added first and lies under the other views.
  cellTitle()->setFrame(CGRect::make(kSettingsMargin, 0, bounds.width() - 2 * kSettingsMargin, bounds.height()));
  cellArrow()->setFrame(CGRect::make(right - kArrowWidth, middle - kArrowHeight / 2, kArrowWidth, kArrowHeight));
  cellSwitch()->setFrame(CGRect::make(right - kSwitchWidth, middle - kSwitchHeight / 2, kSwitchWidth, kSwitchHeight));
  cellSubTitle()->setFrame(CGRect::make(right - kSubtitleWidth, 0, kSubtitleWidth, bounds.height()));
}

// The interface: a pill across the row with the title on it; the container over it takes taps.
SettingsControllerLogOutCell::SettingsControllerLogOutCell(platform::UITableViewCellStyle style,
                                                           std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kHeight));
  auto container = contentView()->addSubview<ControlContainer>();
  logoutButtonContainer_ = container;

  auto face = std::make_shared<platform::UILabel>();
  face->setText("退出登录");
  face->setFont(platform::UIFont::systemFontOfSize(16));
  face->setTextColor(platform::UIColor::whiteColor());
  face->setTextAlignment(platform::NSTextAlignment::Center);
  face->setBackgroundColor(ColorTool::colorFromHex(kButtonColor));
  // The corner radius shapes the label's own background only when clipping is on. Half the
  // button's height, 18.5, makes the ends full half circles.
  face->setClipsToBounds(true);
  face->layer().setCornerRadius(kSettingsButtonHeight / 2);
  container->addSubview(face);
  logoutButton_ = face;
}

void SettingsControllerLogOutCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect bounds = contentView()->bounds();
  // In a content view of 320 by 53 the button starts at x 20, y 8 and is 280 wide.
  const CGRect button = CGRect::make(kButtonMargin, (bounds.height() - kSettingsButtonHeight) / 2,
                                     bounds.width() - 2 * kButtonMargin, kSettingsButtonHeight);
  logoutButtonContainer()->setFrame(button);
  // The label is a child of the container, so its frame starts at 0, 0 in the container's
  // coordinates and takes over only the size.
  logoutButton()->setFrame(CGRect{{0, 0}, button.size});
}

}  // namespace zelvo
