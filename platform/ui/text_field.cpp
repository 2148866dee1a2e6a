/*
 * Draws and edits one line of text with a border, a placeholder, a caret and up to three overlays:
 * a left view, a right view and a clear button. User edits go through replaceCharactersInRange,
 * which asks the delegate, changes text_ and lets textDidChange send the event and the
 * notification; setText changes text_ silently. Overlay visibility depends on text_, editing_ and
 * the view modes, so code that changes one of these must call updateOverlays afterwards. Layout
 * and drawing take their places from the same rect methods, so the text area and the overlays
 * agree.
 */
#include "platform/ui/text_field.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/notification_center.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/appearance.h"

namespace zelvo::platform {

namespace {

constexpr double kClearButtonSize = 19;
constexpr double kOverlayMargin = 4;
constexpr const char* kSecureDot = "\u2022";

UIColor placeholderColor() { return UIColor::colorWithWhite(0.78, 1); }

// Horizontal gap between the field's edge and its text, applied on both sides; a field without a
// border falls to the default and gets 0.
double textInset(UITextBorderStyle style) {
  switch (style) {
    case UITextBorderStyle::RoundedRect:
      return 7;
    case UITextBorderStyle::Line:
    case UITextBorderStyle::Bezel:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// A grey disc with a white cross.
class UITextField::ClearButton : public UIControl {
 public:
  ClearButton() {
    setOpaque(false);
    setNeedsDisplay();
  }
  void drawRect(const CGRect& rect) override {
    auto* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect b = bounds();
    context->setFillColor(UIColor::colorWithWhite(0.7, 1));
    context->fillEllipseInRect(b);
    context->setStrokeColor(UIColor::whiteColor());
    context->setLineWidth(1.5);
    // The cross leaves 32% of the width free on each side: in a 19-point button it runs from 6.08
    // to 12.92. The field gives the button a square frame, so one inset serves both axes.
    const double inset = b.width() * 0.32;
    context->moveToPoint({b.minX() + inset, b.minY() + inset});
    context->addLineToPoint({b.maxX() - inset, b.maxY() - inset});
    context->moveToPoint({b.maxX() - inset, b.minY() + inset});
    context->addLineToPoint({b.minX() + inset, b.maxY() - inset});
    context->strokePath();
  }
};

UITextField::UITextField(const CGRect& frame) : UIControl(frame), clearButton_(std::make_shared<ClearButton>()) {
  setOpaque(false);
  // The shared tint is read once, at construction, so changing it later does not reach fields that
  // already exist.
  if (const auto& tint = UIAppearance::shared().textFieldTintColor()) setTintColor(*tint);
  setNeedsDisplay();
  clearButton_->setHidden(true);
  // The handler holds a plain this because the field owns the button; a shared handle here would
  // form a cycle that keeps both alive.
  clearButton_->addTarget([this](UIControl&, UIEvent*) { clearTapped(); }, UIControlEventTouchUpInside);
  addSubview(clearButton_);
}

UITextField::~UITextField() = default;

void UITextField::setText(std::optional<std::string> text) {
  text_ = text.value_or("");
  updateOverlays();
  setNeedsDisplay();
}

void UITextField::setPlaceholder(std::optional<std::string> placeholder) {
  placeholder_ = std::move(placeholder);
  // The attributed placeholder wins in drawRect, so it has to go for the plain one to show.
  attributedPlaceholder_.reset();
  setNeedsDisplay();
}

void UITextField::setAttributedPlaceholder(std::optional<NSAttributedString> placeholder) {
  attributedPlaceholder_ = std::move(placeholder);
  // drawRect tests placeholder_ to decide whether there is a placeholder to draw, so the plain
  // string must follow the attributed one.
  if (attributedPlaceholder_) placeholder_ = attributedPlaceholder_->string();
  setNeedsDisplay();
}

void UITextField::setFont(const UIFont& font) {
  font_ = font;
  setNeedsDisplay();
}

void UITextField::setTextColor(const UIColor& color) {
  textColor_ = color;
  setNeedsDisplay();
}

void UITextField::setTextAlignment(NSTextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void UITextField::setBorderStyle(UITextBorderStyle style) {
  borderStyle_ = style;
  setNeedsLayout();
  setNeedsDisplay();
}

void UITextField::setSecureTextEntry(bool secure) {
  UITextInputTraits::setSecureTextEntry(secure);
  setNeedsDisplay();
}

void UITextField::setClearButtonMode(UITextFieldViewMode mode) {
  clearButtonMode_ = mode;
  updateOverlays();
}

// The old view leaves the hierarchy before its handle is overwritten. The mode starts as Never, so
// a new view stays hidden until setLeftViewMode chooses another mode.
void UITextField::setLeftView(std::shared_ptr<UIView> view) {
  if (leftView_) leftView_->removeFromSuperview();
  leftView_ = std::move(view);
  if (leftView_) addSubview(leftView_);
  updateOverlays();
}

void UITextField::setLeftViewMode(UITextFieldViewMode mode) {
  leftViewMode_ = mode;
  updateOverlays();
}

void UITextField::setRightView(std::shared_ptr<UIView> view) {
  if (rightView_) rightView_->removeFromSuperview();
  rightView_ = std::move(view);
  if (rightView_) addSubview(rightView_);
  updateOverlays();
}

void UITextField::setRightViewMode(UITextFieldViewMode mode) {
  rightViewMode_ = mode;
  updateOverlays();
}

std::shared_ptr<UIControl> UITextField::clearButton() const { return clearButton_; }

bool UITextField::shows(UITextFieldViewMode mode) const {
  switch (mode) {
    case UITextFieldViewMode::Always:
      return true;
    case UITextFieldViewMode::WhileEditing:
      return editing_;
    case UITextFieldViewMode::UnlessEditing:
      return !editing_;
    default:
      return false;
  }
}

// An empty field has no clear button, even in Always mode.
bool UITextField::showsClearButton() const { return !text_.empty() && shows(clearButtonMode_); }

// Layout is requested as well as drawing because showing or hiding the right view moves the clear
// button, and each overlay that comes or goes changes the room left for the text.
void UITextField::updateOverlays() {
  clearButton_->setHidden(!showsClearButton());
  if (leftView_) leftView_->setHidden(!shows(leftViewMode_));
  if (rightView_) rightView_->setHidden(!shows(rightViewMode_));
  setNeedsLayout();
  setNeedsDisplay();
}

// Keeps the view's own size and centres it vertically: a view 20 high in bounds 44 high gets y =
// 12. The size is read from the current frame, and layoutSubviews writes the same size back, so
// repeated layouts do not change it.
CGRect UITextField::leftViewRectForBounds(const CGRect& bounds) const {
  if (!leftView_) return {};
  const CGSize size = leftView_->frame().size;
  return CGRect::make(bounds.minX(), bounds.minY() + (bounds.height() - size.height) / 2, size.width, size.height);
}

CGRect UITextField::rightViewRectForBounds(const CGRect& bounds) const {
  if (!rightView_) return {};
  const CGSize size = rightView_->frame().size;
  return CGRect::make(bounds.maxX() - size.width, bounds.minY() + (bounds.height() - size.height) / 2, size.width,
                      size.height);
}

// The button sits 4 points left of the right view when that shows, otherwise 4 points from the
// right edge. In bounds 200 by 31 without a right view, x is 200 - 4 - 19 = 177 and y is 6; a
// visible right view 30 wide moves x to 147.
CGRect UITextField::clearButtonRectForBounds(const CGRect& bounds) const {
  const double right = rightView_ && shows(rightViewMode_) ? rightViewRectForBounds(bounds).minX() : bounds.maxX();
  return CGRect::make(right - kOverlayMargin - kClearButtonSize, bounds.minY() + (bounds.height() - kClearButtonSize) / 2,
                      kClearButtonSize, kClearButtonSize);
}

// Starts from the border inset and gives way to the visible overlays. With a rounded border,
// bounds 200 wide and only the clear button showing, the text runs from 7 to 177 - 4 = 173, so it
// is 166 wide. The clear button is tested first because its own place already allows for the right
// view.
CGRect UITextField::textRectForBounds(const CGRect& bounds) const {
  const double inset = textInset(borderStyle_);
  double left = bounds.minX() + inset, right = bounds.maxX() - inset;
  if (leftView_ && shows(leftViewMode_)) left = std::max(left, leftViewRectForBounds(bounds).maxX());
  if (showsClearButton()) {
    right = clearButtonRectForBounds(bounds).minX() - kOverlayMargin;
  } else if (rightView_ && shows(rightViewMode_)) {
    right = std::min(right, rightViewRectForBounds(bounds).minX());
  }
  // Overlays wider than the field would make the width negative, so it stops at 0.
  return CGRect::make(left, bounds.minY(), std::max(0.0, right - left), bounds.height());
}

void UITextField::layoutSubviews() {
  const CGRect b = bounds();
  clearButton_->setFrame(clearButtonRectForBounds(b));
  if (leftView_) leftView_->setFrame(leftViewRectForBounds(b));
  if (rightView_) rightView_->setFrame(rightViewRectForBounds(b));
}

void UITextField::drawRect(const CGRect& rect) {
  auto* context = UIGraphicsGetCurrentContext();
  if (!context) return;
  const CGRect b = bounds();
  if (borderStyle_ == UITextBorderStyle::RoundedRect) {
    // The inset is half the 0.5 line width, which keeps the whole stroke inside the bounds; the
    // one-point border below uses 0.5 for the same reason.
    auto path = UIBezierPath::bezierPathWithRoundedRect(b.insetBy(0.25, 0.25), 5);
    context->setFillColor(UIColor::whiteColor());
    path.fill();
    context->setStrokeColor(UIColor::colorWithWhite(0.8, 1));
    path.setLineWidth(0.5);
    path.stroke();
  } else if (borderStyle_ != UITextBorderStyle::None) {
    context->setStrokeColor(UIColor::blackColor());
    context->setLineWidth(1);
    context->strokeRect(b.insetBy(0.5, 0.5));
  }

  const CGRect area = textRectForBounds(b);
  const double lineHeight = font_.lineHeight();
  const CGRect line = CGRect::make(area.minX(), area.minY() + (area.height() - lineHeight) / 2, area.width(), lineHeight);
  TextDrawingOptions options;
  options.alignment = alignment_ == NSTextAlignment::Natural ? NSTextAlignment::Left : alignment_;
  options.lineBreakMode = NSLineBreakMode::ByClipping;
  options.numberOfLines = 1;
  options.defaultFont = font_;
  options.defaultColor = textColor_;

  std::string shown = text_;
  // The dots replace the text before measuring, so the width and the caret follow what is drawn.
  // Counting composed characters gives one dot to a character built from several code points.
  if (isSecureTextEntry()) {
    shown.clear();
    for (std::size_t i = composedCharacters(text_).size(); i > 0; --i) shown += kSecureDot;
  }
  // Stays 0 while only the placeholder shows, so the caret stands where typed text would begin.
  const double width = shown.empty() ? 0 : measureText(shown, font_).width;
  // While editing, the end of a text too long for the field stays in sight.
  if (editing_ && width > line.width()) options.alignment = NSTextAlignment::Right;

  if (!shown.empty()) {
    context->drawText(NSAttributedString(shown, TextAttributes{}.withFont(font_).withForegroundColor(textColor_)), line,
                      options);
  } else if (placeholder_ && !placeholder_->empty()) {
    const auto defaults = TextAttributes{}.withFont(font_).withForegroundColor(placeholderColor());
    context->drawText(attributedPlaceholder_ ? attributedPlaceholder_->fillingAttributesFrom(defaults)
                                             : NSAttributedString(*placeholder_, defaults),
                      line, options);
  }

  if (editing_) {
    // Only spare room is shared out by the alignment; text wider than the line leaves none, so
    // start stays at the line's left edge.
    const double start = line.minX() + std::max(0.0, line.width() - width) * alignmentFactor(options.alignment);
    // The caret follows the text but stops one point before the line's right edge. With a line
    // from 7 to 173 and text 200 wide, 207 is cut back to 172.
    const double x = std::min(start + width, line.maxX() - 1);
    context->setFillColor(tintColor());
    context->fillRect(CGRect::make(std::round(x), line.minY(), 2, lineHeight));
  }
}

// The delegate is asked last, once the field is known to be enabled and in a window, and is not
// asked again when the field already has focus.
bool UITextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder() || !window()) return false;
  auto keep = sharedAs<UITextField>();
  if (auto delegate = this->delegate(); delegate && !delegate->textFieldShouldBeginEditing(*this)) return false;
  return UIView::becomeFirstResponder();
}

// keep holds the field alive while the delegate, the actions and the observers run, since one of
// them may drop the last other reference to it.
void UITextField::didBecomeFirstResponder() {
  auto keep = sharedAs<UITextField>();
  editing_ = true;
  // Clearing comes before the begin messages, so their receivers already see an empty field. It
  // does not pass through textDidChange, so no editing-changed event goes out. Without a delegate
  // the clear needs no consent.
  if (clearsOnBeginEditing_ && !text_.empty()) {
    auto delegate = this->delegate();
    if (!delegate || delegate->textFieldShouldClear(*this)) text_.clear();
  }
  updateOverlays();
  if (auto delegate = this->delegate()) delegate->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(UIControlEventEditingDidBegin);
  NSNotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidBeginEditingNotification, nullptr,
                                                             nullptr, this);
}

// editing_ is false before the overlays are worked out and the end messages go out, so
// WhileEditing and UnlessEditing overlays have switched by then.
void UITextField::didResignFirstResponder() {
  auto keep = sharedAs<UITextField>();
  editing_ = false;
  updateOverlays();
  if (auto delegate = this->delegate()) delegate->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(UIControlEventEditingDidEnd);
  NSNotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidEndEditingNotification, nullptr,
                                                             nullptr, this);
}

// The delegate is asked while text_ still holds the old text, because the range, in UTF-16 units,
// refers to that text. A refusal returns before anything is changed or sent.
bool UITextField::replaceCharactersInRange(NSRange range, const std::string& text) {
  auto keep = sharedAs<UITextField>();
  if (auto delegate = this->delegate(); delegate && !delegate->textFieldShouldChangeCharactersInRange(*this, range, text)) {
    return false;
  }
  text_ = stringByReplacingCharactersInRange(text_, range, text);
  textDidChange();
  return true;
}

void UITextField::textDidChange() {
  updateOverlays();
  sendActionsForControlEvents(UIControlEventEditingChanged);
  NSNotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidChangeNotification, nullptr, nullptr,
                                                             this);
}

