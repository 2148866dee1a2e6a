/*
 * Lays out, by computed frames, a row of plain text and a comment row with avatar, bubble,
 * optional picture and a line of marks. Content is set first; the height is then measured from the
 * text and the picture's room, and layoutSubviews places the views by the same measure. Both steps
 * must therefore use the same text width and the same gaps, or the row and its content drift
 * apart. One comment class carries the shared layout, and its two variants differ in the side they
 * face, their text width and the accept controls.
 */
#include "src/qa/screens/problem_detail_spare_cells.h"

#include <algorithm>

#include "platform/foundation/json_values.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/ui/screen.h"
#include "src/controls/cell_views.h"
#include "src/core/model/color_tool.h"
#include "src/core/ui/image_async.h"

namespace zelvo {

using platform::CGRect;
using platform::UIFont;
using platform::UILabel;
using platform::UIView;

namespace {
constexpr std::uint32_t kProblemDetailSpareNameColor = 0xFF4B4B4B;
constexpr std::uint32_t kProblemDetailSpareTextColor = 0xFF5C5C5C;
constexpr std::uint32_t kProblemDetailSpareMinorColor = 0xFFA0A0A0;
constexpr std::uint32_t kBubbleColor = 0xFFF5F5F5;
constexpr std::uint32_t kProblemDetailSpareAcceptColor = 0xFF0099FE;
constexpr double kProblemDetailSpareSide = 12;
constexpr double kProblemDetailSpareAvatarSide = 36;
constexpr double kBubbleTop = 52;
constexpr double kBubbleInset = 8;
// The text sits this far inside the bubble's leading edge.
constexpr double kTextIndent = 9;
constexpr double kPictureWidth = 150;
constexpr double kMarkSide = 16;
constexpr double kRowHeight = 20;
constexpr double kBottom = 10;
// Below the fitted content, as the list measures it.
constexpr double kHeightExtra = 3;
// Taken off the screen's width to get the text's width. On a screen 320 wide the three leave 251,
// 243 and 241.
constexpr double kProblemTextRoom = 69;
constexpr double kOtherTextRoom = 77;
constexpr double kMineTextRoom = 79;

double mainScreenWidth() { return platform::UIScreen::mainScreen().bounds().width(); }

std::string textOrEmpty(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : ""; }
}  // namespace

ProblemDetailProblemCell::ProblemDetailProblemCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  // Fixed once at construction from the screen, not from the row, so the height can be measured
  // before the row has been laid out.
  problemContentWidthConstraint_ = mainScreenWidth() - kProblemTextRoom;
  setFrame(CGRect::make(0, 0, mainScreenWidth(), 2 * kProblemDetailSpareSide));
  auto text = addCellLabel(*contentView(), 16, kProblemDetailSpareTextColor);
  text->setNumberOfLines(0);
  problemContent_ = text;
}

void ProblemDetailProblemCell::layoutContent(const nlohmann::json& content) {
  auto text = problemContent();
  text->setNumberOfLines(0);
  // A value that is not a string, null included, shows as empty text, so a reused row does not
  // keep its former one.
  text->setText(textOrEmpty(content));
  setNeedsLayout();
}

double ProblemDetailProblemCell::getCellHeight() const {
  // The fitted text plus 12 above, 12 below and the extra 3: text 40 high makes a row of 67.
  return problemContent()->sizeThatFits({problemContentWidthConstraint_, 0}).height + 2 * kProblemDetailSpareSide + kHeightExtra;
}

void ProblemDetailProblemCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  // Measured again with the width getCellHeight uses, so the label fills exactly the room the row
  // was given.
  const double height = problemContent()->sizeThatFits({problemContentWidthConstraint_, 0}).height;
  problemContent()->setFrame(CGRect::make(kProblemDetailSpareSide, kProblemDetailSpareSide, problemContentWidthConstraint_, height));
}

