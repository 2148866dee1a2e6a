/*
 * Makes a menu row's icon, name and sign once in the constructor, and places them in
 * layoutSubviews from the content view's current size. The content view owns the three views and
 * the cell keeps weak pointers to them; whoever uses the cell fills in their text, pictures and
 * visibility.
 */
#include "src/practice/screens/home_controller_menu_subject_cell.h"

#include "platform/graphics/font.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kHomeMenuSubjectIconSide = 24;
constexpr double kMargin = 24;
constexpr double kTitleGap = 16;
constexpr double kSignSide = 16;
constexpr std::uint32_t kTitleColor = 0xFFCCCCCC;
}  // namespace

// The interface: the icon at the left, the name after it, the sign near the right end.
HomeControllerMenuSubjectCell::HomeControllerMenuSubjectCell(platform::UITableViewCellStyle style,
                                                             std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  // A starting size; layoutSubviews works from the real bounds, such as the 60 point rows of the
  // menu.
  setFrame(CGRect::make(0, 0, 240, kHeight));
  setBackgroundColor(platform::UIColor::clearColor());
  auto content = contentView();

  auto image = std::make_shared<platform::UIImageView>();
  image->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  // Added before the local pointer goes, as the member is weak and the content view is what keeps
  // the picture alive.
  content->addSubview(image);
  icon_ = image;

  auto name = std::make_shared<platform::UILabel>();
  name->setFont(platform::UIFont::systemFontOfSize(16));
  name->setTextColor(ColorTool::colorFromHex(kTitleColor));
  content->addSubview(name);
  title_ = name;

  auto sign = std::make_shared<platform::UIImageView>();
  sign->setImage(platform::UIImage::imageNamed("menu_current_sign"));
  sign->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  content->addSubview(sign);
  currentSign_ = sign;
}

void HomeControllerMenuSubjectCell::layoutSubviews() {
  // The base class goes first, so that the content view's bounds are read after its own layout.
  UITableViewCell::layoutSubviews();
  const CGRect bounds = contentView()->bounds();
  const double middle = bounds.height() / 2;
  icon()->setFrame(CGRect::make(kMargin, middle - kHomeMenuSubjectIconSide / 2, kHomeMenuSubjectIconSide, kHomeMenuSubjectIconSide));
  // The name starts at 24 + 24 + 16 = 64. In a content view 240 wide the sign starts at 240 - 24 -
  // 16 = 200, which leaves the name 136 points.
  const double titleX = kMargin + kHomeMenuSubjectIconSide + kTitleGap;
  const double signX = bounds.width() - kMargin - kSignSide;
  title()->setFrame(CGRect::make(titleX, 0, signX - titleX, bounds.height()));
  currentSign()->setFrame(CGRect::make(signX, middle - kSignSide / 2, kSignSide, kSignSide));
}

}  // namespace zelvo
