/*
 * Builds a row's dot image and title label once, in the constructor, and positions both on each
 * layout pass from the content view's current bounds. The content view owns the two subviews,
 * while the cell keeps only weak references to them.
 */
#include "src/community/screens/system_notification_cell.h"

#include "platform/graphics/font.h"
#include "platform/graphics/image.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kMargin = 12;
constexpr double kBadgeSize = 10;
constexpr double kBadgeGap = 8;
}  // namespace

// The interface: the dot centred on the row's height, the title from after it to the right margin.
SystemNotificationCell::SystemNotificationCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kHeight));
  auto content = contentView();

  auto badge = content->addSubview<platform::UIImageView>(platform::UIImage::imageNamed("system_notification_unread"));
  badge_ = badge;

  auto label = std::make_shared<platform::UILabel>();
  label->setFont(platform::UIFont::systemFontOfSize(15));
  content->addSubview(label);
  label_ = label;
}

void SystemNotificationCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect bounds = contentView()->bounds();
  // In a row 44 high the dot's top is (44 - 10) / 2 = 17.
  badge()->setFrame(CGRect::make(kMargin, (bounds.height() - kBadgeSize) / 2, kBadgeSize, kBadgeSize));
  // 12 + 10 + 8 starts the title at x 30; in a row 320 wide that leaves 320 - 30 - 12 = 278 for
  // the text.
  const double left = kMargin + kBadgeSize + kBadgeGap;
  label()->setFrame(CGRect::make(left, 0, bounds.width() - left - kMargin, bounds.height()));
}

}  // namespace zelvo