ProblemDetailCommentCell::ProblemDetailCommentCell(platform::UITableViewCellStyle style, std::string reuseIdentifier,
                                                   bool mine, double textRoom)
    : UITableViewCell(style, std::move(reuseIdentifier)), mine_(mine) {
  // The variants pass different rooms. This width feeds the measuring as well as the label's
  // frame.
  textWidth_ = mainScreenWidth() - textRoom;
  setFrame(CGRect::make(0, 0, mainScreenWidth(), kBubbleTop + kBottom));
  setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  auto& view = *contentView();
  auto avatar = view.addSubview<platform::UIImageView>();
  avatar->setBackgroundColor(ColorTool::colorFromHex(kBubbleColor));
  // Half the side of 36 turns the square into a circle, which the clipping below applies to the
  // picture as well.
  avatar->layer().setCornerRadius(kProblemDetailSpareAvatarSide / 2);
  avatar->setClipsToBounds(true);
  avatar_ = avatar;
  const auto alignment = mine ? platform::NSTextAlignment::Right : platform::NSTextAlignment::Left;
  nickName_ = addCellLabel(view, 15, kProblemDetailSpareNameColor, alignment);
  timestamp_ = addCellLabel(view, 12, kProblemDetailSpareMinorColor, alignment);
  auto bubble = view.addSubview<platform::UIImageView>();
  bubble->setBackgroundColor(ColorTool::colorFromHex(kBubbleColor));
  bubble->layer().setCornerRadius(6);
  bubble->setClipsToBounds(true);
  background_ = bubble;
  auto text = addCellLabel(view, 15, kProblemDetailSpareTextColor);
  text->setNumberOfLines(0);
  contentLabel_ = text;
  image_ = view.addSubview<TapImageView>(CGRect::make(0, 0, kPictureWidth, kNoPictureHeight));
  commentButton_ = addCellIcon(view, "icon_qa_reply");
  likeButton_ = addCellIcon(view, "like_normal");
  likeCount_ = addCellLabel(view, 12, kProblemDetailSpareMinorColor);
}

void ProblemDetailCommentCell::layoutContent(const nlohmann::json& content, const nlohmann::json& imageUrl) {
  auto picture = image();
  // Both branches set height and visibility, because a reused row may come from a comment of the
  // other kind. The type alone decides: an empty string still reserves the picture's room.
  if (imageUrl.is_string()) {
    imageViewHeightConstraint_ = kPictureHeight;
    picture->setHidden(false);
    picture->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    picture->layer().setMasksToBounds(true);
    ImageAsync::defaultImageLoader().setImage(picture, platform::stringValue(imageUrl).value_or(""));
  } else {
    imageViewHeightConstraint_ = kNoPictureHeight;
    picture->setHidden(true);
  }
  contentLabel()->setText(textOrEmpty(content));
  setNeedsLayout();
}

double ProblemDetailCommentCell::bubbleBottom() const {
  const double textHeight = contentLabel()->sizeThatFits({textWidth_, 0}).height;
  // Counted from the row's top: 52 + 8 + text + 8 + picture + 8, so text 40 high gives 116 plus
  // the picture's height. The gap between text and picture is counted even without a picture.
  return kBubbleTop + kBubbleInset + textHeight + kBubbleInset + imageViewHeightConstraint_ + kBubbleInset;
}

double ProblemDetailCommentCell::getCellHeight() const {
  // Below the bubble come 8 of gap, the marks' line of 20, 10 of margin and the extra 3, 41 in
  // all. The 8 and 20 must match rowTop and kRowHeight in layoutSubviews.
  return bubbleBottom() + kBubbleInset + kRowHeight + kBottom + kHeightExtra;
}

void ProblemDetailCommentCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  // Own comments are mirrored. At a width of 320 the avatar starts at 272 and the bubble spans 12
  // to 264; for others the avatar starts at 12 and the bubble spans 56 to 308.
  const double avatarLeft = mine_ ? width - kProblemDetailSpareSide - kProblemDetailSpareAvatarSide : kProblemDetailSpareSide;
  avatar()->setFrame(CGRect::make(avatarLeft, kProblemDetailSpareSide, kProblemDetailSpareAvatarSide, kProblemDetailSpareAvatarSide));
  // The bubble fills the width beside the avatar.
  const double bubbleLeft = mine_ ? kProblemDetailSpareSide : kProblemDetailSpareSide + kProblemDetailSpareAvatarSide + 8;
  const double bubbleWidth = width - 2 * kProblemDetailSpareSide - kProblemDetailSpareAvatarSide - 8;
  nickName()->setFrame(CGRect::make(bubbleLeft, kProblemDetailSpareSide, bubbleWidth, 18));
  timestamp()->setFrame(CGRect::make(bubbleLeft, kProblemDetailSpareSide + 20, bubbleWidth, 14));
  const double textHeight = contentLabel()->sizeThatFits({textWidth_, 0}).height;
  const double textTop = kBubbleTop + kBubbleInset;
  contentLabel()->setFrame(CGRect::make(bubbleLeft + kTextIndent, textTop, textWidth_, textHeight));
  image()->setFrame(CGRect::make(bubbleLeft + kTextIndent, textTop + textHeight + kBubbleInset,
                                 std::min(kPictureWidth, textWidth_), imageViewHeightConstraint_));
  const double bottom = bubbleBottom();
  background()->setFrame(CGRect::make(bubbleLeft, kBubbleTop, bubbleWidth, bottom - kBubbleTop));

  const double rowTop = bottom + kBubbleInset;
  const double right = bubbleLeft + bubbleWidth;
  auto count = likeCount();
  // The line is built from the right edge inwards, each frame read by the next. With the edge at
  // 308 and the least count width of 20, the count starts at 288, the like mark at 268 and the
  // reply mark at 236.
  const double countWidth = std::max(20.0, count->sizeThatFits({0, 0}).width);
  count->setFrame(CGRect::make(right - countWidth, rowTop, countWidth, kRowHeight));
  // Centres a mark of 16 in the line of 20, 2 below its top.
  const double markTop = rowTop + (kRowHeight - kMarkSide) / 2;
  likeButton()->setFrame(CGRect::make(count->frame().minX() - 4 - kMarkSide, markTop, kMarkSide, kMarkSide));
  commentButton()->setFrame(CGRect::make(likeButton()->frame().minX() - 16 - kMarkSide, markTop, kMarkSide, kMarkSide));
}

ProblemDetailCommentOtherCell::ProblemDetailCommentOtherCell(platform::UITableViewCellStyle style,
                                                             std::string reuseIdentifier)
    : ProblemDetailCommentCell(style, std::move(reuseIdentifier), false, kOtherTextRoom) {
  auto& view = *contentView();
  // Added after the base class has added the like mark and count, so it lies above them.
  likeButtonMask_ = view.addSubview<UIView>();
  auto accept = view.addSubview<platform::UIButton>();
  accept->setTitle(std::string("采纳"), platform::UIControlStateNormal);
  accept->titleLabel()->setFont(UIFont::systemFontOfSize(12));
  const auto tint = ColorTool::colorFromHex(kProblemDetailSpareAcceptColor);
  accept->setTitleColor(tint, platform::UIControlStateNormal);
  accept->setTitleColor(tint, platform::UIControlStateHighlighted);
  accept->layer().setCornerRadius(5);
  accept->layer().setBorderWidth(1);
  accept->layer().setBorderColor(tint);
  accept->setBackgroundColor(platform::UIColor::clearColor());
  acceptButton_ = accept;
  auto sign = addCellIcon(view, "icon_qa_accepted");
  // The sign shares its place with the accept button, so it starts hidden.
  sign->setHidden(true);
  acceptedSign_ = sign;
}

void ProblemDetailCommentOtherCell::layoutSubviews() {
  // Has to come first: the frames read below are set by the base class.
  ProblemDetailCommentCell::layoutSubviews();
  const double rowTop = likeCount()->frame().minY();
  const double left = background()->frame().minX();
  acceptButton()->setFrame(CGRect::make(left, rowTop, 44, kRowHeight));
  acceptedSign()->setFrame(CGRect::make(left, rowTop, kRowHeight, kRowHeight));
  // The like area takes the mark and the count.
  const CGRect markFrame = likeButton()->frame();
  // Starts 4 before the mark and ends with the count: a mark at 268 and a count ending at 308 give
  // 264 to 308, 44 wide.
  likeButtonMask()->setFrame(
      CGRect::make(markFrame.minX() - 4, rowTop, likeCount()->frame().maxX() - markFrame.minX() + 4, kRowHeight));
}

// Adds no views of its own; the flag mirrors the shared layout and the larger room narrows the
// text.
ProblemDetailCommentMeCell::ProblemDetailCommentMeCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : ProblemDetailCommentCell(style, std::move(reuseIdentifier), true, kMineTextRoom) {}

}  // namespace zelvo
