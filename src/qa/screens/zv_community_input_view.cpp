/*
 * Draws an input bar with three modes: 0 shows a centred single button, 1 the row with hint and
 * confirm button, 2 a text area above that row. setCurrentInputViewMode picks the animations from
 * the old and new mode. Entering mode 2 enlarges the frame upwards at once, while leaving it
 * shrinks the frame only after the slide has ended, through pendingCollapse_; another mode change
 * runs that step early. Positions are computed from the current height, so frame changes and moves
 * must keep their order. The text area and the single button are built on first use, and their
 * contents may be set before that.
 */
#include "src/qa/screens/zv_community_input_view.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/layer.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::CGSize;
using platform::UIColor;
using platform::UIFont;
using platform::UIImage;
using platform::UIImageView;
using platform::UILabel;
using platform::UIView;

namespace {
constexpr std::uint32_t kSeparatorColor = 0xFFE4E4E4;
constexpr std::uint32_t kCommunityInputHintColor = 0xFFA0A0A0;
constexpr std::uint32_t kButtonColor = 0xFFFFCC00;
constexpr std::uint32_t kInputTextColor = 0xFF5C5C5C;
constexpr std::uint32_t kShadowColor = 0x10000000;
constexpr double kCommunityInputFontSize = 16;
constexpr double kButtonHeight = 38;
// The confirm button's y in the bottom row, which the single button takes over.
constexpr double kButtonTop = 8;
constexpr double kShadowHeight = 4;
// The upper view adds 12 above and 12 below, so it is 48 + 24 = 72 high. Before that view exists
// grow raises the frame by kTextAreaHeight, so a change here has to be matched there.
constexpr double kTextInputHeight = 48;
// The single-precision 0.3 the animations last.
const double kDuration = static_cast<float>(ZVCommunityInputView::kAnimationDuration);
constexpr const char* kHideKeyboardIcon = "icon_community_hide_keyboard";
constexpr const char* kShowKeyboardIcon = "icon_community_show_keyboard";

UIFont barFont() { return UIFont::systemFontOfSize(kCommunityInputFontSize); }

// A title as the buttons measure it: one line of the 16-point font.
CGSize titleSize(const std::string& title, const UIFont& font) {
  // The very large width keeps a long title from wrapping, so the result is its full one-line
  // width.
  return platform::measureText(title, font, {99999, font.pointSize()});
}

// The sign decides which delegate method a tap reaches. The confirm button and the single button
// share one sign and differ in their position, 0 and 1.
std::shared_ptr<ControlContainer> yellowButton(const CGRect& frame, const char* sign, std::int64_t position) {
  auto button = std::make_shared<ControlContainer>(frame);
  button->layer().setCornerRadius(4);
  button->setClipsToBounds(true);
  button->layer().setBackgroundColor(ColorTool::colorFromHex(kButtonColor));
  button->setSign(sign);
  button->setPositionForSuperView(position);
  return button;
}

std::shared_ptr<UILabel> buttonLabel(const std::string& title) {
  auto label = std::make_shared<UILabel>();
  label->setFont(barFont());
  label->setTextColor(UIColor::whiteColor());
  label->setTextAlignment(platform::NSTextAlignment::Center);
  label->setText(title);
  return label;
}

// The icon is centred across a button 48 wide: 12 + 24 + 12. The photo and keyboard buttons both
// rely on that width.
std::shared_ptr<UIImageView> buttonImage() {
  auto image = std::make_shared<UIImageView>(CGRect::make(12, 15, 24, 24));
  image->layer().setCornerRadius(4);
  image->setClipsToBounds(true);
  image->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  return image;
}
}  // namespace

std::shared_ptr<ZVCommunityInputView> ZVCommunityInputView::newInputViewWithConfirmButtonTitle(
    const std::string& confirmTitle, const std::string& leftButtonImageName,
    const std::optional<std::string>& hintIconName, const std::string& hintLabelTitle, double width) {
  return std::make_shared<ZVCommunityInputView>(confirmTitle, leftButtonImageName, hintIconName, hintLabelTitle,
                                                CGRect::make(0, 0, width, kRowHeight));
}

