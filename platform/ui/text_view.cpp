/*
 * Edits wrapped text inside a scroll view, with an inner Content view that draws the text and the
 * caret. Content keeps no text of its own and reads the owner's state each time it draws. Changes
 * to the text, font or insets call textLayoutDidChange, which only marks work as due;
 * layoutSubviews then sizes the content from textRect. User edits pass through
 * replaceCharactersInRange, which asks the delegate, updates the plain and attributed text
 * together, scrolls to the end and then reports the change.
 */
#include "platform/ui/text_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/gestures.h"

namespace zelvo::platform {

namespace {

// Added on both the left and right, inside the container insets: a view 100 wide with no side
// insets wraps its text at 90, starting at x = 5.
constexpr double kLinePadding = 5;

double heightOf(const std::string& text, const UIFont& font, double width) {
  return measureText(text, font, {width, TextLayoutOptions::kUnlimited}).height;
}

// Joins the characters in [from, to); to must not exceed the number of characters.
std::string joined(const std::vector<std::string>& characters, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += characters[i];
  return out;
}

// Where a caret after the last character stands in text wrapped to the width: the top left of
// its place, in the text's coordinates. The last line's start is found by measuring ever longer
// parts of the last paragraph (a word carried over whole puts it a little off; no matter for a
// caret).
CGPoint caretAfter(const std::string& text, const UIFont& font, double width) {
  const double line = font.lineHeight();
  // A probe character gives the line a caret after a final new line would stand on.
  const std::string probed = text + "|";
  // The caret's top is one line above the bottom of the probed text: three lines of 20 measure 60,
  // so y is 40.
  const double y = std::max(0.0, heightOf(probed, font, width) - line);
  const auto newline = text.rfind('\n');
  // Earlier paragraphs cannot affect where the last line starts, so only the text after the final
  // newline is searched; it is empty when the text ends in one.
  const auto paragraph = composedCharacters(newline == std::string::npos ? text : text.substr(newline + 1));
  // Rounding turns a measured height into a whole number of lines, and the probe makes an empty
  // paragraph count as one.
  const double lines = std::round(heightOf(joined(paragraph, 0, paragraph.size()) + "|", font, width) / line);
  std::size_t low = 0, high = paragraph.size();  // the last line starts within (low, high]
  // Finds the shortest beginning of the paragraph that reaches the last line. With ten characters
  // breaking after every four, there are three lines; low moves 0, 6, 8 and stops, so the last
  // line holds characters 8 and 9.
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (std::round(heightOf(joined(paragraph, 0, mid + 1), font, width) / line) < lines) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  const std::string last = joined(paragraph, lines > 1 ? low : 0, paragraph.size());
  // When the last line is exactly full, the probe alone wraps: eight characters at four a line
  // leave last empty, and the caret goes to the start of the third line.
  return {last.empty() ? 0 : measureText(last, font).width, y};
}

}  // namespace

// The laid-out text and the caret, as tall as the text needs; it scrolls inside the view.
class UITextView::Content : public UIView {
 public:
  explicit Content(UITextView& owner) : owner_(owner) {
    setOpaque(false);
    // The tap recogniser that starts editing sits on the text view, so this view takes no touches
    // itself.
    setUserInteractionEnabled(false);
  }

  void drawRect(const CGRect& rect) override {
    auto* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect area = owner_.textRect();
    const auto& text = owner_.text_;
    if (!text.empty()) {
      TextDrawingOptions options;
      options.alignment = owner_.alignment_ == NSTextAlignment::Natural ? NSTextAlignment::Left : owner_.alignment_;
      options.lineBreakMode = NSLineBreakMode::ByWordWrapping;
      options.defaultFont = owner_.font_;
      options.defaultColor = owner_.textColor_;
      context->drawText(owner_.displayedText(), area, options);
    }
    if (owner_.isFirstResponder()) {
      const CGPoint at = caretAfter(text, owner_.font_, area.width());
      const double lineWidth = text.empty() ? 0 : at.x;
      // The alignment shares out the space the last line leaves free, then the line's width is
      // added. For an area 90 wide starting at 5, a line of 30 and a factor of 0.5 give 5 + 30 +
      // 30 = 65.
      const double x = area.minX() + (area.width() - lineWidth) * alignmentFactor(owner_.alignment_) + lineWidth;
      context->setFillColor(owner_.tintColor());
      context->fillRect(CGRect::make(std::round(std::min(x, area.maxX() - 1)), area.minY() + at.y, 2,
                                     owner_.font_.lineHeight()));
    }
  }

