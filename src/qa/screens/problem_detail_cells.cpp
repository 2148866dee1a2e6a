/*
 * Builds and lays out two rows of the problem screen: the heading above the answers, and the row
 * that shows or hides the original problem. The constructors hang subviews on the content view and
 * keep weak pointers, so the view tree owns them and the accessors lock on each call. The layout
 * methods then place them by the real width, which replaces the 320-wide starting frame.
 */
#include "src/qa/screens/problem_detail_cells.h"

#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIImage;

namespace {
constexpr std::uint32_t kLineColor = 0xFFE4E4E4;
constexpr std::uint32_t kTint = 0xFF00BFFF;
constexpr std::uint32_t kText = 0xFF5C5C5C;
constexpr double kProblemDetailSide = 12;
constexpr double kGap = 10;

// Template mode drops the picture's own colours, so the image view's tint paints it. A name
// without an image gives null.
std::shared_ptr<const UIImage> templateIcon(const char* name) {
  auto image = UIImage::imageNamed(name);
  return image ? image->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate) : nullptr;
}
}  // namespace

QASolutionTitleCell::QASolutionTitleCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kHeight));
  auto& content = *contentView();
  gapView_ = content.addSubview<platform::UIView>();
  auto label = content.addSubview<platform::UILabel>();
  label->setFont(platform::UIFont::systemFontOfSize(15));
  label->setTextColor(ColorTool::colorFromHex(kText));
  solutionCountLabel_ = label;
  auto line = content.addSubview<SingleLineView>();
  line->setDirection(true);
  line->setBackgroundColor(platform::UIColor::clearColor());
  line->setColor(static_cast<std::int32_t>(kLineColor));
  separatorView_ = line;
}

void QASolutionTitleCell::layoutSubviews() {
  ZVTableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  gapView()->setFrame(CGRect::make(0, 0, width, kGapHeight));
  // The 50 points split into 10 for the gap, 39 for the label and 1 for the line. At width 320 the
  // label runs from 12 to 308.
  solutionCountLabel()->setFrame(CGRect::make(kProblemDetailSide, kGapHeight, width - 2 * kProblemDetailSide, kHeight - kGapHeight - 1));
  separatorView()->setFrame(CGRect::make(0, kHeight - 1, width, 1));
}

ProblemDetailIndicatorCell::ProblemDetailIndicatorCell(platform::UITableViewCellStyle style,
                                                       std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kHeight));
  auto& content = *contentView();
  gapView_ = content.addSubview<platform::UIView>();
  auto image = content.addSubview<platform::UIImageView>();
  image->setImage(templateIcon("icon_community_plus_border"));
  image->setTintColor(ColorTool::colorFromHex(kTint));
  icon_ = image;
  auto label = content.addSubview<platform::UILabel>();
  label->setFont(platform::UIFont::systemFontOfSize(15));
  label->setTextColor(ColorTool::colorFromHex(kText));
  label->setText("查看原题");
  indicatorLabel_ = label;
}

void ProblemDetailIndicatorCell::flip(bool flag, const std::string& label) {
  // arrowUp_ is the inverse of the flag and starts false, which matches the plus icon and text set
  // in the constructor. So flip(true, ...) on a fresh cell returns here, and its label is ignored
  // as well.
  if (flag == !arrowUp_) return;
  arrowUp_ = !flag;
  indicatorLabel()->setText(label);
  icon()->setImage(templateIcon(flag ? "icon_community_plus_border" : "icon_community_minus_border"));
}

void ProblemDetailIndicatorCell::setHighlighted(bool highlighted, bool animated) {
  UITableViewCell::setHighlighted(highlighted, animated);
  indicatorLabel()->setTextColor(ColorTool::colorFromHex(highlighted ? kTint : kText));
}

void ProblemDetailIndicatorCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  gapView()->setFrame(CGRect::make(0, 0, width, kGap));
  // Centres the icon below the gap: 10 + (51 - 10 - 16) / 2 = 22.5. The label starts 24 further
  // right, 16 for the icon and 8 of space.
  icon()->setFrame(CGRect::make(kProblemDetailSide, kGap + (kHeight - kGap - 16) / 2, 16, 16));
  indicatorLabel()->setFrame(CGRect::make(kProblemDetailSide + 24, kGap, width - kProblemDetailSide * 2 - 24, kHeight - kGap));
}

}  // namespace zelvo