// A frame lower than one row is raised to kRowHeight, because the bottom row is laid out upwards
// from the lower edge.
ZVCommunityInputView::ZVCommunityInputView(const std::string& confirmTitle, const std::string& leftButtonImageName,
                                           const std::optional<std::string>& hintIconName,
                                           const std::string& hintLabelTitle, const CGRect& frame)
    : UIView(CGRect::make(frame.minX(), frame.minY(), frame.width(), std::max(frame.height(), kRowHeight))),
      confirmButtonTitle_(confirmTitle),
      leftButtonImageName_(leftButtonImageName) {
  buildBottomRow(leftButtonImageName, hintIconName, hintLabelTitle);
  addSubview(inputBarView_);
  topShadowLayer_ = GradientLayer::layer();
  // The shadow lies above the view's own top edge, at y -4 to 0, so clipping this view to its
  // bounds would hide it.
  topShadowLayer_->setFrame(CGRect::make(0, -kShadowHeight, frame.width(), kShadowHeight));
  topShadowLayer_->setStartColor(ColorTool::colorFromHex(kShadowColor));
  topShadowLayer_->setEndColor(UIColor::clearColor());
  topShadowLayer_->setDirection(2);
  layer().addSublayer(topShadowLayer_);
}

// The interface of the bottom row: photo button and separator at the left, the hint, the
// confirm button at the right.
void ZVCommunityInputView::buildBottomRow(const std::string& leftButtonImageName,
                                          const std::optional<std::string>& hintIconName,
                                          const std::string& hintLabelTitle) {
  const double width = frame().width();
  // Tied to the bottom edge, so a frame higher than one row leaves its free space above the bar.
  inputBarView_ = std::make_shared<UIView>(CGRect::make(0, height() - kRowHeight, width, kRowHeight));
  inputBarView_->setBackgroundColor(UIColor::whiteColor());

  leftButton_ = std::make_shared<ControlContainer>(CGRect::make(0, 0, 48, kRowHeight));
  leftButton_->setSign(kLeftSign);
  leftButton_->setPositionForSuperView(-1);
  // This runs inside the constructor, when no shared_ptr owns the view yet and a weak reference to
  // it cannot be had; relay_ is the delegate instead.
  leftButton_->setDelegate(relay_);
  leftButtonImage_ = buttonImage();
  leftButtonImage_->setImage(UIImage::imageNamed(leftButtonImageName));
  leftButton_->addSubview(leftButtonImage_);
  inputBarView_->addSubview(leftButton_);

  verticalSeparator_ = SingleLineView::separator(CGRect::make(48, 15, 1, 24), false, kSeparatorColor);
  inputBarView_->addSubview(verticalSeparator_);
  horizontalSeparator_ = SingleLineView::separator(CGRect::make(12, 0, width - 24, 1), true, kSeparatorColor);
  // Invisible until showTextInput fades it in as the line between text area and row.
  horizontalSeparator_->setAlpha(0);
  inputBarView_->addSubview(horizontalSeparator_);

  auto hintTap = [this](UIDataGestureRecognizer&) { inputHintClick(); };
  if (hintIconName) {
    hintIcon_ = std::make_shared<UIImageView>(CGRect::make(56, 19, 16, 16));
    hintIcon_->setImage(UIImage::imageNamed(*hintIconName));
    UIDataGestureRecognizer::addGestureForView(*hintIcon_, {}, hintTap);
    inputBarView_->addSubview(hintIcon_);
  }

  const CGSize title = titleSize(confirmButtonTitle_, barFont());
  // 12 of padding on each side. With a view 375 wide and a title 32 wide, the button is 56 wide
  // and starts at 375 - 56 - 8 = 311.
  const double buttonWidth = title.width + 24;
  confirmButton_ = yellowButton(CGRect::make(width - buttonWidth - 8, kButtonTop, buttonWidth, kButtonHeight),
                                kConfirmSign, 0);
  confirmButton_->setDelegate(relay_);
  confirmLabel_ = buttonLabel(confirmButtonTitle_);
  confirmLabel_->setNumberOfLines(1);
  confirmLabel_->setFrame(CGRect::make(12, (kButtonHeight - title.height) / 2, title.width, title.height));
  confirmButton_->addSubview(confirmLabel_);
  inputBarView_->addSubview(confirmButton_);

  // With an icon the text starts 8 after it, 56 + 16 + 8 = 80; otherwise it starts at the
  // separator. In the 375 example the label is 375 - 80 - 56 - 16 = 223 wide and ends at 303, 8
  // before the button.
  const double hintLeft = hintIcon_ ? 80 : 48;
  inputHintLabel_ = std::make_shared<UILabel>(
      CGRect::make(hintLeft, 0, width - hintLeft - buttonWidth - 16, kRowHeight));
  inputHintLabel_->setFont(barFont());
  inputHintLabel_->setTextColor(ColorTool::colorFromHex(kCommunityInputHintColor));
  inputHintLabel_->setText(hintLabelTitle);
  UIDataGestureRecognizer::addGestureForView(*inputHintLabel_, {}, hintTap);
  inputBarView_->addSubview(inputHintLabel_);
}

