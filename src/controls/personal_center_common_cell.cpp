/*
 * Builds a table row once in the constructor and places its icon, label and badge by hand in
 * layoutSubviews. The badge's width is the one variable measure: changing it asks for a new
 * layout, and the label gives up or gains the space.
 */
#include "src/controls/personal_center_common_cell.h"

#include "platform/graphics/font.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kPersonalCenterIconSide = 22;
constexpr double kPersonalCenterMargin = 15;
constexpr double kLabelGap = 12;
constexpr double kBadgeHeight = 18;
constexpr double kPersonalCenterArrowRoom = 30;
constexpr std::uint32_t kBadgeGreen = 0xFF00CC9C;
}  // namespace

// The interface: the icon at the left, the label after it, the badge near the right end.
PersonalCenterCommonCell::PersonalCenterCommonCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kHeight));
  setAccessoryType(platform::UITableViewCellAccessoryType::DisclosureIndicator);
  auto content = contentView();

  auto image = std::make_shared<platform::UIImageView>();
  image->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  content->addSubview(image);
  // The content view owns the image view; the member is a weak reference, as it is for the label
  // and the badge.
  icon_ = image;

  auto text = std::make_shared<platform::UILabel>();
  text->setFont(platform::UIFont::systemFontOfSize(15));
  content->addSubview(text);
  label_ = text;

  auto badge = std::make_shared<platform::UILabel>();
  badge->setFont(platform::UIFont::systemFontOfSize(12));
  badge->setTextColor(platform::UIColor::whiteColor());
  badge->setTextAlignment(platform::NSTextAlignment::Center);
  badge->setBackgroundColor(ColorTool::colorFromHex(kBadgeGreen));
  badge->setClipsToBounds(true);
  // Half the height as radius gives round ends; at the default width of 18 the badge is a circle.
  badge->layer().setCornerRadius(kBadgeHeight / 2);
  // The badge starts hidden, so the user of the cell has to reveal it.
  badge->setHidden(true);
  content->addSubview(badge);
  badgeCount_ = badge;
}

void PersonalCenterCommonCell::setBadgeCountWidthConstraint(double width) {
  badgeCountWidthConstraint_ = width;
  setNeedsLayout();
}

void PersonalCenterCommonCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect bounds = contentView()->bounds();
  const double middle = bounds.height() / 2;
  icon()->setFrame(CGRect::make(kPersonalCenterMargin, middle - kPersonalCenterIconSide / 2, kPersonalCenterIconSide, kPersonalCenterIconSide));
  const double labelX = kPersonalCenterMargin + kPersonalCenterIconSide + kLabelGap;
  // With a content width of 320 and a badge 18 wide, badgeX is 320 - 30 - 18 = 272, labelX is 15 +
  // 22 + 12 = 49, and the label gets 223.
  const double badgeX = bounds.width() - kPersonalCenterArrowRoom - badgeCountWidthConstraint_;
  label()->setFrame(CGRect::make(labelX, 0, badgeX - labelX, bounds.height()));
  badgeCount()->setFrame(CGRect::make(badgeX, middle - kBadgeHeight / 2, badgeCountWidthConstraint_, kBadgeHeight));
}

}  // namespace zelvo
