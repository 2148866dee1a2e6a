/*
 * Builds a card's views once and then measures and places them by hand from shared constants.
 * reLayoutByContent sets the text and stores the picture's height and margins; the measuring and
 * the layout both read these, so content has to be set before a height is asked for. The vertical
 * sums in sizeThatFits and layoutSubviews describe the same stack and must change together, or the
 * bottom row no longer fits the card.
 */
#include "src/community/screens/community_controller_cell.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/font.h"
#include "src/controls/cell_views.h"
#include "src/core/model/color_tool.h"
#include "src/core/ui/image_async.h"
#include "src/core/ui/default_avatar.h"

namespace zelvo {

using platform::CGRect;
using platform::UIFont;
using platform::UILabel;
using platform::UIView;

namespace {
constexpr std::uint32_t kCommunityNameColor = 0xFF4B4B4B;
constexpr std::uint32_t kMinorColor = 0xFFA0A0A0;
constexpr std::uint32_t kTextColor = 0xFF333333;
constexpr std::uint32_t kCardColor = 0xFFFFFFFF;
constexpr double kGap = 3;
constexpr double kCardSide = 6;
constexpr double kInner = 10;
constexpr double kCommunityAvatarSide = 30;
// 10 + 30 + 8 = 48: the name starts 8 to the right of the avatar.
constexpr double kNameLeft = kInner + kCommunityAvatarSide + 8;
constexpr double kCourseWidth = 44;
constexpr double kCourseHeight = 20;
// The avatar ends at 10 + 30 = 40, which leaves a gap of 10 above the text.
constexpr double kContentTop = 50;
constexpr double kBottomRowHeight = 28;
constexpr double kPillWidth = 60;
constexpr double kCommunityContentFontSize = 15;

}  // namespace

// The interface: a card inset from the row's edges holding the asker's line, the text, the
// picture and the answer line.
CommunityControllerCell::CommunityControllerCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, 150));
  setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  setBackgroundColor(platform::UIColor::clearColor());

  auto card = contentView()->addSubview<UIView>();
  card->layer().setBackgroundColor(ColorTool::colorFromHex(kCardColor));
  card->setClipsToBounds(true);
  card->layer().setCornerRadius(5);
  card->layer().setBorderWidth(1);
  card->layer().setBorderColor(ColorTool::colorFromHex(kCardBorder));
  // The view tree owns the card and its parts; the outlets are weak and lock to null once a view
  // is gone.
  globalBackgroundView_ = card;

  auto avatar = card->addSubview<platform::UIImageView>(CGRect::make(kInner, kInner, kCommunityAvatarSide, kCommunityAvatarSide));
  avatar->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  avatar->setClipsToBounds(true);
  // Half the side as radius makes the square a circle.
  avatar->layer().setCornerRadius(kCommunityAvatarSide / 2);
  showDefaultAvatar(*avatar);
  avatar_ = avatar;
  nickName_ = addCellLabel(*card, 14, kCommunityNameColor);
  timestamp_ = addCellLabel(*card, 11, kMinorColor);

  auto course = addCellLabel(*card, 12, 0xFFFFFFFF, platform::NSTextAlignment::Center);
  // Only the size matters here, since layoutSubviews sets the position from the card's width.
  course->setFrame(CGRect::make(0, 0, kCourseWidth, kCourseHeight));
  course->layer().setBackgroundColor(ColorTool::colorFromHex(kCourseColor));
  course->setClipsToBounds(true);
  course->layer().setCornerRadius(kCourseHeight / 2);
  courseLabel_ = course;

  auto content = addCellLabel(*card, kCommunityContentFontSize, kTextColor);
  // Zero means no line limit, so the text wraps to as many lines as the measured height allows
  // for.
  content->setNumberOfLines(0);
  contentLabel_ = content;

  auto picture = card->addSubview<TapImageView>(CGRect::make(kInner, kContentTop, 0, kNoPictureHeight));
  picture->setHidden(true);
  image_ = picture;

  answerCount_ = addCellLabel(*card, 12, kMinorColor);
  auto pill = card->addSubview<UIView>(CGRect::make(0, 0, kPillWidth, kBottomRowHeight));
  pill->layer().setBackgroundColor(ColorTool::colorFromHex(kCourseColor));
  pill->setClipsToBounds(true);
  pill->layer().setCornerRadius(kBottomRowHeight / 2);
  quickAnswerBackground_ = pill;
  auto answer = addCellLabel(*pill, 13, 0xFFFFFFFF, platform::NSTextAlignment::Center);
  // The label lives inside the pill and moves with it, so layoutSubviews places only the pill.
  answer->setFrame(pill->bounds());
  answer->setText("回答");
  answerButton_ = answer;
}

void CommunityControllerCell::setContentWidthConstraint(double width) {
  contentWidthConstraint_ = width;
  setNeedsLayout();
}