void ZVCommunityInputView::controlContainerDidClick(ControlContainer& container) {
  // Holds the view until the method returns, since the delegate may drop the last other reference
  // to it during the callback.
  auto keep = sharedAs<ZVCommunityInputView>();
  auto delegate = this->delegate();
  if (!delegate) return;
  // A tap with a sign not listed here is ignored. The single button arrives through the confirm
  // branch, as both carry kConfirmSign.
  if (container.sign() == kLeftSign) {
    delegate->communityInputViewDidClickedLeftButton(*this);
  } else if (container.sign() == kConfirmSign) {
    delegate->communityInputViewDidClickedConfirmButton(*this);
  } else if (container.sign() == kKeyboardSign) {
    delegate->communityInputViewDidClickedKeyboardButton(*this);
  }
}

void ZVCommunityInputView::inputHintClick() {
  auto keep = sharedAs<ZVCommunityInputView>();
  if (auto delegate = this->delegate()) delegate->communityInputViewDidClickedInputHint(*this);
}

void ZVCommunityInputView::setCurrentInputViewMode(std::int32_t mode) {
  const std::int32_t from = mode_;
  // An unfinished collapse must be done before new positions are computed. Going 2 to 0 and back
  // to 2 within the animation would otherwise grow a frame that is still tall. Setting the same
  // mode again leaves the running collapse alone.
  if (mode != from) finishPendingCollapse();
  // Keeps the frame tall while the contents slide out and shrinks it afterwards; the argument then
  // places what stays visible by the new height.
  auto scheduleCollapse = [this](std::function<void()> after) {
    animateWithDuration(kDuration, [this] {
      topShadowLayer_->setFrame(CGRect::make(0, height() - kRowHeight - 6, frame().width(), kShadowHeight));
    });
    // The plain this is held by a member of the same view, so it cannot outlive it. The timer
    // below is outside the view and therefore takes a weak reference.
    pendingCollapse_ = [this, after = std::move(after)] {
      collapse();
      after();
    };
    // Marks the timer with its own collapse. If 4 is scheduled and then finished early, the
    // counter moves to 5 and the timer for 4 does nothing when it fires.
    const std::uint64_t generation = ++collapseGeneration_;
    auto weakSelf = weakAs<ZVCommunityInputView>();
    platform::RunLoop::main().dispatchAfter(kAnimationDuration, [weakSelf, generation] {
      auto self = weakSelf.lock();
      if (self && self->collapseGeneration_ == generation) self->finishPendingCollapse();
    });
  };

  if (from == 1 && mode == 0) {
    showSingleButton();
  } else if (from == 2 && mode == 0) {
    hideTextInput();
    showSingleButton();
    scheduleCollapse([this] {
      // The button stays put on screen: with 72 of text area its y goes from 80 to 8 while the
      // frame's top moves down by 72.
      if (singleButton_) setY(*singleButton_, height() - kRowHeight + kButtonTop);
    });
  } else if (from == 0 && mode == 1) {
    hideSingleButton();
    showHints();
  } else if (from == 2 && mode == 1) {
    hideTextInput();
    showHints();
    // The same correction for the row, whose y drops by the height the frame loses.
    scheduleCollapse([this] { setY(*inputBarView_, height() - kRowHeight); });
  } else if (from == 1 && mode == 2) {
    // Growing comes first because the positions below use the new height. The row is then moved
    // down inside the view by as much as the frame's top went up, so it does not jump on screen.
    grow();
    setY(*inputBarView_, height() - kRowHeight);
    // Parked under the lower edge, ready to slide in if mode 0 follows.
    if (singleButton_) setY(*singleButton_, height());
    showTextInput();
    hideHints();
  } else if (from == 0 && mode == 2) {
    grow();
    // Start positions for the animation: the row waits below the edge and the single button stands
    // where it was on screen, then hideSingleButton swaps them.
    setY(*inputBarView_, height());
    if (singleButton_) setY(*singleButton_, height() - kRowHeight + kButtonTop);
    showTextInput();
    hideSingleButton();
    hideHints();
  }
  // Stored for a pair without a branch as well, for example the same mode twice; such a call
  // starts no animation.
  mode_ = mode;
}

