/*
 * Holds three service cells for lists: a clear spacer, a footer row that shows loading state, and
 * a block for an empty list. The spacer and the block are fully built by their constructors, the
 * block at a 320-point design width that autoresizing masks then stretch. The footer changes while
 * it lives: loading picks a text and shows or hides the spinner, then asks for a layout, because
 * the spinner's place depends on the width of the text.
 */
#include "src/controls/common_cells.h"

#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;
using platform::UIFont;
using platform::UILabel;
using platform::UIView;

namespace {
constexpr std::uint32_t kCommonCellsGreyText = 0xFF999999;
constexpr std::uint32_t kPageGrey = 0xFFF5F5F5;
constexpr double kSpinnerGap = 8;
}  // namespace

CommonEmptyCell::CommonEmptyCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  // A strip 10 points high; with no background and no selection it reads as a plain gap between
  // rows.
  setFrame(CGRect::make(0, 0, 320, 10));
  setBackgroundColor(UIColor::clearColor());
  setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
}

CommonMoreCell::CommonMoreCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  // The list's own background shows through, by day and by night.
  setBackgroundColor(UIColor::clearColor());
  moreLabel_ = std::make_shared<UILabel>();
  moreLabel_->setFont(UIFont::systemFontOfSize(14));
  moreLabel_->setTextColor(ColorTool::colorFromHex(kCommonCellsGreyText));
  moreLabel_->setTextAlignment(platform::NSTextAlignment::Center);
  contentView()->addSubview(moreLabel_);
  loadingBar_ = std::make_shared<platform::UIActivityIndicatorView>(platform::UIActivityIndicatorViewStyle::Gray);
  // Visibility is governed by setHidden alone, so the spinner's own animation state does not hide
  // it.
  loadingBar_->setHidesWhenStopped(false);
  loadingBar_->setHidden(true);
  contentView()->addSubview(loadingBar_);
}

// State 0 clears the row, 1 shows the spinner with its text, and 2 hides the spinner and offers a
// retry; any other value leaves the row as it was.
void CommonMoreCell::loading(std::int32_t state) {
  switch (state) {
    case 0: stopLoadingWithLabel(""); break;
    case 1: startLoadingWithLabel("正在加载..."); break;
    case 2: stopLoadingWithLabel("点击重试"); break;
    default: break;
  }
}

void CommonMoreCell::startLoadingWithLabel(const std::string& text) {
  loadingBar_->setHidden(false);
  loadingBar_->startAnimating();
  moreLabel_->setText(text);
  setNeedsLayout();
}

void CommonMoreCell::stopLoadingWithLabel(const std::string& text) {
  loadingBar_->setHidden(true);
  moreLabel_->setText(text);
  setNeedsLayout();
}

void CommonMoreCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  // The text centred in the row, the spinner just left of it.
  CGRect b = contentView()->bounds();
  // The label fills the whole row, so its frame says nothing about where the centred text begins;
  // the text is measured separately for that.
  platform::CGSize text = moreLabel_->sizeThatFits({b.width(), b.height()});
  moreLabel_->setFrame(CGRect::make(0, 0, b.width(), b.height()));
  double side = loadingBar_->bounds().width();
  // In a 320-point row with an 80-point text and a 20-point spinner, x is 120 - 8 - 20 = 92, so
  // the spinner ends at 112, 8 points before the text.
  loadingBar_->setFrame(CGRect::make((b.width() - text.width) / 2 - kSpinnerGap - side, (b.height() - side) / 2, side, side));
}

CommonEmptyIndicatorCell::CommonEmptyIndicatorCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  // The height is the 10-point grey gap plus the 348-point white block below it.
  setFrame(CGRect::make(0, 0, 320, 358));
  setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  auto gap = std::make_shared<UIView>(CGRect::make(0, 0, 320, 10));
  gap->setBackgroundColor(ColorTool::colorFromHex(kPageGrey));
  gap->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  auto background = std::make_shared<UIView>(CGRect::make(0, 10, 320, 348));
  background->setBackgroundColor(UIColor::whiteColor());
  background->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  auto icon = std::make_shared<platform::UIImageView>(CGRect::make(110, 80, 100, 100));
  icon->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  // The icon has 110 points free on both sides, and flexible margins share extra width between
  // them: at 375 points it keeps its size and moves to 137.5.
  icon->setAutoresizingMask(platform::UIViewAutoresizingFlexibleLeftMargin | platform::UIViewAutoresizingFlexibleRightMargin);
  auto label = std::make_shared<UILabel>(CGRect::make(20, 200, 280, 40));
  label->setFont(UIFont::systemFontOfSize(15));
  label->setTextColor(ColorTool::colorFromHex(kCommonCellsGreyText));
  label->setTextAlignment(platform::NSTextAlignment::Center);
  // Zero lifts the line limit, so a longer message wraps inside the label.
  label->setNumberOfLines(0);
  // The 20-point side margins stay fixed and the label takes up the change, growing from 280 to
  // 335 points in a 375-point row.
  label->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  // Icon and label are placed within the white block, so the icon's y of 80 is 90 from the top of
  // the cell.
  background->addSubview(icon);
  background->addSubview(label);
  contentView()->addSubview(gap);
  contentView()->addSubview(background);
  contentView()->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleHeight);
  // The members are kept so that the picture and the message, which are not set here, can be
  // filled in later.
  gapView_ = gap;
  contentBackground_ = background;
  emptyIndicatorIcon_ = icon;
  emptyIndicatorLabel_ = label;
}

}  // namespace zelvo