void CommunityControllerCell::reLayoutByContent(const nlohmann::json& content, const nlohmann::json& imageUrl) {
  const auto url = imageUrl.is_string() ? std::optional<std::string>(imageUrl.get<std::string>()) : std::nullopt;
  auto picture = image();
  if (url) {
    // The picture block takes 6 + 100 + 7 = 113 with a picture and 3 + 1 + 3 = 7 without one.
    imageHeightConstraint_ = kPictureHeight;
    imageTopMarginConstraint_ = kPictureTopMargin;
    imageBottomMarginConstraint_ = kPictureBottomMargin;
    picture->setHidden(false);
    picture->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    // The empty completion suffices because the height is fixed in advance, so the picture's
    // arrival changes no layout.
    ImageAsync::defaultImageLoader().setImage(picture, *url, ImageAsync::Completion([](auto&&...) {}));
  } else {
    imageHeightConstraint_ = kNoPictureHeight;
    imageTopMarginConstraint_ = kNoPictureMargin;
    imageBottomMarginConstraint_ = kNoPictureMargin;
    // A reused cell may still hold the picture of an earlier problem, so it is dropped as well as
    // hidden.
    picture->setImage(nullptr);
    picture->setHidden(true);
  }
  auto label = contentLabel();
  label->setNumberOfLines(0);
  label->setText(content.is_string() ? content.get<std::string>() : "");
  // The text and the margins move everything below them, so the frames have to be computed again.
  setNeedsLayout();
}

void CommunityControllerCell::setHighlighted(bool highlighted, bool animated) {
  UITableViewCell::setHighlighted(highlighted, animated);
  globalBackgroundView()->layer().setBackgroundColor(ColorTool::colorFromHex(highlighted ? kCardBorder : kCardColor));
}

double CommunityControllerCell::contentWidthFor(double cellWidth) const {
  // A set width is used as it is. Otherwise a cell of 320 gives 320 - 12 - 20 = 288, and a cell
  // narrower than the margins gives 0.
  return contentWidthConstraint_ > 0 ? contentWidthConstraint_ : std::max(0.0, cellWidth - 2 * kCardSide - 2 * kInner);
}

platform::CGSize CommunityControllerCell::sizeThatFits(platform::CGSize size) const {
  const double width = size.width > 0 ? size.width : frame().width();
  // Rounded up so that a fractional text height does not cut the last line; layoutSubviews rounds
  // the same way.
  const double text = std::ceil(contentLabel()->sizeThatFits({contentWidthFor(width), 0}).height);
  // With a text height of 36 and no picture the card is 50 + 36 + 7 + 28 + 10 = 131, and the
  // returned height is 134.
  const double card = kContentTop + text + imageTopMarginConstraint_ + imageHeightConstraint_ +
                      imageBottomMarginConstraint_ + kBottomRowHeight + kInner;
  return {width, kGap + card};
}

// Adds the gap below the card, which sizeThatFits leaves out. The example of 134 becomes 137, and
// layoutSubviews takes both gaps off again to get a card of 131.
double CommunityControllerCell::getCellHeight() const { return sizeThatFits({frame().width(), 0}).height + kGap; }

void CommunityControllerCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect bounds = contentView()->bounds();
  auto card = globalBackgroundView();
  card->setFrame(CGRect::make(kCardSide, kGap, bounds.width() - 2 * kCardSide, std::max(0.0, bounds.height() - 2 * kGap)));
  const double cardWidth = card->bounds().width();
  // The width left between the avatar and the subject label: in a cell of 320 the card is 308
  // wide, so 308 - 10 - 44 - 48 = 206.
  const double side = cardWidth - kInner - kCourseWidth - kNameLeft;
  nickName()->setFrame(CGRect::make(kNameLeft, kInner, side, 16));
  timestamp()->setFrame(CGRect::make(kNameLeft, kInner + 17, side, 13));
  // The offset of 5 centres the label, 20 high, on the avatar, 30 high.
  courseLabel()->setFrame(CGRect::make(cardWidth - kInner - kCourseWidth, kInner + 5, kCourseWidth, kCourseHeight));

  // This must be the same width that sizeThatFits measured with, or the text could wrap to more
  // lines than the row has room for.
  const double textWidth = contentWidthFor(bounds.width());
  auto content = contentLabel();
  const double text = std::ceil(content->sizeThatFits({textWidth, 0}).height);
  content->setFrame(CGRect::make(kInner, kContentTop, textWidth, text));
  const double pictureTop = kContentTop + text + imageTopMarginConstraint_;
  image()->setFrame(CGRect::make(kInner, pictureTop, cardWidth - 2 * kInner, imageHeightConstraint_));
  // For a text height of 36 without a picture the row starts at 50 + 36 + 3 + 1 + 3 = 93 and ends
  // at 121, which leaves the inner margin of 10 in a card of 131.
  const double rowTop = pictureTop + imageHeightConstraint_ + imageBottomMarginConstraint_;
  answerCount()->setFrame(CGRect::make(kInner, rowTop, cardWidth / 2, kBottomRowHeight));
  quickAnswerBackground()->setFrame(CGRect::make(cardWidth - kInner - kPillWidth, rowTop, kPillWidth, kBottomRowHeight));
}

}  // namespace zelvo