void ZVCommunityInputView::finishPendingCollapse() {
  if (!pendingCollapse_) return;
  // Moved out and cleared before running, so the steps run once even if they lead back here.
  // Raising the counter disarms the timer still waiting.
  auto steps = std::move(pendingCollapse_);
  pendingCollapse_ = nullptr;
  ++collapseGeneration_;
  steps();
}

// Moves the top up and keeps the bottom edge in place: a row at y 600 raised by 72 ends at y 528.
// It expects a collapsed frame, since calling it on a tall one would raise the top again.
void ZVCommunityInputView::grow() {
  const double raise = upperInputView_ ? upperInputView_->frame().height() : kTextAreaHeight;
  const CGRect f = frame();
  setFrame(CGRect::make(f.minX(), f.minY() - raise, f.width(), raise + kRowHeight));
}

// The reverse of grow, y 528 + 72 = 600. A frame that is already one row high keeps its place.
void ZVCommunityInputView::collapse() {
  const CGRect f = frame();
  setFrame(CGRect::make(f.minX(), f.minY() + (f.height() - kRowHeight), f.width(), kRowHeight));
  platform::CATransaction::begin();
  // A bare layer animates frame changes by itself; turned off here so that the shadow lands with
  // the new frame instead of drifting after it.
  platform::CATransaction::setDisableActions(true);
  topShadowLayer_->setFrame(CGRect::make(0, -kShadowHeight, f.width(), kShadowHeight));
  platform::CATransaction::commit();
}

// Call it after grow: a new text area is placed at the view's lower edge, and the slide to y 0
// fills the space grow has opened.
void ZVCommunityInputView::showTextInput() {
  if (!upperInputView_) {
    const double width = frame().width();
    upperInputView_ = std::make_shared<UIView>(CGRect::make(0, height(), width, kTextInputHeight + 24));
    upperInputView_->setBackgroundColor(bgColor_.value_or(UIColor::whiteColor()));
    // At the very back, so the area passes behind the row as it slides.
    insertSubview(upperInputView_, 0);
    inputTextView_ = std::make_shared<platform::UITextView>(CGRect::make(12, 12, width - 24, kTextInputHeight));
    inputTextView_->setTextContainerInset({0, 0, 0, 0});
    inputTextView_->setTextColor(ColorTool::colorFromHex(kInputTextColor));
    inputTextView_->setFont(barFont());
    inputTextView_->setEditable(true);
    inputTextView_->setBackgroundColor(UIColor::clearColor());
    // By now the view is owned by a shared_ptr, so it can be the delegate itself; this is how the
    // reserved prefix check and the keyboard icon get their events.
    inputTextView_->setDelegate(weakAs<platform::UITextViewDelegate>());
    // Text set before the text view existed is applied here; an attributed text wins over a plain
    // one.
    if (keptAttributedText_) {
      inputTextView_->setAttributedText(keptAttributedText_);
    } else if (keptText_) {
      inputTextView_->setText(keptText_);
    }
    upperInputView_->addSubview(inputTextView_);

    // Takes the place of the hint directly right of the photo button, which is why mode 2 also
    // hides the hints.
    keyboardButtonContainer_ = std::make_shared<ControlContainer>(CGRect::make(48, 0, 48, kRowHeight));
    keyboardButtonContainer_->setSign(kKeyboardSign);
    keyboardButtonContainer_->setDelegate(relay_);
    keyboardButton_ = buttonImage();
    keyboardButton_->setImage(UIImage::imageNamed(kShowKeyboardIcon));
    keyboardButtonContainer_->addSubview(keyboardButton_);
    keyboardButtonContainer_->setHidden(true);
    inputBarView_->addSubview(keyboardButtonContainer_);
  }
  animateWithDuration(kDuration, [this] {
    horizontalSeparator_->setAlpha(1);
    const CGRect area = upperInputView_->frame();
    upperInputView_->setFrame(CGRect::make(0, 0, area.width(), area.height()));
  });
  keyboardButtonContainer_->setHidden(false);
}

