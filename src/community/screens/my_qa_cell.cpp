/*
 * Builds and lays out a row for one of the user's own records, with a variable text block between
 * a fixed top band and a fixed bottom band. The content view owns the subviews made in the
 * constructor, and the outlets are filled from outside. setTintColor colours the tag and its
 * marker, and layoutSubviews places the last line from the block's height and the count's measured
 * width.
 */
#include "src/community/screens/my_qa_cell.h"

#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "src/controls/cell_views.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIImageView;
using platform::UILabel;
using platform::UIView;

namespace {
constexpr std::uint32_t kMyQAMinorColor = 0xFFA0A0A0;
constexpr double kMyQASide = 12;
constexpr double kIconSide = 12;
constexpr double kMarkSide = 6;
constexpr double kLineHeight = 16;

// Gives the cell's labels one shared grey; the tag's label loses it once setTintColor gets a
// colour.
std::shared_ptr<UILabel> label(UIView& parent, double fontSize,
                               platform::NSTextAlignment alignment = platform::NSTextAlignment::Left) {
  return addCellLabel(parent, fontSize, kMyQAMinorColor, alignment);
}
}  // namespace

// The interface: the tag with its marker on the first line; the content block; the time at the
// left and the count at the right of the last line.
MyQACell::MyQACell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kTop + kBottom));
  setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  auto& content = *contentView();
  auto indicator = content.addSubview<UIView>(CGRect::make(kMyQASide, (kTop - kMarkSide) / 2, kMarkSide, kMarkSide));
  indicator->layer().setCornerRadius(kMarkSide / 2);
  tagIndicator_ = indicator;
  tagLabel_ = label(content, 13);
  listContentView_ = content.addSubview<QAListContentView>();
  dateIcon_ = addCellIcon(content, "icon_qa_time");
  timestampLabel_ = label(content, 12);
  commentIcon_ = addCellIcon(content, "icon_qa_answer_count");
  commentCountLabel_ = label(content, 12, platform::NSTextAlignment::Right);
}

// The constructor gives the marker no background colour, so it gets one here. An empty colour
// still goes to the base class but leaves the tag and marker as they were.
void MyQACell::setTintColor(std::optional<platform::UIColor> color) {
  ZVTableViewCell::setTintColor(color);
  if (!color) return;
  tagLabel()->setTextColor(*color);
  tagIndicator()->layer().setBackgroundColor(*color);
}

// kTop and kBottom are the same bands layoutSubviews keeps above and below the block, so a change
// to either moves both the height and the layout.
double MyQACell::getCellHeight() const { return listContentView()->intrinsicContentSize().height + kTop + kBottom; }

void MyQACell::layoutSubviews() {
  ZVTableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  // The text starts 6 after the marker: 12 + 6 + 6 = 24. Marker and text are each centred in the
  // top band by their own height.
  const double tagLeft = kMyQASide + kMarkSide + 6;
  tagIndicator()->setFrame(CGRect::make(kMyQASide, (kTop - kMarkSide) / 2, kMarkSide, kMarkSide));
  tagLabel()->setFrame(CGRect::make(tagLeft, (kTop - kLineHeight) / 2, width - tagLeft - kMyQASide, kLineHeight));

  auto block = listContentView();
  block->setFrame(CGRect::make(kMyQASide, kTop, width - 2 * kMyQASide, block->contentHeight()));
  // Centres the 16 high last line in the band under the block. The 12 high icons are set 2 lower,
  // which centres them on that line.
  const double bottom = kTop + block->contentHeight() + (kBottom - kLineHeight) / 2;
  dateIcon()->setFrame(CGRect::make(kMyQASide, bottom + 2, kIconSide, kIconSide));
  timestampLabel()->setFrame(CGRect::make(kMyQASide + kIconSide + 4, bottom, width / 2, kLineHeight));
  auto count = commentCountLabel();
  // The count is placed from the right by its measured width, so that its icon can sit directly
  // before it: in a 320 wide row a count 14 wide starts at 294 and the icon at 294 - 4 - 12 = 278.
  // A new count therefore needs a new layout pass.
  const double countWidth = count->sizeThatFits({0, 0}).width;
  count->setFrame(CGRect::make(width - kMyQASide - countWidth, bottom, countWidth, kLineHeight));
  // Reads the count's frame, so it must come after that frame is set.
  commentIcon()->setFrame(CGRect::make(count->frame().minX() - 4 - kIconSide, bottom + 2, kIconSide, kIconSide));
}
}  // namespace zelvo
