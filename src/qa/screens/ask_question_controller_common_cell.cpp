/*
 * Builds a table row whose height depends on its text and on whether it has a picture. The
 * constructor creates the subviews once and fixes the wrapping width; layoutContent puts in the
 * text, picks one of two picture heights and asks for a new layout. getCellHeight and
 * layoutSubviews both build on contentBottom, so the measured height and the drawn positions must
 * change together. Call layoutContent before getCellHeight, which measures the text the label
 * holds at that moment.
 */
#include "src/qa/screens/ask_question_controller_common_cell.h"

#include <algorithm>

#include "platform/foundation/json_values.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/ui/screen.h"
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
constexpr std::uint32_t kAskQuestionNameColor = 0xFF4B4B4B;
constexpr std::uint32_t kAskQuestionContentColor = 0xFF5C5C5C;
constexpr std::uint32_t kAskQuestionMinorColor = 0xFFA0A0A0;
constexpr std::uint32_t kAvatarBackground = 0xFFE4E4E4;
constexpr double kAskQuestionSide = 12;
constexpr double kAskQuestionAvatarSide = 36;
// 12 + 36 + 8 = 56: the text column starts 8 to the right of the avatar's edge.
constexpr double kTextLeft = kAskQuestionSide + kAskQuestionAvatarSide + 8;
constexpr double kContentTop = 56;
constexpr double kAskQuestionGap = 8;
constexpr double kCountHeight = 14;
constexpr double kAskQuestionBottom = 10;
constexpr double kAskQuestionPictureWidth = 150;
// What the interface leaves beside the question on the main screen's width.
constexpr double kContentRoom = 80;
// Below the fitted content, as the list measures it.
constexpr double kAskQuestionHeightExtra = 3;

}  // namespace

AskQuestionControllerCommonCell::AskQuestionControllerCommonCell(platform::UITableViewCellStyle style,
                                                                 std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  // On a screen 375 wide the question wraps at 295, so from x 56 it reaches 351. Measuring and
  // layout both wrap at this width, which comes from the screen and not from the content view.
  contentWidthConstraint_ = platform::UIScreen::mainScreen().bounds().width() - kContentRoom;
  setFrame(CGRect::make(0, 0, platform::UIScreen::mainScreen().bounds().width(), kContentTop + kAskQuestionBottom));
  auto& view = *contentView();
  auto avatar = view.addSubview<platform::UIImageView>(CGRect::make(kAskQuestionSide, kAskQuestionSide, kAskQuestionAvatarSide, kAskQuestionAvatarSide));
  // Shown until the picture arrives, and for an asker without one.
  avatar->setBackgroundColor(ColorTool::colorFromHex(kAvatarBackground));
  showDefaultAvatar(*avatar);
  avatar_ = avatar;
  nickName_ = addCellLabel(view, 15, kAskQuestionNameColor);
  timestamp_ = addCellLabel(view, 12, kAskQuestionMinorColor);
  auto text = addCellLabel(view, 15, kAskQuestionContentColor);
  text->setNumberOfLines(0);
  content_ = text;
  image_ = view.addSubview<TapImageView>(CGRect::make(kTextLeft, 0, kAskQuestionPictureWidth, kNoPictureHeight));
  auto icon = view.addSubview<platform::UIImageView>();
  icon->setImage(platform::UIImage::imageNamed("icon_qa_answer_count"));
  icon->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  commentIcon_ = icon;
  commentCount_ = addCellLabel(view, 12, kAskQuestionMinorColor, platform::NSTextAlignment::Right);
}

void AskQuestionControllerCommonCell::layoutContent(const nlohmann::json& content, const nlohmann::json& imageUrl) {
  auto picture = image();
  // The type of the value decides, not its text. A reused cell still has the state of its last
  // problem, so both branches set the height and the hidden flag.
  if (imageUrl.is_string()) {
    imageHeightConstraint_ = kPictureHeight;
    picture->setHidden(false);
    picture->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    ImageAsync::defaultImageLoader().setImage(picture, platform::stringValue(imageUrl).value_or(""));
  } else {
    imageHeightConstraint_ = kNoPictureHeight;
    picture->setHidden(true);
  }
  auto text = this->content();
  text->setNumberOfLines(0);
  text->setText(content.is_string() ? content.get<std::string>() : "");
  setNeedsLayout();
}

double AskQuestionControllerCommonCell::contentBottom() const {
  // Text 36 high without a picture gives 56 + 36 + 8 + 1 = 101; with a picture it gives 200.
  const double textHeight = content()->sizeThatFits({contentWidthConstraint_, 0}).height;
  return kContentTop + textHeight + kAskQuestionGap + imageHeightConstraint_;
}

double AskQuestionControllerCommonCell::getCellHeight() const {
  // From a bottom of 101 the row is 101 + 8 + 14 + 10 + 3 = 136 high.
  return contentBottom() + kAskQuestionGap + kCountHeight + kAskQuestionBottom + kAskQuestionHeightExtra;
}

void AskQuestionControllerCommonCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  const double lineWidth = width - kTextLeft - kAskQuestionSide;
  nickName()->setFrame(CGRect::make(kTextLeft, kAskQuestionSide, lineWidth, 18));
  timestamp()->setFrame(CGRect::make(kTextLeft, kAskQuestionSide + 22, lineWidth, 14));
  const double textHeight = content()->sizeThatFits({contentWidthConstraint_, 0}).height;
  content()->setFrame(CGRect::make(kTextLeft, kContentTop, contentWidthConstraint_, textHeight));
  image()->setFrame(CGRect::make(kTextLeft, kContentTop + textHeight + kAskQuestionGap,
                                 std::min(kAskQuestionPictureWidth, contentWidthConstraint_), imageHeightConstraint_));
  const double countTop = contentBottom() + kAskQuestionGap;
  auto count = commentCount();
  // The count keeps its right edge 12 from the side and grows to the left, at least 20 wide. In a
  // row 375 wide a short count starts at 343 and the icon at 343 - 4 - 12 = 327, so the count's
  // frame has to be set before the icon's.
  const double countWidth = std::max(20.0, count->sizeThatFits({0, 0}).width);
  count->setFrame(CGRect::make(width - kAskQuestionSide - countWidth, countTop, countWidth, kCountHeight));
  commentIcon()->setFrame(CGRect::make(count->frame().minX() - 4 - 12, countTop + 1, 12, 12));
}

}  // namespace zelvo
