/*
 * Builds and lays out two table rows, one for a problem and one for an answer, by hand-computed
 * frames around a shared content block. The constructors create the subviews once, with mostly
 * empty frames; layoutSubviews places them for the content view's width. The row height comes from
 * the content block, so that block has to be configured before getCellHeight is asked. It has to
 * be configured for the width layoutSubviews will give it, or the reported height and the drawn
 * content part ways.
 */
#include "src/qa/screens/qa_list_cells.h"

#include <algorithm>

#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "src/controls/cell_views.h"
#include "src/core/model/color_tool.h"
#include "src/core/ui/default_avatar.h"

namespace zelvo {

using platform::CGRect;
using platform::UIFont;
using platform::UIImage;
using platform::UIImageView;
using platform::UILabel;
using platform::UIView;

namespace {
constexpr std::uint32_t kNameColor = 0xFF4B4B4B;
constexpr std::uint32_t kMinorColor = 0xFFA0A0A0;
constexpr std::uint32_t kAcceptColor = 0xFFFFCC00;
constexpr double kSide = 12;
constexpr double kAvatarSide = 28;
constexpr double kIconSide = 12;

// The avatar clips to a circle of its height.
std::shared_ptr<UIImageView> roundAvatar(UIView& parent) {
  auto out = parent.addSubview<UIImageView>(CGRect::make(kSide, kSide, kAvatarSide, kAvatarSide));
  out->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  out->setClipsToBounds(true);
  // The radius is set only here, so the circle holds as long as both layoutSubviews methods keep
  // the avatar at kAvatarSide.
  out->layer().setCornerRadius(kAvatarSide / 2);
  showDefaultAvatar(*out);
  return out;
}

// Measures with a zero size, so the row's width plays no part; callers apply their own limits,
// such as a third of the row for the tag or at least 20 points for the like count.
double widthOf(const UILabel& label) { return label.sizeThatFits({0, 0}).width; }
}  // namespace

// The interface: avatar and name on the first line, the tag at its right; the content block;
// the time at the left and the answer count at the right of the last line.
QAListCell::QAListCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  // The starting height is that of a row with no content, 48 + 34 = 82.
  setFrame(CGRect::make(0, 0, 320, kTop + kBottom));
  setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  auto& content = *contentView();
  avatar_ = roundAvatar(content);
  // The field holds a weak reference: the content view owns the label, and the accessor gives null
  // once the label is gone.
  userNameLabel_ = addCellLabel(content, 15, kNameColor);
  auto indicator = content.addSubview<UIView>(CGRect::make(0, 0, 6, 6));
  indicator->layer().setCornerRadius(3);
  tagIndicator_ = indicator;
  tagLabel_ = addCellLabel(content, 12, kMinorColor, platform::NSTextAlignment::Right);
  listContentView_ = content.addSubview<QAListContentView>();
  timestampIcon_ = addCellIcon(content, "icon_qa_time");
  timestampLabel_ = addCellLabel(content, 12, kMinorColor);
  answerCountIcon_ = addCellIcon(content, "icon_qa_answer_count");
  answerCountLabel_ = addCellLabel(content, 12, kMinorColor, platform::NSTextAlignment::Right);
}

void QAListCell::setTintColor(std::optional<platform::UIColor> color) {
  ZVTableViewCell::setTintColor(color);
  // Without a colour the tag keeps the one it last had, also in a reused row.
  if (!color) return;
  tagLabel()->setTextColor(*color);
  tagIndicator()->setBackgroundColor(*color);
}

// With a content block 100 points high the row is 100 + 48 + 34 = 182.
double QAListCell::getCellHeight() const { return listContentView()->intrinsicContentSize().height + kTop + kBottom; }

void QAListCell::layoutSubviews() {
  ZVTableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  // Centres the avatar's line in the space above the block: (48 - 28) / 2 = 10.
  const double lineTop = (kTop - kAvatarSide) / 2;
  avatar()->setFrame(CGRect::make(kSide, lineTop, kAvatarSide, kAvatarSide));
  auto tag = tagLabel();
  // The cap keeps a long tag from pushing out the name, which gets what remains. In a row 320 wide
  // the tag takes at most about 106 points.
  const double tagWidth = std::min(widthOf(*tag), width / 3);
  tag->setFrame(CGRect::make(width - kSide - tagWidth, lineTop, tagWidth, kAvatarSide));
  tagIndicator()->setFrame(CGRect::make(tag->frame().minX() - 10, kTop / 2 - 3, 6, 6));
  // An empty tag has no width, and its marker would otherwise stand alone at the right edge.
  tagIndicator()->setHidden(tagWidth <= 0);
  const double nameLeft = kSide + kAvatarSide + 8;
  // The name ends 6 points before the marker. With a 40-point tag in a 320-point row, the tag
  // starts at 268, the marker at 258 and the name runs from 48 to 252.
  userNameLabel()->setFrame(CGRect::make(nameLeft, lineTop, tag->frame().minX() - 16 - nameLeft, kAvatarSide));

  auto block = listContentView();
  block->setFrame(CGRect::make(kSide, kTop, width - 2 * kSide, block->contentHeight()));
  // Centres the 16-point last line in the 34 points under the block, 9 from either edge; the
  // icons, 12 high, sit 2 lower to share its middle.
  const double bottom = kTop + block->contentHeight() + (kBottom - 16) / 2;
  timestampIcon()->setFrame(CGRect::make(kSide, bottom + 2, kIconSide, kIconSide));
  timestampLabel()->setFrame(CGRect::make(kSide + kIconSide + 4, bottom, width / 2, 16));
  auto count = answerCountLabel();
  const double countWidth = widthOf(*count);
  count->setFrame(CGRect::make(width - kSide - countWidth, bottom, countWidth, 16));
  answerCountIcon()->setFrame(CGRect::make(count->frame().minX() - 4 - kIconSide, bottom + 2, kIconSide, kIconSide));
}

