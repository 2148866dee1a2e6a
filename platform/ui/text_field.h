#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/utf16_text.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/ui/control.h"
#include "platform/ui/key_input.h"

namespace zelvo::platform {

class UITextField;

// Posted by a text field (as the sender) on the default centre.
inline constexpr const char* UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

enum class UITextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
// When an overlay (the clear button, a left or right view) shows, with the platform's numbers.
enum class UITextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

// What a text field asks and tells its delegate. Every operation is optional.
class UITextFieldDelegate {
 public:
  virtual ~UITextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(UITextField& textField) { return true; }
  virtual void textFieldDidBeginEditing(UITextField& textField) {}
  // A change the user makes: the range (in UTF-16 units) of the present text that the string
  // replaces. Answering false leaves the text as it is.
  virtual bool textFieldShouldChangeCharactersInRange(UITextField& textField, NSRange range,
                                                      const std::string& string) {
    return true;
  }
  virtual bool textFieldShouldReturn(UITextField& textField) { return true; }
  virtual bool textFieldShouldClear(UITextField& textField) { return true; }
  virtual void textFieldDidEndEditing(UITextField& textField) {}
};

// A one-line text input. A tap makes it the first responder (while enabled, and when the
// delegate agrees), which brings up the keyboard; what the user types replaces text at the
// caret, which stays at the end, each change asked of the delegate, then sent as the
// editing-changed event and the text-did-change notification. A return asks
// textFieldShouldReturn and, when it agrees, sends editing-did-end-on-exit; the field stays
// first responder (screens resign it). Text set by the program is not asked about and sends
// nothing. A secure field draws one dot a character; its text is in no drawing.
class UITextField : public UIControl, public UIKeyInput, public UITextInputTraits {
 public:
  UITextField() : UITextField(CGRect{}) {}
  explicit UITextField(const CGRect& frame);
  ~UITextField() override;

  const std::string& text() const { return text_; }
  // nil and "" both empty the field.
  void setText(std::optional<std::string> text);
  const std::optional<std::string>& placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<std::string> placeholder);
  // Wins over the plain placeholder; runs without a colour or font take the placeholder's grey
  // and the field's font.
  const std::optional<NSAttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
  void setAttributedPlaceholder(std::optional<NSAttributedString> placeholder);
  const UIFont& font() const { return font_; }
  void setFont(const UIFont& font);
  const UIColor& textColor() const { return textColor_; }
  void setTextColor(const UIColor& color);
  NSTextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(NSTextAlignment alignment);
  UITextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(UITextBorderStyle style);
  void setSecureTextEntry(bool secure) override;

  UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
  void setClearButtonMode(UITextFieldViewMode mode);
  // Beginning to edit a field with text first clears it (asking textFieldShouldClear).
  bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
  void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
  const std::shared_ptr<UIView>& leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<UIView> view);
  UITextFieldViewMode leftViewMode() const { return leftViewMode_; }
  void setLeftViewMode(UITextFieldViewMode mode);
  const std::shared_ptr<UIView>& rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<UIView> view);
  UITextFieldViewMode rightViewMode() const { return rightViewMode_; }
  void setRightViewMode(UITextFieldViewMode mode);
  // The clear button, shown by clearButtonMode while the field has text; a tap asks
  // textFieldShouldClear, then empties the field as a change.
  std::shared_ptr<UIControl> clearButton() const;

  std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
  bool isEditing() const { return editing_; }

  // Where the parts go, in the field's coordinates.
  CGRect textRectForBounds(const CGRect& bounds) const;
  CGRect editingRectForBounds(const CGRect& bounds) const { return textRectForBounds(bounds); }
  CGRect placeholderRectForBounds(const CGRect& bounds) const { return textRectForBounds(bounds); }
  CGRect clearButtonRectForBounds(const CGRect& bounds) const;
  CGRect leftViewRectForBounds(const CGRect& bounds) const;
  CGRect rightViewRectForBounds(const CGRect& bounds) const;

  // The user's change: replaces the range (UTF-16 units) with the text when the delegate agrees,
  // then tells of it. Returns whether the text changed hands. Typing and pasting come here.
  bool replaceCharactersInRange(NSRange range, const std::string& text);

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;

  // UIKeyInput: text at the caret ("\n" is the return key), backspace removes the last character.
  bool hasText() const override { return !text_.empty(); }
  void insertText(const std::string& text) override;
  void deleteBackward() override;

  void layoutSubviews() override;
  void drawRect(const CGRect& rect) override;
  void touchesEnded(const TouchSet& touches, UIEvent* event) override;

 protected:
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;
  void stateDidChange() override { setNeedsDisplay(); }

 private:
  class ClearButton;
  bool shows(UITextFieldViewMode mode) const;
  bool showsClearButton() const;
  void clearTapped();
  void textDidChange();
  void updateOverlays();

  std::string text_;
  std::optional<std::string> placeholder_;
  std::optional<NSAttributedString> attributedPlaceholder_;
  UIFont font_ = UIFont::systemFontOfSize(17);
  UIColor textColor_ = UIColor::blackColor();
  NSTextAlignment alignment_ = NSTextAlignment::Natural;
  UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
  UITextFieldViewMode clearButtonMode_ = UITextFieldViewMode::Never;
  bool clearsOnBeginEditing_ = false;
  std::shared_ptr<UIView> leftView_;
  UITextFieldViewMode leftViewMode_ = UITextFieldViewMode::Never;
  std::shared_ptr<UIView> rightView_;
  UITextFieldViewMode rightViewMode_ = UITextFieldViewMode::Never;
  std::shared_ptr<ClearButton> clearButton_;
  std::weak_ptr<UITextFieldDelegate> delegate_;
  bool editing_ = false;
};

}  // namespace zelvo::platform
