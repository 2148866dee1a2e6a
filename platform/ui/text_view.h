#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/utf16_text.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/ui/key_input.h"
#include "platform/ui/scroll_view.h"

namespace zelvo::platform {

class UITextView;

// Posted by a text view (as the sender) on the default centre.
inline constexpr const char* UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

// What a text view asks and tells its delegate, besides the scroll view's calls. Every
// operation is optional.
class UITextViewDelegate : public UIScrollViewDelegate {
 public:
  virtual bool textViewShouldBeginEditing(UITextView& textView) { return true; }
  virtual void textViewDidBeginEditing(UITextView& textView) {}
  // A change the user makes: the range (UTF-16 units) of the present text that the text
  // replaces; false keeps the text as it is.
  virtual bool textViewShouldChangeTextInRange(UITextView& textView, NSRange range, const std::string& text) {
    return true;
  }
  virtual void textViewDidChange(UITextView& textView) {}
  virtual void textViewDidEndEditing(UITextView& textView) {}
};

// Multi-line text input that scrolls. A tap makes an editable view the first responder; typed
// text (a return being a new line) goes in at the end, each change asked of the delegate, then
// told by textViewDidChange and the text-did-change notification, and the end stays in sight.
// Text set by the program asks and tells nothing.
class UITextView : public UIScrollView, public UIKeyInput, public UITextInputTraits {
 public:
  UITextView() : UITextView(CGRect{}) {}
  explicit UITextView(const CGRect& frame);
  ~UITextView() override;

  const std::string& text() const { return text_; }
  // Drops the attributed text.
  void setText(std::optional<std::string> text);
  // The text with its attributes, when the program set one; runs without a font or colour take
  // the view's. The user's changes keep the attributes round them and type in the view's own.
  const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
  void setAttributedText(std::optional<NSAttributedString> text);
  const UIFont& font() const { return font_; }
  void setFont(const UIFont& font);
  const UIColor& textColor() const { return textColor_; }
  void setTextColor(const UIColor& color);
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment alignment);
  bool isEditable() const { return editable_; }
  void setEditable(bool editable);
  // Between the bounds and the text; the text keeps another 5 points on either side, as the
  // platform's line padding.
  UIEdgeInsets textContainerInset() const { return textContainerInset_; }
  void setTextContainerInset(UIEdgeInsets inset);

  std::shared_ptr<UITextViewDelegate> delegate() const { return delegate_.lock(); }
  // Also the scroll view's delegate.
  void setDelegate(std::weak_ptr<UITextViewDelegate> delegate);

  // The user's change, through the delegate's check. Returns whether the text changed.
  bool replaceCharactersInRange(NSRange range, const std::string& text);

  bool canBecomeFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override;

  bool hasText() const override { return !text_.empty(); }
  void insertText(const std::string& text) override;
  void deleteBackward() override;

  void layoutSubviews() override;

 protected:
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;

 private:
  class Content;
  TextAttributes ownAttributes() const;
  NSAttributedString displayedText() const;
  CGRect textRect() const;
  void textLayoutDidChange();
  void scrollToEnd();

  std::string text_;
  std::optional<NSAttributedString> attributedText_;
  UIFont font_ = UIFont::systemFontOfSize(12);
  UIColor textColor_ = UIColor::blackColor();
  NSTextAlignment alignment_ = NSTextAlignment::Natural;
  bool editable_ = true;
  UIEdgeInsets textContainerInset_{8, 0, 8, 0};
  std::weak_ptr<UITextViewDelegate> delegate_;
  std::shared_ptr<Content> content_;
};

}  // namespace zelvo::platform