// The interface: avatar, name and time at the top left; the reply and like marks at the top
// right, the accept control or the accepted mark under them; the content block; the pointer to
// the comment block at the bottom.
QACommentCell::QACommentCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ZVTableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kTop + kBottom));
  setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  auto& content = *contentView();
  avatar_ = roundAvatar(content);
  userNameLabel_ = addCellLabel(content, 15, kNameColor);
  timestampLabel_ = addCellLabel(content, 12, kMinorColor);
  listContentView_ = content.addSubview<QAListContentView>();
  atIcon_ = addCellIcon(content, "icon_qa_reply");
  likeIcon_ = addCellIcon(content, "like_normal");
  likeCount_ = addCellLabel(content, 12, kMinorColor);
  // The covers are added after the marks so that they lie over them, and are held by strong
  // references, unlike the other subviews.
  atCover_ = content.addSubview<UIView>();
  likeCover_ = content.addSubview<UIView>();

  auto accept = content.addSubview<ControlContainer>(CGRect::make(0, 0, 48, 22));
  accept->setClipsToBounds(true);
  accept->layer().setCornerRadius(4);
  accept->layer().setBackgroundColor(ColorTool::colorFromHex(kAcceptColor));
  auto acceptLabel = addCellLabel(*accept, 12, 0xFFFFFFFF, platform::NSTextAlignment::Center);
  acceptLabel->setText("采纳");
  // Framed once is enough, because layoutSubviews moves the container but keeps its size of 48 by
  // 22.
  acceptLabel->setFrame(accept->bounds());
  // The accept control and the accepted mark share one corner and both start hidden; whoever fills
  // the row decides which one shows.
  accept->setHidden(true);
  acceptButtonContainer_ = accept;
  auto accepted = addCellIcon(content, "icon_qa_accepted");
  accepted->setHidden(true);
  acceptedIcon_ = accepted;
  auto arrow = addCellIcon(content, "icon_qa_comment_arrow");
  arrow->setHidden(true);
  arrowImage_ = arrow;
}

double QACommentCell::getCellHeight() const {
  return listContentView()->intrinsicContentSize().height + kTop + kBottom;
}

void QACommentCell::layoutSubviews() {
  ZVTableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  avatar()->setFrame(CGRect::make(kSide, kSide, kAvatarSide, kAvatarSide));
  const double right = width - kSide;
  auto count = likeCount();
  // The minimum keeps the marks in place while the count is empty or short.
  const double countWidth = std::max(20.0, widthOf(*count));
  count->setFrame(CGRect::make(right - countWidth, kSide, countWidth, 20));
  likeIcon()->setFrame(CGRect::make(count->frame().minX() - 20, kSide + 2, 16, 16));
  // Placed from right to left, each from the one before. At width 320 with a 20-point count: count
  // at 288, like icon at 268, its cover from 258 to 308, reply icon at 242, its cover from 232,
  // and the name ends at 228. Reordering these lines would read old frames.
  likeCover_->setFrame(CGRect::make(likeIcon()->frame().minX() - 10, 0, right - likeIcon()->frame().minX() + 10, 44));
  atIcon()->setFrame(CGRect::make(likeCover_->frame().minX() - 16, kSide + 2, 16, 16));
  atCover_->setFrame(CGRect::make(atIcon()->frame().minX() - 10, 0, 36, 44));
  const double nameRight = atCover_->frame().minX() - 4;
  userNameLabel()->setFrame(CGRect::make(kContentLeft, kSide, nameRight - kContentLeft, 20));
  timestampLabel()->setFrame(CGRect::make(kContentLeft, kSide + 22, nameRight - kContentLeft, 16));
  acceptButtonContainer()->setFrame(CGRect::make(right - 48, 40, 48, 22));
  acceptedIcon()->setFrame(CGRect::make(right - 36, 28, 36, 36));

  auto block = listContentView();
  block->setFrame(CGRect::make(kContentLeft, kTop, width - kContentLeft - kSide, block->contentHeight()));
  // The pointer's tip stands on the row's bottom, over the comment block's first row.
  const double height = bounds().height();
  // In a row 180 high the image runs from 166 to 190, so its last 10 points show only while the
  // cell and its content view do not clip.
  arrowImage()->setFrame(CGRect::make(kContentLeft + 8, height - 14, 24, 24));
}

}  // namespace zelvo
