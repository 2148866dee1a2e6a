/*
 * Routes typed text and backspaces to the current first responder, which is looked up afresh on
 * each call, so no focus is stored here. The key window is asked first, then the windows from last
 * to first.
 */
#include "platform/ui/key_input.h"

#include "platform/foundation/shared_instance.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

KeyboardFocus& KeyboardFocus::shared() {
  static SharedInstance<KeyboardFocus> instance;
  return instance.get();
}

std::shared_ptr<UIView> KeyboardFocus::firstResponder() const {
  auto& application = UIApplication::sharedApplication();
  if (auto key = application.keyWindow()) {
    if (auto responder = key->firstResponderView()) return responder;
  }
  auto windows = application.windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (auto responder = (*it)->firstResponderView()) return responder;
  }
  return nullptr;
}

std::shared_ptr<UIKeyInput> KeyboardFocus::target() const {
  // Null also when the first responder takes no key input; other windows are not searched for one
  // that does.
  return std::dynamic_pointer_cast<UIKeyInput>(firstResponder());
}

void KeyboardFocus::typeText(const std::string& text) {
  if (text.empty()) return;
  if (auto input = target()) input->insertText(text);
}

void KeyboardFocus::typeBackspace() {
  if (auto input = target()) input->deleteBackward();
}

}  // namespace zelvo::platform
