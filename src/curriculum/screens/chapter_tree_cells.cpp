/*
 * Builds the two kinds of row in a chapter tree with fixed frames for a width of 320 points. The
 * autoresizing masks then carry these frames over to the table's real width, as there is no layout
 * code here. Each constructor adds its parts to the content view, which owns them, and keeps weak
 * pointers for the accessors. Both rows place the state disc at the same x, so the discs line up
 * from row to row.
 */
#include "src/curriculum/screens/chapter_tree_cells.h"

#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;

namespace {
constexpr double kDefaultWidth = 320;
constexpr double kRootHeight = 56;
constexpr double kChildHeight = 44;
constexpr std::uint32_t kBandBorder = 0xFFDDDDDD;
constexpr std::uint32_t kChapterTreeTextColor = 0xFF5C5C5C;
// The discs are centred 35 points from the left, on the tree's guide line.
constexpr double kDiscSide = 20;
// The left edge that puts the disc's centre on the guide line: 25 + 20 / 2 = 35.
constexpr double kDiscX = 25;
constexpr double kBandInset = 10;
constexpr double kBandGap = 5;
constexpr double kRootTitleX = 55;
constexpr double kChildTitleX = 60;
constexpr double kChapterTreeArrowWidth = 7;
constexpr double kArrowHeight = 12;
// Measured from the arrow's left edge to the band's right edge, so the 7-point arrow keeps 13
// points free behind it.
constexpr double kArrowRoom = 20;

std::shared_ptr<platform::UILabel> makeTitle(const CGRect& frame, double fontSize) {
  auto title = std::make_shared<platform::UILabel>(frame);
  title->setFont(platform::UIFont::systemFontOfSize(fontSize));
  title->setTextColor(ColorTool::colorFromHex(kChapterTreeTextColor));
  // The title takes up all the extra width when the cell grows, and its left edge stays put.
  title->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  return title;
}

// Both layers have to be clear, since a coloured content view would still hide the page behind a
// clear cell.
void clearBackground(platform::UITableViewCell& cell) {
  cell.setBackgroundColor(UIColor::clearColor());
  cell.contentView()->setBackgroundColor(UIColor::clearColor());
}
}  // namespace

void roundChapterBand(platform::UIView& band, std::uint32_t borderArgb) {
  band.setClipsToBounds(true);
  // The radius is worked out once from the present height, so the band needs its final frame
  // before this call. A root row's band is 56 - 2 * 5 = 46 high and gets 23.
  band.layer().setCornerRadius(band.frame().height() / 2);
  band.layer().setBorderWidth(1);
  band.layer().setBorderColor(ColorTool::colorFromHex(borderArgb));
}

RootTreeCell::RootTreeCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, kDefaultWidth, kRootHeight));
  clearBackground(*this);
  auto content = contentView();
  // The content view must have the 320-point width before parts are added, because the masks
  // stretch them from this starting size.
  content->setFrame(bounds());
  auto band = std::make_shared<platform::UIView>(
      CGRect::make(kBandInset, kBandGap, kDefaultWidth - 2 * kBandInset, kRootHeight - 2 * kBandGap));
  band->setBackgroundColor(UIColor::whiteColor());
  band->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  roundChapterBand(*band, kBandBorder);
  // 320 - 10 - 20 = 290, which leaves the title 290 - 55 = 235 points up to the arrow.
  const double arrowX = kDefaultWidth - kBandInset - kArrowRoom;
  auto title = makeTitle(CGRect::make(kRootTitleX, 0, arrowX - kRootTitleX, kRootHeight), 15);
  auto icon = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed("icon_common_right_arrow"));
  icon->setFrame(CGRect::make(arrowX, (kRootHeight - kArrowHeight) / 2, kChapterTreeArrowWidth, kArrowHeight));
  // Keeps the arrow at a fixed distance from the right edge at any cell width.
  icon->setAutoresizingMask(platform::UIViewAutoresizingFlexibleLeftMargin);
  icon->setHidden(true);
  // The band goes in first so that the disc, title and arrow are drawn over it.
  content->addSubview(band);
  auto disc = content->addSubview<MultiStateView>(
      2, CGRect::make(kDiscX, (kRootHeight - kDiscSide) / 2, kDiscSide, kDiscSide));
  content->addSubview(title);
  content->addSubview(icon);
  background_ = band;
  title_ = title;
  icon_ = icon;
  stateView_ = disc;
}

SubTreeChildCell::SubTreeChildCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, kDefaultWidth, kChildHeight));
  clearBackground(*this);
  auto content = contentView();
  content->setFrame(bounds());
  auto disc = content->addSubview<MultiStateView>(
      0, CGRect::make(kDiscX, (kChildHeight - kDiscSide) / 2, kDiscSide, kDiscSide));
  // This row has no arrow, so the title runs to the band inset: 320 - 60 - 10 = 250 points.
  auto title = makeTitle(CGRect::make(kChildTitleX, 0, kDefaultWidth - kChildTitleX - kBandInset, kChildHeight), 14);
  content->addSubview(title);
  title_ = title;
  stateView_ = disc;
}

}  // namespace zelvo
