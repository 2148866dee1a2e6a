/*
 * Implements three table cells that create their subviews once and fit them to the row later. The
 * footer's label follows its content view through an autoresizing mask, while the choice row and
 * the text row set frames in layoutSubviews. The text row also derives its height from its text at
 * its current width, so both must be in place before the height is asked for.
 */
#include "src/controls/list_cells.h"

#include <cmath>

#include "platform/graphics/text_measurer.h"
#include "src/core/model/color_tool.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

using platform::CGRect;
using platform::UIFont;
using platform::UILabel;

namespace {
constexpr std::uint32_t kTextColor = 0xFF333333;
constexpr std::uint32_t kGreyText = 0xFF999999;
// The footer's state reads on the list's panel: a darker grey by day, a lighter one by night.
constexpr std::uint32_t kDayFooterText = 0xFF767676;
constexpr std::uint32_t kNightFooterText = 0xFFB4B4B4;
constexpr double kCheckSide = 16;
constexpr double kTextCellVerticalRoom = 15;
constexpr double kTextCellMinimum = 25;
}  // namespace

LoadingMoreCell::LoadingMoreCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  label_ = std::make_shared<UILabel>(contentView()->bounds());
  label_->setFont(UIFont::systemFontOfSize(14));
  // The night flag is read once, when the cell is made, and nothing in this class changes the
  // colour afterwards.
  label_->setTextColor(
      ColorTool::colorFromHex(Theme::defaultThemeManager().isNight() ? kNightFooterText : kDayFooterText));
  label_->setTextAlignment(platform::NSTextAlignment::Center);
  // The same text as state 2, so a new footer offers more until told otherwise.
  label_->setText("加载更多");
  label_->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  contentView()->addSubview(label_);
}

void LoadingMoreCell::changeLoadingMoreCellState(std::int32_t state) {
  static const char* const kTexts[] = {"全部加载完成", "点击重试", "加载更多", "正在加载..."};
  // The state is used directly as the index, so the bounds must match the number of texts: -1 or 4
  // would read outside the array.
  if (state >= 0 && state < 4) label_->setText(kTexts[state]);
}

ListSelectorCommonCell::ListSelectorCommonCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  auto label = std::make_shared<UILabel>();
  label->setFont(UIFont::systemFontOfSize(15));
  label->setTextColor(ColorTool::colorFromHex(kTextColor));
  // The mark shows only while the picker highlights the view.
  auto check = std::make_shared<platform::UIImageView>();
  check->setHighlightedImage(platform::UIImage::imageNamed("icon_dialog_list_selected"));
  contentView()->addSubview(label);
  contentView()->addSubview(check);
  // The content view owns both subviews and the members merely watch them. The local pointers keep
  // them alive until they are added, and layoutSubviews has to lock before use.
  contentLabel_ = label;
  check_ = check;
}

void ListSelectorCommonCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  CGRect b = contentView()->bounds();
  if (auto check = check_.lock()) {
    // In a content view 320 by 44 the mark stands at x 289, y 14, with 15 points to its right. The
    // label runs from 15 to 281, which leaves 8 points before the mark.
    check->setFrame(CGRect::make(b.width() - 15 - kCheckSide, (b.height() - kCheckSide) / 2, kCheckSide, kCheckSide));
  }
  if (auto label = contentLabel_.lock()) label->setFrame(CGRect::make(15, 0, b.width() - 30 - kCheckSide - 8, b.height()));
}

CommonTextCell::CommonTextCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  // A note stands on the list's own colour, by day and by night.
  setBackgroundColor(platform::UIColor::clearColor());
  auto label = std::make_shared<UILabel>();
  label->setFont(UIFont::systemFontOfSize(13));
  label->setTextColor(ColorTool::colorFromHex(kGreyText));
  // Zero means no line limit, so long text wraps.
  label->setNumberOfLines(0);
  contentView()->addSubview(label);
  label_ = label;
}

double CommonTextCell::getCellHeight() const {
  auto label = label_.lock();
  // Returning early for a missing or empty text also ensures that the optional holds a value when
  // it is dereferenced below.
  if (!label || label->text().value_or("").empty()) return kTextCellMinimum;
  // Taken from the cell's own frame, so the row width must be set first: 320 gives 296 for the
  // text.
  double width = frame().width() - 2 * kSideRoom;
  // Fractions are cut, not rounded up as the label's own fitting size does.
  double measured = std::floor(platform::measureText(*label->text(), label->font(), {width, 99999}).height);
  // A measured height of 31.8 is cut to 31 and gives a row of 46.
  return measured >= 1 ? measured + kTextCellVerticalRoom : kTextCellMinimum;
}

// The offered height is ignored, and the result is measured at the cell's current width, not the
// offered one.
platform::CGSize CommonTextCell::sizeThatFits(platform::CGSize size) const { return {size.width, getCellHeight()}; }

void CommonTextCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  CGRect b = contentView()->bounds();
  // The label fills the row's height and centres its text vertically, which splits the 15 extra
  // points above and below.
  if (auto label = label_.lock()) label->setFrame(CGRect::make(kSideRoom, 0, b.width() - 2 * kSideRoom, b.height()));
}

}  // namespace zelvo
