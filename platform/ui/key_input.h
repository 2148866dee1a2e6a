#pragma once

#include <memory>
#include <string>

namespace zelvo::platform {

class UIView;

// What takes typed text, as the platform's key-input protocol. A return arrives as "\n".
class UIKeyInput {
 public:
  virtual ~UIKeyInput() = default;
  virtual bool hasText() const = 0;
  virtual void insertText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;
};

// Keyboard layouts, with the platform's numbers.
enum class UIKeyboardType {
  Default = 0,
  ASCIICapable = 1,
  NumbersAndPunctuation = 2,
  URL = 3,
  NumberPad = 4,
  PhonePad = 5,
  NamePhonePad = 6,
  EmailAddress = 7,
  DecimalPad = 8,
  Twitter = 9,
  WebSearch = 10,
};

// What the return key reads, with the platform's numbers.
enum class UIReturnKeyType {
  Default = 0,
  Go = 1,
  Google = 2,
  Join = 3,
  Next = 4,
  Route = 5,
  Search = 6,
  Send = 7,
  Yahoo = 8,
  Done = 9,
  EmergencyCall = 10,
};

// The keyboard an object that takes text asks for. A first responder with these traits brings
// up the keyboard; the keyboard reads them when it comes up (keyboard.h).
class UITextInputTraits {
 public:
  virtual ~UITextInputTraits() = default;
  UIKeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(UIKeyboardType type) { keyboardType_ = type; }
  UIReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(UIReturnKeyType type) { returnKeyType_ = type; }
  bool isSecureTextEntry() const { return secureTextEntry_; }
  virtual void setSecureTextEntry(bool secure) { secureTextEntry_ = secure; }

 private:
  UIKeyboardType keyboardType_ = UIKeyboardType::Default;
  UIReturnKeyType returnKeyType_ = UIReturnKeyType::Default;
  bool secureTextEntry_ = false;
};

// Where the keyboard types: the first responder of the key window, else of the frontmost window
// that has one, when it takes key input. The shell's keys and the UI driver go through here.
class KeyboardFocus {
 public:
  static KeyboardFocus& shared();

  std::shared_ptr<UIView> firstResponder() const;
  std::shared_ptr<UIKeyInput> target() const;

  // Typed text (a return as "\n") and the backspace key; nothing happens without a target.
  void typeText(const std::string& text);
  void typeBackspace();
};

}  // namespace zelvo::platform
