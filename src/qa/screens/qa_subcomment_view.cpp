/*
 * Turns a comment record into a laid-out row in one pass: the text is composed and measured, the
 * separator and link are placed below it, then the background is shifted inside its clipping
 * container and the height is stored for the owner. Colour setters either repaint a layer or run
 * the same pass again on the kept record. Taps on the block reach the delegate through the click
 * container, while a tap on the link locks it and shows the spinner until the delegate calls back.
 */
#include "src/qa/screens/qa_subcomment_view.h"

#include "platform/foundation/utf16_text.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/ui/screen.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::NSAttributedString;
using platform::TextAttributes;
using platform::UIColor;
using platform::UIFont;
using platform::UILabel;
using platform::UIView;

namespace {
constexpr std::uint32_t kQASubcommentTint = 0xFF00BFFF;
constexpr std::uint32_t kContentText = 0xFF5C5C5C;
constexpr std::uint32_t kDate = 0xFFA0A0A0;
constexpr std::uint32_t kBackground = 0xFFF5F5F5;
constexpr std::uint32_t kSelectedBackground = 0xFFE4E4E4;
constexpr std::uint32_t kSeparator = 0xFFE4E4E4;
constexpr double kInset = 12;
constexpr double kFontSize = 14;
constexpr double kDateFontSize = 12;
constexpr double kLineSpacing = 8;
constexpr double kDateHeadIndent = 8;
constexpr double kCornerRadius = 4;
constexpr double kSpinnerSide = 14;
// The background reaches this far past the container, so the clipped corners do not show.
constexpr double kCornerRoom = 20;

// The fallback is chosen at each read, so setting a colour to nullopt brings the default back.
UIColor orDefault(const std::optional<UIColor>& color, std::uint32_t fallback) {
  return color.value_or(ColorTool::colorFromHex(fallback));
}

// The last or single row of an answer's comments links to those not shown yet.
bool showsLink(const SubcommentContent& content) {
  // Asked when a load ends and reads the record as it stands then, so a count that has dropped to
  // 0 keeps the link hidden.
  return (content.type == SubcommentContent::Last || content.type == SubcommentContent::Single) &&
         content.moreCommentCount >= 1;
}

void setOrigin(UIView& view, double x, double y) {
  const CGRect f = view.frame();
  view.setFrame(CGRect::make(x, y, f.width(), f.height()));
}
}  // namespace

QASubcommentView::QASubcommentView(const CGRect& frame) : UIView(frame) {}

UIColor QASubcommentView::mainTintColor() const { return orDefault(mainTintColor_, kQASubcommentTint); }
UIColor QASubcommentView::contentTextColor() const { return orDefault(contentTextColor_, kContentText); }
UIColor QASubcommentView::dateColor() const { return orDefault(dateColor_, kDate); }
UIColor QASubcommentView::contentBackgroundColor() const { return orDefault(contentBackgroundColor_, kBackground); }
UIColor QASubcommentView::selectedBackgroundColor() const {
  return orDefault(selectedBackgroundColor_, kSelectedBackground);
}
UIColor QASubcommentView::separatorColor() const { return orDefault(separatorColor_, kSeparator); }

void QASubcommentView::setMainTintColor(std::optional<UIColor> color) {
  mainTintColor_ = std::move(color);
  // The tint is part of the attributed text, so a change after the first configuration needs the
  // whole pass again; before it, storing the colour is enough.
  if (contentLabel_ || moreCommentLabel_) reconfigure();
}

void QASubcommentView::setContentTextColor(std::optional<UIColor> color) {
  contentTextColor_ = std::move(color);
  if (contentLabel_) reconfigure();
}

void QASubcommentView::setDateColor(std::optional<UIColor> color) {
  dateColor_ = std::move(color);
  if (contentLabel_) reconfigure();
}

void QASubcommentView::setContentBackgroundColor(std::optional<UIColor> color) {
  contentBackgroundColor_ = std::move(color);
  // Neither the text nor any size depends on this colour, so the layer alone is repainted. If the
  // background is not made yet, configuring creates it with the stored colour.
  if (background_) background_->layer().setBackgroundColor(contentBackgroundColor());
}

void QASubcommentView::setSeparatorColor(std::optional<UIColor> color) {
  separatorColor_ = std::move(color);
  if (separator_) separator_->layer().setBackgroundColor(separatorColor());
}

void QASubcommentView::reconfigure() {
  if (auto content = commentContent_) configWithSubcommentContent(content);
}

