#include "platform/ui/key_input.h"

#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

KeyboardFocus& KeyboardFocus::shared() {
  static SharedInstance<KeyboardFocus> instance;
  return instance.get();
}

void KeyboardFocus::resign(const UIKeyInput* input) {
  if (target().get() == input) target_.reset();
}

void KeyboardFocus::typeText(const std::string& text) {
  if (text.empty()) return;
  if (auto input = target()) input->insertText(text);
}

void KeyboardFocus::typeBackspace() {
  if (auto input = target()) input->deleteBackward();
}

}  // namespace zelvo::platform
