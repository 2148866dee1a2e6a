#pragma once

#include <memory>
#include <string>

namespace zelvo::platform {

// What takes typed text, as the platform's key-input protocol.
class UIKeyInput {
 public:
  virtual ~UIKeyInput() = default;
  virtual bool hasText() const = 0;
  virtual void insertText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;
};

// Where the keyboard types: the key input that took it last, while it lives. A text field takes
// the keyboard when it becomes first responder and gives it back when it resigns.
class KeyboardFocus {
 public:
  static KeyboardFocus& shared();

  std::shared_ptr<UIKeyInput> target() const { return target_.lock(); }
  // Held weakly.
  void setTarget(const std::shared_ptr<UIKeyInput>& input) { target_ = input; }
  // Gives the keyboard back, when the input has it.
  void resign(const UIKeyInput* input);

  // Typed text (a return as "\n") and the backspace key; nothing happens without a target.
  void typeText(const std::string& text);
  void typeBackspace();

 private:
  std::weak_ptr<UIKeyInput> target_;
};

}  // namespace zelvo::platform