void UITextField::insertText(const std::string& text) {
  // Only a string that is exactly one newline counts as the return key; longer text containing a
  // newline is inserted like other text. The insertion range is empty and lies at the end,
  // measured in UTF-16 units rather than bytes.
  if (text != "\n") {
    replaceCharactersInRange({utf16Length(text_), 0}, text);
    return;
  }
  auto keep = sharedAs<UITextField>();
  if (auto delegate = this->delegate(); delegate && !delegate->textFieldShouldReturn(*this)) return;
  // As on the platform, a field whose end-on-exit event has an action gives up the keyboard.
  const bool resigns = (allControlEvents() & UIControlEventEditingDidEndOnExit) != 0;
  // resigns was worked out before this call, so an action that adds or removes targets does not
  // alter whether focus is given up.
  sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
  if (resigns) resignFirstResponder();
}

void UITextField::deleteBackward() {
  if (text_.empty()) return;
  // Removes a whole composed character, so a letter with a combining accent goes in one step.
  replaceCharactersInRange(rangeOfLastComposedCharacter(text_), "");
}

// A tap on an unfocused field first takes focus, and a refusal there ends the clear before the
// delegate is asked about it.
void UITextField::clearTapped() {
  auto keep = sharedAs<UITextField>();
  if (!isFirstResponder() && !becomeFirstResponder()) return;
  if (auto delegate = this->delegate(); delegate && !delegate->textFieldShouldClear(*this)) return;
  // Taking focus may already have emptied the field through clearsOnBeginEditing; stopping here
  // avoids announcing a change that did not happen.
  if (text_.empty()) return;
  text_.clear();
  textDidChange();
}

// Tracking is read before and after the base call, so focus is taken only when this call ended the
// tracking and the touch finished inside.
void UITextField::touchesEnded(const TouchSet& touches, UIEvent* event) {
  const bool tracked = isTracking();
  UIControl::touchesEnded(touches, event);
  if (tracked && !isTracking() && isTouchInside() && !isFirstResponder()) becomeFirstResponder();
}

}  // namespace zelvo::platform