// The area is only moved below the edge, not removed, so typed text is still there when mode 2
// returns. It needs the frame still tall, hence the delayed collapse.
void ZVCommunityInputView::hideTextInput() {
  animateWithDuration(kDuration, [this] {
    horizontalSeparator_->setAlpha(0);
    if (upperInputView_) {
      const CGRect area = upperInputView_->frame();
      upperInputView_->setFrame(CGRect::make(0, height(), area.width(), area.height()));
    }
  });
  if (keyboardButtonContainer_) keyboardButtonContainer_->setHidden(true);
}

void ZVCommunityInputView::showHints() {
  animateWithDuration(kDuration, [this] {
    verticalSeparator_->setAlpha(1);
    inputHintLabel_->setAlpha(1);
    if (hintIcon_) hintIcon_->setAlpha(1);
  });
}

void ZVCommunityInputView::hideHints() {
  animateWithDuration(kDuration, [this] {
    verticalSeparator_->setAlpha(0);
    inputHintLabel_->setAlpha(0);
    if (hintIcon_) hintIcon_->setAlpha(0);
  });
}

void ZVCommunityInputView::showSingleButton() {
  // Without a title no button is made; setting one later lets the next call build it.
  if (!singleButton_ && !singleButtonTitle_.empty()) {
    const CGSize title = titleSize(singleButtonTitle_, barFont());
    const double width = title.width + 24;
    // Starts below the lower edge so that its first appearance is a slide upwards. A title 51 wide
    // makes it 75 wide, at x 150 in a view of 375.
    singleButton_ = yellowButton(CGRect::make((frame().width() - width) / 2, height() + kButtonTop, width,
                                              kButtonHeight),
                                 kConfirmSign, 1);
    singleButton_->setDelegate(relay_);
    singleLabel_ = buttonLabel(singleButtonTitle_);
    singleLabel_->setFrame(CGRect::make(12, 0, title.width, kButtonHeight));
    singleButton_->addSubview(singleLabel_);
    addSubview(singleButton_);
  }
  animateWithDuration(kDuration, [this] {
    if (singleButton_) setY(*singleButton_, height() - kRowHeight + kButtonTop);
    setY(*inputBarView_, height());
  });
}

void ZVCommunityInputView::hideSingleButton() {
  if (!singleButton_) return;
  animateWithDuration(kDuration, [this] {
    setY(*singleButton_, height() + kButtonTop);
    setY(*inputBarView_, height() - kRowHeight);
  });
}

// Jumps when called directly and animates when called inside an animateWithDuration block; the
// mode changes use both.
void ZVCommunityInputView::setY(UIView& view, double y) {
  const CGRect f = view.frame();
  view.setFrame(CGRect::make(f.minX(), y, f.width(), f.height()));
}

void ZVCommunityInputView::setConfirmButtonTitle(const std::string& title) {
  confirmButtonTitle_ = title;
  if (confirmLabel_) confirmLabel_->setText(title);
}