void QASubcommentView::configWithSubcommentContent(const std::shared_ptr<SubcommentContent>& content) {
  if (!content || !content->userName || !content->userId || !content->comment) return;
  commentContent_ = content;
  // Copies of what a tap reports, so the delegate hears the comment as it was configured even if
  // the shared record changes later.
  cachedComment_ = *content->comment;
  cachedUserName_ = *content->userName;
  cachedUserId_ = *content->userId;
  const double width = content->bound.width;

  // Made before the label so that it lies behind the text; views added later go on top.
  if (!backgroundContainer_) {
    backgroundContainer_ = addSubview<UIView>();
    backgroundContainer_->setClipsToBounds(true);
  }
  if (!contentLabel_) {
    contentLabel_ = addSubview<UILabel>(CGRect::make(0, 0, width, 100));
  }
  contentLabel_->setTextColor(contentTextColor());
  contentLabel_->setFont(UIFont::systemFontOfSize(kFontSize));
  contentLabel_->setNumberOfLines(0);

  // "name:comment", or "name:「回复target」comment"; the name and its colon in the tint.
  const std::string& name = *content->userName;
  const std::string& comment = *content->comment;
  // A reply needs both the target's name and id; with either missing, the plain form is used.
  const bool reply = content->atUserName && content->atUserId;
  const std::string text = reply ? name + ":「回复" + *content->atUserName + "」" + comment : name + ":" + comment;
  const auto font = UIFont::systemFontOfSize(kFontSize);
  const auto paragraph = TextAttributes{}.withLineSpacing(kLineSpacing).withFont(font);
  NSAttributedString shown(text);
  // Ranges count UTF-16 units, not the bytes of std::string, and the 1 is the colon. For the name
  // "Li" and the plain comment "ok", the tint covers {0, 3} and the text colour {3, 2}.
  const std::size_t nameLength = platform::utf16Length(name) + 1;
  shown.addAttributes(paragraph.withForegroundColor(mainTintColor()), {0, nameLength});
  shown.addAttributes(paragraph.withForegroundColor(contentTextColor()), {nameLength, platform::utf16Length(comment)});
  if (content->relativeDateString) {
    shown.append(" " + *content->relativeDateString, TextAttributes{}
                                                         .withFont(UIFont::systemFontOfSize(kDateFontSize))
                                                         .withForegroundColor(dateColor())
                                                         .withHyphenationFactor(0)
                                                         .withHeadIndent(kDateHeadIndent));
  }
  contentLabel_->setAttributedText(shown);
  contentLabel_->layer().setBackgroundColor(UIColor::clearColor());
  // The height is left free while the width is fixed. With a record width of 300 the text wraps at
  // 276, and a text 40 high makes a block of 12 + 40 + 12 = 64.
  const platform::CGSize fitted = contentLabel_->sizeThatFits({width - 2 * kInset, 99999});
  contentLabel_->setFrame(CGRect::make(kInset, kInset, fitted.width, fitted.height));
  const double labelHeight = fitted.height;
  double height = labelHeight + 2 * kInset;

  // Painted only when made; after that the setter and the click callbacks look after its colour.
  if (!background_) {
    background_ = std::make_shared<UIView>();
    background_->layer().setCornerRadius(kCornerRadius);
    background_->layer().setMasksToBounds(true);
    background_->layer().setBackgroundColor(contentBackgroundColor());
    backgroundContainer_->addSubview(background_);
  }
  if (!separator_) {
    // One physical pixel, 0.5 points at scale 2. The frame keeps the thickness, and it is read
    // back from there on each later pass.
    const double hairline = 1 / platform::UIScreen::mainScreen().scale();
    separator_ = addSubview<UIView>(CGRect::make(0, 0, 0, hairline));
  }
  const double hairline = separator_->frame().height();
  separator_->setFrame(CGRect::make(kInset, labelHeight + 2 * kInset - hairline, width - 2 * kInset, hairline));

  const auto type = content->type;
  // Rows with another comment below them draw the hairline. A link or spinner left from an earlier
  // record must be hidden here, since the view is reused.
  if (type == SubcommentContent::First || type == SubcommentContent::Middle) {
    separator_->layer().setBackgroundColor(separatorColor());
    if (moreCommentLabel_) moreCommentLabel_->setHidden(true);
    if (spinner_) spinner_->setHidden(true);
  } else {
    separator_->layer().setBackgroundColor(UIColor::clearColor());
    const double below = contentLabel_->frame().maxY() + kInset;
    layOutLink(*content, width, below);
    // layOutLink makes the label even when there is no link, so it can be read here; a hidden one
    // adds no height.
    if (!moreCommentLabel_->isHidden()) height += moreCommentLabel_->frame().height() + kInset;
  }

  background_->setFrame(CGRect::make(0, 0, width, height + kCornerRoom));
  backgroundContainer_->setFrame(CGRect::make(0, 0, width, height));
  if (!clickContainer_) {
    clickContainer_ = addSubview<ControlContainer>();
    clickContainer_->setDelegate(relay_);
  }
  // Taken before the closing inset is added to the height, so the gap under the last row does not
  // react to taps.
  clickContainer_->setFrame(backgroundContainer_->frame());

  // Only the corners at the ends of the answer's block show; the container clips the others.
  switch (type) {
    // For a block 64 high the background is 84: at y 0 its top corners show and its bottom ones
    // lie 20 below the clipping edge.
    case SubcommentContent::First:
      setOrigin(*background_, 0, 0);
      break;
    // From -10 to 74, so the corners at both ends fall outside the container and the row looks
    // square.
    case SubcommentContent::Middle:
      setOrigin(*background_, 0, -kCornerRoom / 2);
      break;
    // From -20 to 64, so only the bottom corners show. The inset added here is empty space after
    // the answer's block, outside the container.
    case SubcommentContent::Last:
      setOrigin(*background_, 0, -kCornerRoom);
      height += kInset;
      break;
    // A row on its own gives up the extra room, so all four corners show.
    default:
      background_->setFrame(backgroundContainer_->frame());
      height += kInset;
      break;
  }

  if (moreCommentLabel_ && !moreCommentLabel_->isHidden()) {
    // The click container covers the whole block, so the link has to lie above it to get its own
    // taps. The handler holds the view weakly because the view owns the label.
    bringSubviewToFront(moreCommentLabel_.get());
    auto weakSelf = weakAs<QASubcommentView>();
    UIDataGestureRecognizer::addGestureForView(*moreCommentLabel_, weakSelf, [weakSelf](UIDataGestureRecognizer&) {
      if (auto self = weakSelf.lock()) self->moreCommentLabelClick();
    });
  }
  height_ = height;
  setNeedsLayout();
}