 private:
  UITextView& owner_;
};

UITextView::UITextView(const CGRect& frame) : UIScrollView(frame), content_(std::make_shared<Content>(*this)) {
  setAlwaysBounceVertical(true);
  addSubview(content_);
  auto tap = std::make_shared<UITapGestureRecognizer>();
  tap->addTarget([this](UIGestureRecognizer&) {
    if (!isFirstResponder()) becomeFirstResponder();
  });
  addGestureRecognizer(tap);
  textLayoutDidChange();
}

UITextView::~UITextView() = default;

void UITextView::setText(std::optional<std::string> text) {
  text_ = text.value_or("");
  attributedText_.reset();
  textLayoutDidChange();
}

void UITextView::setAttributedText(std::optional<NSAttributedString> text) {
  // The characters are copied out before the move below takes them from the argument.
  text_ = text ? text->string() : "";
  attributedText_ = std::move(text);
  textLayoutDidChange();
}

TextAttributes UITextView::ownAttributes() const {
  return TextAttributes{}.withFont(font_).withForegroundColor(textColor_);
}

NSAttributedString UITextView::displayedText() const {
  // Runs that set no font or colour take the view's current ones, so later changes to those still
  // reach them.
  if (attributedText_) return attributedText_->fillingAttributesFrom(ownAttributes());
  return NSAttributedString(text_, ownAttributes());
}

void UITextView::setFont(const UIFont& font) {
  font_ = font;
  textLayoutDidChange();
}

void UITextView::setTextColor(const UIColor& color) {
  textColor_ = color;
  content_->setNeedsDisplay();
}

void UITextView::setTextAlignment(NSTextAlignment alignment) {
  alignment_ = alignment;
  content_->setNeedsDisplay();
}

void UITextView::setEditable(bool editable) {
  editable_ = editable;
  if (!editable) resignFirstResponder();
}

void UITextView::setTextContainerInset(UIEdgeInsets inset) {
  textContainerInset_ = inset;
  textLayoutDidChange();
}

// The same object serves as text delegate and scroll delegate, so both references must be replaced
// together. Both are weak, so the caller has to keep the delegate alive.
void UITextView::setDelegate(std::weak_ptr<UITextViewDelegate> delegate) {
  delegate_ = delegate;
  UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate.lock()));
}

CGRect UITextView::textRect() const {
  const double width = std::max(0.0, bounds().width() - textContainerInset_.left - textContainerInset_.right -
                                         2 * kLinePadding);
  // Empty text still gets one line of height, which leaves a place for the caret.
  const double height = text_.empty() ? font_.lineHeight() : heightOf(text_, font_, width);
  return CGRect::make(textContainerInset_.left + kLinePadding, textContainerInset_.top, width, height);
}

void UITextView::textLayoutDidChange() {
  setNeedsLayout();
  content_->setNeedsDisplay();
}

void UITextView::layoutSubviews() {
  const CGRect area = textRect();
  const double height = area.maxY() + textContainerInset_.bottom;
  setContentSize({bounds().width(), height});
  // The content view fills at least the visible height, while the scrollable size follows the
  // text: text needing 50 in a view 200 high gives a content size of 50 and a frame of 200.
  content_->setFrame(CGRect::make(0, 0, bounds().width(), std::max(height, bounds().height())));
  content_->setNeedsDisplay();
}

void UITextView::scrollToEnd() {
  // The furthest offset depends on the content size, which layoutSubviews sets, so pending layout
  // has to run first. For short text the maximum can lie below the minimum, and the larger of the
  // two is used.
  layoutIfNeeded();
  setContentOffset({contentOffset().x, std::max(minimumContentOffset().y, maximumContentOffset().y)});
}

bool UITextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder() || !window()) return false;
  auto keep = sharedAs<UITextView>();
  if (auto delegate = this->delegate(); delegate && !delegate->textViewShouldBeginEditing(*this)) return false;
  return UIView::becomeFirstResponder();
}

void UITextView::didBecomeFirstResponder() {
  auto keep = sharedAs<UITextView>();
  content_->setNeedsDisplay();
  if (auto delegate = this->delegate()) delegate->textViewDidBeginEditing(*this);
  NSNotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidBeginEditingNotification, nullptr,
                                                             nullptr, this);
}

void UITextView::didResignFirstResponder() {
  auto keep = sharedAs<UITextView>();
  content_->setNeedsDisplay();
  if (auto delegate = this->delegate()) delegate->textViewDidEndEditing(*this);
  NSNotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidEndEditingNotification, nullptr,
                                                             nullptr, this);
}

// The range counts UTF-16 units of the text as it was before the edit, and must lie within it,
// since both stored forms are cut by it.
bool UITextView::replaceCharactersInRange(NSRange range, const std::string& text) {
  auto keep = sharedAs<UITextView>();
  if (auto delegate = this->delegate(); delegate && !delegate->textViewShouldChangeTextInRange(*this, range, text)) {
    return false;
  }
  text_ = stringByReplacingCharactersInRange(text_, range, text);
  if (attributedText_) {
    // Rebuilds the attributed text around the edit, so untouched parts keep their style and new
    // text gets the view's own. Replacing {2, 3} of "abcdef" with "X" keeps "ab", adds "X", then
    // adds "f" from index 5, giving "abXf".
    NSAttributedString changed = attributedText_->attributedSubstringFromRange({0, range.location});
    changed.append(text, ownAttributes());
    const std::size_t end = range.location + range.length;
    if (end < attributedText_->length())
      changed.append(attributedText_->attributedSubstringFromRange({end, attributedText_->length() - end}));
    attributedText_ = std::move(changed);
  }
  textLayoutDidChange();
  // Scrolling precedes the messages, so the delegate and observers find the new text already laid
  // out and in view.
  scrollToEnd();
  if (auto delegate = this->delegate()) delegate->textViewDidChange(*this);
  NSNotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidChangeNotification, nullptr, nullptr,
                                                             this);
  return true;
}

// A newline is inserted like other text here, since the view holds several lines.
void UITextView::insertText(const std::string& text) { replaceCharactersInRange({utf16Length(text_), 0}, text); }

void UITextView::deleteBackward() {
  if (text_.empty()) return;
  replaceCharactersInRange(rangeOfLastComposedCharacter(text_), "");
}

}  // namespace zelvo::platform