void ZVCommunityInputView::setSingleButtonTitle(const std::string& title) {
  singleButtonTitle_ = title;
  // Label and button are created together, so this one test covers both. Before that the stored
  // title is enough, as showSingleButton reads it.
  if (!singleLabel_) return;
  const CGSize size = titleSize(title, singleLabel_->font());
  singleLabel_->setText(title);
  singleLabel_->setFrame(CGRect::make(12, 0, size.width, kButtonHeight));
  const double width = size.width + 24;
  // Centres the button again for the new width but keeps its y, so a title change in any mode
  // neither reveals nor hides it.
  singleButton_->setFrame(
      CGRect::make((frame().width() - width) / 2, singleButton_->frame().minY(), width, kButtonHeight));
}

void ZVCommunityInputView::setInputTextViewText(const std::string& text) {
  if (inputTextView_) {
    inputTextView_->setText(text);
  } else {
    // Kept until showTextInput builds the text view and copies it in.
    keptText_ = text;
  }
}

void ZVCommunityInputView::setInputTextViewAttributeText(std::optional<platform::NSAttributedString> text) {
  if (inputTextView_) {
    inputTextView_->setAttributedText(std::move(text));
  } else {
    keptAttributedText_ = std::move(text);
  }
}

std::optional<std::string> ZVCommunityInputView::getInputText() const {
  // No value means the text view has not been built, even if a text was set and is being kept for
  // it.
  if (!inputTextView_) return std::nullopt;
  if (const auto& attributed = inputTextView_->attributedText()) return attributed->string();
  return inputTextView_->text();
}

void ZVCommunityInputView::setLeftButtonVisibility(bool visible) { leftButton_->setHidden(!visible); }

void ZVCommunityInputView::setLeftImage(std::shared_ptr<const UIImage> image) {
  leftImage_ = std::move(image);
  // Null brings back the icon given at construction.
  leftButtonImage_->setImage(leftImage_ ? leftImage_ : UIImage::imageNamed(leftButtonImageName_));
}

void ZVCommunityInputView::setBGColor(std::optional<UIColor> color) {
  // Remembered because the upper view may not exist yet; it takes this colour when built. No value
  // means white.
  bgColor_ = std::move(color);
  const UIColor shown = bgColor_.value_or(UIColor::whiteColor());
  inputBarView_->setBackgroundColor(shown);
  if (upperInputView_) upperInputView_->setBackgroundColor(shown);
}

void ZVCommunityInputView::setSeparatorColor(const UIColor& color) {
  const auto argb = static_cast<std::int32_t>(ColorTool::colorToInt(color));
  verticalSeparator_->setColor(argb);
  horizontalSeparator_->setColor(argb);
}

bool ZVCommunityInputView::becomeFirstResponder() {
  // Focus needs the text view, so mode 2 must have been entered at least once.
  if (!inputTextView_) return false;
  const bool became = inputTextView_->becomeFirstResponder();
  setKeyboardIcon(true);
  return became;
}

bool ZVCommunityInputView::resignFirstResponder() {
  // Without a text view there is no focus to give up, which counts as success.
  if (!inputTextView_) return true;
  const bool resigned = inputTextView_->resignFirstResponder();
  setKeyboardIcon(false);
  endEditing(true);
  return resigned;
}

void ZVCommunityInputView::setKeyboardIcon(bool keyboardShown) {
  // The icon shows what a tap would do, not the present state: the hide icon while the keyboard is
  // up.
  if (keyboardButton_) keyboardButton_->setImage(UIImage::imageNamed(keyboardShown ? kHideKeyboardIcon : kShowKeyboardIcon));
}

// The reserved prefix stays whole: no change may start before its end, so typing goes on after it.
bool ZVCommunityInputView::textViewShouldChangeTextInRange(platform::UITextView&, platform::NSRange range,
                                                           const std::string&) {
  // A length of 0 means nothing is reserved and every change is allowed.
  if (reserveRange_.length == 0) return true;
  // With a prefix over units 0 to 4, a change at 5 is allowed, while deleting the unit at 4 is
  // refused.
  return range.location >= platform::NSMaxRange(reserveRange_);
}

// Covers a tap straight into the text, which gives focus without passing through
// becomeFirstResponder.
void ZVCommunityInputView::textViewDidBeginEditing(platform::UITextView&) { setKeyboardIcon(true); }

}  // namespace zelvo