void QASubcommentView::layOutLink(const SubcommentContent& content, double width, double below) {
  if (!moreCommentLabel_) {
    moreCommentLabel_ = addSubview<UILabel>();
    moreCommentLabel_->setFont(UIFont::systemFontOfSize(kFontSize));
  }
  moreCommentLabel_->setTextColor(mainTintColor());
  if (!spinner_) {
    spinner_ = addSubview<platform::UIActivityIndicatorView>(platform::UIActivityIndicatorViewStyle::Gray);
    spinner_->setColor(UIColor::blackColor());
    spinner_->setHidden(true);
  }
  // The spinner takes the link's place during a load, so both end 12 points from the right edge:
  // at width 300 the spinner starts at 274 and a link 90 wide at 198.
  spinner_->setFrame(CGRect::make(width - kInset - kSpinnerSide, below, kSpinnerSide, kSpinnerSide));
  if (content.moreCommentCount < 1) {
    moreCommentLabel_->setHidden(true);
    return;
  }
  moreCommentLabel_->setHidden(false);
  moreCommentLabel_->setText("更多" + std::to_string(content.moreCommentCount) + "条评论");
  // The text must be measured first, as the right-aligned x depends on its width.
  moreCommentLabel_->sizeToFit();
  const CGRect link = moreCommentLabel_->frame();
  moreCommentLabel_->setFrame(CGRect::make(width - link.width() - kInset, below, link.width(), link.height()));
}

void QASubcommentView::controlContainerWillClick(ControlContainer&) {
  if (background_) background_->layer().setBackgroundColor(selectedBackgroundColor());
}

void QASubcommentView::controlContainerCancelClick(ControlContainer&) {
  if (background_) background_->layer().setBackgroundColor(contentBackgroundColor());
}

void QASubcommentView::controlContainerDidClick(ControlContainer&) {
  // Holds the view until the call returns, since the delegate may drop the row while handling the
  // tap and the strings passed are the view's own members.
  auto keep = sharedAs<QASubcommentView>();
  if (background_) background_->layer().setBackgroundColor(contentBackgroundColor());
  if (auto delegate = this->delegate())
    delegate->subcommentDidClickAtComment(*this, cachedComment_, cachedUserId_, cachedUserName_);
}

void QASubcommentView::moreCommentLabelClick() {
  auto delegate = this->delegate();
  // Checked before the lock is taken: without a delegate nobody would call back to release it.
  // While it is held, further taps are ignored.
  if (!delegate || linkLocked_ || !commentContent_) return;
  linkLocked_ = true;
  if (spinner_) {
    spinner_->setHidden(false);
    spinner_->startAnimating();
    if (moreCommentLabel_) moreCommentLabel_->setHidden(true);
  }
  auto weakSelf = weakAs<QASubcommentView>();
  // Weak, so a pending load does not keep alive a record the view has let go.
  std::weak_ptr<SubcommentContent> tapped = commentContent_;
  delegate->subcommentDidClickAtMoreCommentLabel(
      *this, commentContent_->commentId, commentContent_->solutionId, [weakSelf, tapped](bool) {
        auto self = weakSelf.lock();
        if (!self) return;
        // The lock and the spinner belong to the view, not to the record, so they are released
        // whatever the result and even if the view shows another comment by now.
        self->linkLocked_ = false;
        if (!self->spinner_) return;
        self->spinner_->stopAnimating();
        self->spinner_->setHidden(true);
        // A view reused for another record by now keeps that record's link as it is.
        auto current = tapped.lock();
        if (current && current == self->commentContent_ && self->moreCommentLabel_)
          self->moreCommentLabel_->setHidden(!showsLink(*current));
      });
}

}  // namespace zelvo
